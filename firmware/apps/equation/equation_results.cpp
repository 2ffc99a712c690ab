/*
 * Shows the results of the last solve one entry at a time. DispNo is the 1-based index of the
 * shown entry, and StateDispSub chooses between an entry and the message page of Siml_AnsType.
 * ShowEquationSolutions builds a ResultScreen whose Run first handles verify mode, loads entry 1
 * unless Execute opened the message page, then repeats Draw, a key read and OnKey until a key
 * leaves. OnKey moves between entries and the extra page of the cubic and quadratic, keeping to
 * the confirmed claim's rows while verify is on. Every way back to the editor goes through
 * LeaveToEditor, which resets the input state.
 */
#include "firmware/apps/equation/equation_results.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "firmware/apps/equation/equation_verify_menu.h"
#include "firmware/apps/value_entry.h"
#include "firmware/number/bcd_display_settings.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/calc/history.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/calc/result_display.h"
#include "firmware/system/calc/result_pieces.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/token_text_drawing.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/editor_cursors.h"
#include "firmware/system/text/messages.h"
#include "runtime/host_report.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

constexpr uint8_t kEntries = 2;
constexpr uint8_t kMessagePage = 3;
constexpr uint8_t kNoRealRoot = 4;
constexpr uint8_t kNoExtremum = 5;
constexpr uint8_t kQuadratic = 4;
constexpr uint8_t kCubic = 5;
// StateConve value for a result shown in natural form.
constexpr uint8_t kNaturalResultConve = 13;
constexpr uint8_t kLargeFont = 14;
// Opening in verify mode clears the user's values and texts and the kind and rows of the
// last confirmed claim, the first two bytes of VERIFY_Kanri, which follows them.
static_assert(VERIFY_Data.End() == VERIFY_Kanri.Address());
constexpr uint16_t kVerifyClearBytes = VERIFY_Data.Size() + 2;

// The keys handed to the input screen's handlers; Right and Left among them scroll a long result.
bool IsResultCommandKey(uint16_t key) {
  return IsValueCommandKeyCode(key) || key == KeyCodeRight || key == KeyCodeLeft;
}

// Types at or past the table's end have no page, and types 0 and 3 hold a zero message. Example:
// type 5 shows message 334 with 333 above it.
bool HasMessagePage(uint8_t type) {
  return type < AnswerTypeMessage.size() && AnswerTypeMessage[type] != 0;
}

// Natural form only with math output on and the line-output setting off; used when the screen
// opens and when verify rows are entered.
uint8_t NaturalConve() {
  return IsMathOutput() && IsSetupMathLineOUT == 0 ? kNaturalResultConve : 0;
}

// StateConve on this screen once the shown entry or the settings changed.
uint8_t RecomputedConve() {
  if (IsSetupMathLineOUT != 0) return 0;
  // A low nibble of 14 or 15 keeps natural form even when the mode's natural display setting is
  // off. Example: StateConve 0xDE has low nibble 14 and yields 13.
  const uint8_t low = StateConve & 0x0F;
  return low == 14 || low == 15 || NaturalDisplaySetForMode() ? kNaturalResultConve : 0;
}

// Only the advance flag and the verify row bounds live here; the shown entry and page are globals
// shared with Execute and the drawing code.
class ResultScreen {
 public:
  explicit ResultScreen(uint8_t advance) : advance_(advance != 0) {}

  void Run();

 private:
  bool OnMessagePage() const { return StateDispSub == kMessagePage; }
  // The entry count is CurrentEntryIndex, which bounds the Down and EXE moves.
  uint8_t Count() const { return CurrentEntryIndex(); }
  // Verify bounds apply only while a claim was confirmed and verify is still on.
  bool VerifyBounds() const { return verify_entered_ && IsVerify == 1; }
  bool AtFirstVerifyRow() const { return VerifyBounds() && DispNo <= verify_first_row_; }
  bool AtLastVerifyRow() const { return VerifyBounds() && DispNo >= verify_last_row_; }

