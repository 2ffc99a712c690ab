// Defining f(x) or g(x) with the ordinary input screen, the calculation screen set aside
// meanwhile.
#include <algorithm>
#include <array>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/calc_key_step.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/calc/history.h"
#include "firmware/system/calc/implicit_brackets.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/input/token_strings.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/calc_screen_snapshot.h"
#include "firmware/system/screens/menu_codes.h"
#include "firmware/system/screens/value_editors.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// HOME's answer; Back answers 0, and storing answers 1 for f or 2 for g.
constexpr uint8_t kAnswerHome = 4;
constexpr uint8_t kNaturalResultView = 13;

// Keys a stored function cannot hold: statements, relations, the variable of other
// functions and the commands of the calculation line.
constexpr std::array<uint16_t, 9> kDroppedKeys = {
    TokenPolar,           TokenRectangular, TokenStatementSeparator,
    KeyCodeRecurringMark, TokenEquals,      TokenImaginaryUnit,
    TokenPolarAngle,      TokenPreAns,      TokenSimplify};

std::span<uint8_t> InputLine() {
  return {emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Size()};
}

// Copies only when an undo buffer exists.
void CopyLineIntoUndoBuffer(std::span<const uint8_t> line) {
  const std::span<uint8_t> copy = ExecuteCopyBuffer();
  if (!copy.empty()) CopyTokenString(copy, line);
}

uint8_t Restore(const CalcScreenSnapshot& saved, uint8_t disp_no, uint8_t answer) {
  StateDisp = DispCalculation;
  // The input screen is entered before the snapshot goes back, so the saved state is not
  // overwritten by what entering sets.
  EnterInputScreen(1);
  saved.Put();
  LastCode = 0;
  natCountMax = 0;
  // Typing resumes the saved line; browsing reloads the saved entry number; otherwise a result was
  // shown, and a calculation screen is relaid out by a pending EDIT key.
  if (saved.input == InputTyping) {
    if (!IsMathInput()) bDispLocateY = 1;
  } else if ((saved.input & InputBrowsingBit) != 0) {
    DispNo = disp_no;
    LoadEntryIntoInput();
  } else {
    StateConve = IsMathOutput() && IsSetupMathLineOUT == 0 ? kNaturalResultView : 0;
    IsResScrol = 0;
    ComplexDispState = 0;
    NowKeyCode = 0;
    if (saved.disp == DispCalculation || (saved.disp == DispAssignmentEntry && saved.disp_sub >= 16)) {
      StateDisp = DispCalculation;
      StateDispSub = 0;
      bDispLocateY = 1;
      TopPos = 0;
      TopPosChr = 0;
      StateInputSub = StateInputSub | InputSubRelayoutBit;
      NowKeyCode = KeyCodeEdit;
    }
  }
  if (IsMathInput()) {
    // In math input, the saved cursor and line also go to the undo buffer.
    bCursolPosLast = saved.cursor;
    CopyLineIntoUndoBuffer(saved.line);
  }
  return answer;
}

}  // namespace

uint8_t RunExpressionEditScreen(uint16_t item) {
  CalcScreenSnapshot saved;
  // Taken before any state changes, since Restore writes it back whole.
  saved.Take();
  const uint8_t disp_no = DispNo;
  StateMain = 0;
  StateDisp = DispCalculation;
  const bool g = item == DefineGItem;
  TableCursor = g ? TableCursorDefiningG : TableCursorDefiningF;
  const uint8_t defined = g ? 2 : 1;
  const emu::RamArea& stored = g ? emu::TBL_GX_KEEP : emu::TBL_FX_KEEP;

  EnterInputScreen(1);
  const std::span<uint8_t> line = InputLine();
  // The stored function is copied only up to the shorter of the two buffers.
  std::copy_n(stored.Data(), std::min<std::size_t>(stored.Size(), line.size()), line.begin());
  if (IsSetup2D == 1) CopyLineIntoUndoBuffer(line);
  RefreshInputLine();
  for (;;) {
    ProcessCalcKey(0);
    VramToLcd(0);
    uint16_t key = GetKey(KeysNoFormatVariableSettings);
    // Dropped keys become 0 and so reach the line as no key.
    if (std::find(kDroppedKeys.begin(), kDroppedKeys.end(), key) != kDroppedKeys.end()) key = 0;
    NowKeyCode = key;
    if (key == KeyCodeHome) {
      TableCursor = 0;
      // HOME leaves without restoring the calculation screen or storing the line.
      return kAnswerHome;
    }
    if (key == KeyCodeBack) {
      TableCursor = 0;
      return Restore(saved, disp_no, 0);
    }
    if (IsExecuteKey(key)) {
      NowKeyCode = 0;
      // EXE on an empty line is ignored and the loop goes on.
      if (line[0] == 0) continue;
      AddImplicitBrackets();
      // Brackets are closed before the line is stored over the saved function.
      CopyTokenString(std::span<uint8_t>(stored.Data(), stored.Size()), line);
      TableCursor = 0;
      return Restore(saved, disp_no, defined);
    }
  }
}

}  // namespace fw
