/*
 * Runs the fill form, with StateDispSub as the current row: 1 the formula or value text, 2 the
 * range, 3 the run row. The form starts with the whole fill work area zeroed and the range set to
 * the cursor cell paired with itself. DrawFillScreen draws each row from the FillText and
 * FillRange fields and highlights the current row. It dims the run row until both texts are
 * non-empty. Editing a row copies its text onto the input line and runs value entry. The loop
 * answers 1 when EXE is pressed on the run row with a first-row text, and 0 on BACK, AC or HOME.
 */
#include "firmware/apps/sheet/sheet_fill_screen.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "firmware/apps/sheet/sheet_cursor.h"
#include "firmware/apps/sheet/sheet_fill_work.h"
#include "firmware/apps/sheet_work.h"
#include "firmware/apps/value_entry.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/token_text_drawing.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/messages.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/host_report.h"
#include "runtime/ram_areas.h"

namespace fw {

namespace {

constexpr uint8_t kRunRow = 3;
// Messages: 219/220 the titles, 231/233 the first row, 232 the range row, 570 the run row.
constexpr std::string_view kFormulaTitle = "\x02\xDB";
constexpr std::string_view kValueTitle = "\x02\xDC";
constexpr std::string_view kFormulaRow = "\x02\xE7";
constexpr std::string_view kValueRow = "\x02\xE9";
constexpr std::string_view kRangeRow = "\x02\xE8";
constexpr std::string_view kRunReady = "\xF0\x33\x05\x3C";
constexpr std::string_view kRunNotReady = "\xF0\x32\x05\x3C";

bool FormulaFill() {
  return SheetFillKind == 1;
}

// The first row's text: the formula body after its 0xA5, or the value expression.
std::span<const uint8_t> FirstRowText() {
  // A formula field begins with its equals token, so the text skips it and the bound shrinks by
  // one. strnlen stops at the field's end when there is no zero.
  const uint8_t* text = FillBytes(FillText) + (FormulaFill() ? 1 : 0);
  const std::size_t room = FillTextBytes - (FormulaFill() ? 1 : 0);
  return {text, strnlen(reinterpret_cast<const char*>(text), room)};
}

std::span<const uint8_t> RangeText() {
  const uint8_t* text = FillBytes(FillRange);
  return {text, strnlen(reinterpret_cast<const char*>(text), FillRangeBytes)};
}

void DrawRowText(int y, uint8_t lead, std::span<const uint8_t> text) {
  // The buffer holds the lead token plus at most the 50-byte field.
  std::array<uint8_t, FillTextBytes + 2> tokens{};
  tokens[0] = lead;
  std::copy(text.begin(), text.end(), tokens.begin() + 1);
  DrawTokenText(66, y, std::span<const uint8_t>(tokens.data(), text.size() + 1));
}

void WriteCursorCellTwice() {
  // With the cursor at C12 the field gets C12, the separator token, then C12 again: 7 bytes. The
  // copy is capped at 7, so the zeroed field keeps its last byte as a terminator.
  std::string name(1, static_cast<char>(0x40 + SheetCursorColumn()));
  const uint8_t row = SheetCursorRow();
  if (row >= 10) name += static_cast<char>(0x30 + row / 10);
  name += static_cast<char>(0x30 + row % 10);
  const std::string range = name + static_cast<char>(TokenStatementSeparator) + name;
  std::memcpy(FillBytes(FillRange), range.data(), std::min<std::size_t>(range.size(), FillRangeBytes - 1));
}

// Edits row 1 or 2 on the input line, starting from the row's text.
void EditRow() {
  EnterInputScreen(0);
  const std::span<const uint8_t> text = StateDispSub == 1 ? FirstRowText() : RangeText();
  std::memset(emu::INPUTBUFTOP.Data(), 0, emu::INPUTBUFTOP.Size());
  // The copy leaves the buffer's last byte zero. The cursor goes to the text's end, and value
  // entry starts with EDIT as the key in hand.
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), emu::INPUTBUFTOP.Size() - 1), emu::INPUTBUFTOP.Data());
  bCursolPos = static_cast<uint8_t>(text.size());
  NowKeyCode = KeyCodeEdit;
  RunValueEntry();
}

}  // namespace