  // LoadEntryIntoInput may change StateDispSub, so the page is saved around it and StateDisp is
  // set back to the calculation display.
  void Load(uint8_t entry) {
    DispNo = entry;
    const uint8_t sub = StateDispSub;
    LoadEntryIntoInput();
    StateDisp = DispCalculation;
    StateDispSub = sub;
  }
  void ShowEntry(uint8_t entry) {
    StateDispSub = kEntries;
    if (advance_) NowKeyCode = KeyCodeShiftedExe;
    Load(entry);
    // The settings may differ from the previous entry's form, so the form is recomputed and
    // scrolling and the complex view are reset.
    StateConve = RecomputedConve();
    IsResScrol = 0;
    ComplexDispState = 0;
  }
  void ShowMessagePage() { StateDispSub = kMessagePage; }
  void Draw();
  // Answers true when the screen is left.
  bool OnKey(uint16_t key);
  void LeaveToEditor();

  bool advance_;
  bool verify_entered_ = false;
  uint8_t verify_first_row_ = 0;
  uint8_t verify_last_row_ = 0;
};

void ResultScreen::Draw() {
  StateInput = InputResultShown;
  ClearVram(ClearFirstPage);
  bFontSize = kLargeFont;
  const uint8_t type = Siml_AnsType;
  if (OnMessagePage()) {
    if (HasMessagePage(type)) {
      if (AnswerTypeUpperMessage[type] != 0) DrawTextRightAligned(GetMessage(AnswerTypeUpperMessage[type]), 34);
      const std::string_view text = GetMessage(AnswerTypeMessage[type]);
      DrawTextRightAligned(text, 50);
      emu::SetHostReportText(text);
    }
    YajirushiSymbol = 0;
    // The low nibble is kept so that RecomputedConve still sees the entry's form after the page is
    // left.
    StateConve = static_cast<uint8_t>((StateConve & 0x0F) | 0xD0);
  } else {
    StateInput = InputResultBrowsed;
    // Draws the result record held in KEKKADATA.
    ShowResult(std::span<const uint8_t, ResultRecordBytes>(emu::KEKKADATA.Data(), ResultRecordBytes));
    DrawEquationResultLine();
  }
  VramToLcd(0);
}

void ResultScreen::LeaveToEditor() {
  EnterInputScreen(1);
  EditorCursorHome();
  StateInput = InputCleared;
  StateInputSub = InputSubNone;
  StateConve = 0;
  ComplexDispState = 0;
  IsResScrol = 0;
}

bool ResultScreen::OnKey(uint16_t key) {
  // Count, main mode and type are read once, before the key acts.
  const uint8_t n = Count();
  const uint8_t mode = MODE_Main;
  const uint8_t sub = MODE_sub;
  if (key == KeyCodeSettings) {
    // Settings only recompute the form; answering false makes Run redraw.
    StateConve = RecomputedConve();
    IsResScrol = 0;
    ComplexDispState = 0;
    return false;
  }
  if (IsResultCommandKey(key)) {
    InputKeyDispatch(key);
    return false;
  }
  switch (key) {
    case KeyCodeUp:
      // Up and Down stop at the verify rows and at entries 1 and n, and do nothing on the message
      // page.
      if (AtFirstVerifyRow() || OnMessagePage()) return false;
      if (DispNo > 1) ShowEntry(static_cast<uint8_t>(DispNo - 1));
      return false;
    case KeyCodeDown:
      if (AtLastVerifyRow() || OnMessagePage()) return false;
      if (DispNo < n) ShowEntry(static_cast<uint8_t>(DispNo + 1));
      return false;
    case KeyCodeHome:
      return true;
    case KeyCodeAc:
      LeaveToEditor();
      return true;
    case KeyCodeShiftedExe:
    case KeyCodeExe:
      // The order matters: the last verify row leaves first, and on the message page only the
      // quadratic goes on. On the cubic's last entry, n of at most 3 means no extrema were
      // appended, since those add four entries, so the message page follows.
      if (AtLastVerifyRow()) break;
      if (OnMessagePage()) {
        if (sub != kQuadratic) break;
      } else if (mode == ModeEquation && sub == kCubic && n <= 3 && DispNo == n) {
        ShowMessagePage();
        return false;
      }
      // Past the last entry EXE leaves to the editor. Example: a quadratic with no real root, BACK
      // from entry 1 sets DispNo 0 on the message page, and EXE then shows entry 1.
      if (DispNo >= n) break;
      ShowEntry(static_cast<uint8_t>(DispNo + 1));
      return false;
    case KeyCodeBack:
      // BACK mirrors EXE. From the cubic's message page it returns to entry n. From entry 1 with
      // no real root, outside ratio mode, it opens the message page with DispNo 0. Otherwise at
      // the start it leaves.
      if (AtFirstVerifyRow()) break;
      if (OnMessagePage()) {
        if (sub == kCubic && n <= 3) {
          ShowEntry(n);
          return false;
        }
        break;
      }
      if (DispNo > 1) {
        ShowEntry(static_cast<uint8_t>(DispNo - 1));
        return false;
      }
      if (Siml_AnsType == kNoRealRoot && mode != ModeRatio) {
        DispNo = 0;
        ShowMessagePage();
        return false;
      }
      break;
    default:
      return false;
  }
  // Every break above ends here, handing the screen back to the editor.
  LeaveToEditor();
  return true;
}

void ResultScreen::Run() {
  // Verify applies only in the equation application; it clears the earlier claim and turns advance
  // off.
  const bool verify = IsVerify == 1 && MODE_Main == ModeEquation;
  if (verify) {
    std::memset(VERIFY_Data.Data(), 0, kVerifyClearBytes);
    advance_ = false;
  }
  StateDisp = DispCalculation;
  // When Execute opened the message page, no entry is loaded.
  if (!OnMessagePage()) Load(1);
  StateConve = NaturalConve();
  IsResScrol = 0;
  ComplexDispState = 0;
  if (verify) {
    StateInput = InputResultShown;
    const uint8_t sub = StateDispSub;
    const uint16_t answer = RunEquationVerifyMenu();
    if (answer == KeyCodeLeave) {
      verify_entered_ = true;
      // A confirmed claim starts at the row LastEditRowIndex gives; row 0 means the message page.
      const uint8_t w = LastEditRowIndex();
      verify_first_row_ = w;
      // The claim's rows from the first one, held to the entries there are.
      const uint8_t n = Count();
      const uint8_t rows = std::min(VERIFY_Kanri[1], n);
      // Example: w 2, VERIFY_Kanri[1] 3 and 4 entries give rows 3 and a last row of min(4, 2 + 3 -
      // 1) = 4. With rows 0 both bounds sit on w.
      verify_last_row_ = rows == 0 ? w : static_cast<uint8_t>(std::min<int>(n, w + rows - 1));
      DispNo = w;
      NowKeyCode = KeyCodeExe;
      StateDisp = DispCalculation;
      StateDispSub = w == 0 ? kMessagePage : kEntries;
      if (w != 0) Load(w);
      StateConve = NaturalConve();
    } else if (answer == KeyCodeHome) {
      NowKeyCode = KeyCodeHome;
      return;
    } else if (answer == KeyCodeBack) {
      // BACK from the menu restores the page the screen opened on before leaving to the editor.
      StateDispSub = sub;
      LeaveToEditor();
      return;
    }
  }
  // Any other verify answer goes straight into this loop with the current page.
  for (;;) {
    Draw();
    // Both settings are sampled before the key read. If either changed during it, the screen
    // returns to the editor unless the key was HOME.
    const uint8_t complex = IsSetupEqnComplexResult;
    const uint8_t verifying = IsVerify;
    const uint16_t key = GetKey(OnMessagePage() ? KeysNoFormatCatalogFunction : KeysNoCatalogFunction);
    NowKeyCode = key;
    if ((complex != IsSetupEqnComplexResult || verifying != IsVerify) && key != KeyCodeHome) {
      LeaveToEditor();
      return;
    }
    // Token keys are ignored on this screen.
    if (IsTokenKeyCode(key)) continue;
    if (OnKey(key)) return;
  }
}

}  // namespace

void ShowEquationSolutions(uint8_t advance) {
  // The screen object lives for one call, so verify bounds never carry over to the next opening.
  ResultScreen(advance).Run();
}

}  // namespace fw