void DrawFillScreen() {
  bFontSize = 14;
  ClearVram(ClearFirstPage);
  GradationType = 3;
  const bool formula = FormulaFill();
  DrawMessageText(0, 2, formula ? kFormulaTitle : kValueTitle);
  DrawMessageText(0, 18, formula ? kFormulaRow : kValueRow);
  DrawRowText(18, formula ? TokenEquals : TokenStatementSeparator, FirstRowText());
  DrawMessageText(0, 34, kRangeRow);
  DrawRowText(34, TokenStatementSeparator, RangeText());
  // The run row is drawn with gradation 2 until both rows have text.
  const bool ready = !FirstRowText().empty() && !RangeText().empty();
  GradationType = ready ? 3 : 2;
  DrawMessageText(0, 50, ready ? kRunReady : kRunNotReady);
  GradationType = 3;
  // The current row's band starts at y = 16 * row + 1 (17 for row 1, 49 for row 3). On the run row
  // it is drawn only when ready. bWriteType is set to 3 for the fill and then restored.
  if (StateDispSub != kRunRow || ready) {
    const uint8_t write_type = bWriteType;
    bWriteType = 3;
    FillRect(0, 16 * StateDispSub + 1, 188, 15, 1);
    bWriteType = write_type;
  }
  // Only rows 1 and 2 report their text to the host.
  if (StateDispSub == 1) emu::SetHostReportText(FirstRowText(), emu::ReportMarkTokens);
  if (StateDispSub == 2) emu::SetHostReportText(RangeText(), emu::ReportMarkTokens);
}

uint8_t RunFillScreen() {
  StateDisp = DispForm;
  StateDispSub = 1;
  std::memset(FillBytes(SheetFill), 0, SheetFillBytes);
  WriteCursorCellTwice();
  for (;;) {
    StateInput = InputResultShown;
    DrawFillScreen();
    VramToLcd(0);
    const uint8_t row = StateDispSub;
    // On the run row the key set leaves out the menus as well as the settings.
    const uint16_t key = GetKey(row == kRunRow ? KeysNoMenusSettings : KeysNoSettings);
    NowKeyCode = key;
    // Token keys start editing only on rows 1 and 2; key 0 is ignored.
    if (row != kRunRow && key != 0 && IsTokenKeyCode(key)) {
      RunValueEntry();
    } else if (key == KeyCodeUp) {
      // Up from row 1 wraps to the run row and Down from the run row wraps to row 1. Reaching
      // either end row stops key repeat.
      StateDispSub = row == 1 ? kRunRow : static_cast<uint8_t>(row - 1);
      if (StateDispSub == 1 || StateDispSub == kRunRow) StopKeyRepeat();
    } else if (key == KeyCodeDown) {
      StateDispSub = row == kRunRow ? 1 : static_cast<uint8_t>(row + 1);
      if (StateDispSub == 1 || StateDispSub == kRunRow) StopKeyRepeat();
    } else if (key == KeyCodePageUp) {
      StateDispSub = 1;
    } else if (key == KeyCodePageDown) {
      StateDispSub = kRunRow;
    } else if (row == kRunRow && IsExecuteKey(key)) {
      // Without a first-row text, EXE on the run row does nothing and the form is drawn again.
      if (!FirstRowText().empty()) {
        StateDisp = DispSheet;
        return 1;
      }
    } else if (row != kRunRow && (key == KeyCodeRight || IsExecuteKey(key))) {
      EditRow();
    } else if (key == KeyCodeBack || key == KeyCodeAc) {
      // Leaving the form clears StateDispSub.
      StateDispSub = 0;
      return 0;
    }
    // Value entry can come back with HOME, which also leaves the form.
    if (NowKeyCode == KeyCodeHome) {
      StateDispSub = 0;
      return 0;
    }
  }
}

}  // namespace fw
