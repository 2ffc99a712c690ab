/*
 * Runs the ratio application's key loop. It draws the two-ratio template with the value under the
 * cursor on the bottom line. Arrow keys move the cursor bCurRetu (1-3) through a fixed table for
 * each variant. Token keys go to value entry, EXE to the two-template calculation, and AC to
 * reinitialising the values. The same cursor position indexes both the table and the three numbers
 * read from the start of APPWORK. The loop ends on BACK, or when a handler leaves HOME in
 * NowKeyCode.
 */
#include "firmware/apps/ratio/ratio_mode.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "firmware/apps/equation/equation_results.h"
#include "firmware/apps/mode_handlers.h"
#include "firmware/apps/value_entry.h"
#include "firmware/number/bcd_number.h"
#include "firmware/statcalc/ratio_calculation.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/app_data.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/line_drawing.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/value_editors.h"
#include "runtime/emu_memory.h"
#include "runtime/host_report.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"

namespace fw {
namespace {

constexpr uint8_t kResultScreen = 2;
constexpr uint8_t kTemplateFont = 10;
constexpr uint8_t kValueFont = 14;
constexpr int kBarY = 25;
constexpr int kXGlyphX = 71;
constexpr int kXGlyphAbove = 14;
constexpr int kXGlyphBelow = 27;

// Rows: the key; columns: the position 1-3 it starts from; entries: variant 1, variant 2.
struct CursorRule {
  uint16_t key;
  std::array<std::array<uint8_t, 2>, 3> to;
};
// An entry equal to its starting position means the key does not move the cursor. For example,
// RIGHT from position 1 gives 1 in variant 1 (no move) but 3 in variant 2, and from position 2 it
// gives 3 in variant 1 but 2 in variant 2.
constexpr std::array<CursorRule, 6> kCursorRules = {{
    {KeyCodeUp, {{{1, 1}, {1, 1}, {3, 3}}}},
    {KeyCodeDown, {{{2, 2}, {2, 2}, {3, 3}}}},
    {KeyCodeRight, {{{1, 3}, {3, 2}, {3, 3}}}},
    {KeyCodeLeft, {{{1, 1}, {2, 2}, {2, 1}}}},
    {KeyCodePageUp, {{{1, 1}, {1, 1}, {1, 1}}}},
    {KeyCodePageDown, {{{3, 3}, {3, 3}, {3, 3}}}},
}};

// The value under the cursor on the bottom line, for the host and as the current result.
void ShowCurrentValue() {
  // The clamp keeps the read inside the first three numbers of APPWORK. Position 2 reads the bytes
  // from BcdBytes to 2 * BcdBytes.
  const uint8_t position = std::clamp<uint8_t>(bCurRetu, 1, 3);
  BcdNumber number{};
  std::memcpy(number.data(), emu::APPWORK.Data() + (position - 1) * BcdBytes, BcdBytes);
  bFontSize = kValueFont;
  DrawNumberLine(number);
  std::array<char, 64> text{};
  FormatNumberText(number, text, 0);
  emu::SetHostReportText(text.data());
  StoreResultData(number.data());
}

void DrawRatioScreen() {
  StateDisp = DispRatioEditor;
  StateInput = InputResultShown;
  ClearVram(ClearFirstPage);
  bFontSize = kTemplateFont;
  GradationType = 3;
  DrawRatioValues(bCurRetu);
  DrawGlyph(48, 21, '=');
  // The X glyph goes below the bar only in variant 2; any other MODE_sub puts it above.
  DrawGlyph(kXGlyphX, MODE_sub == 2 ? kXGlyphBelow : kXGlyphAbove, 'X');
  DrawLine(9, kBarY, 47, kBarY);
  DrawLine(55, kBarY, 93, kBarY);
  ShowCurrentValue();
  VramToLcd(0);
}

void Calculate() {
  // The calculation reports its status in R0. The status is read first, and then the copy is put
  // back so the loop's registers return as they were.
  const emu::RegisterFile kept = emu::Regs;
  ExecuteTwoTemplateCalc();
  const uint8_t status = emu::Regs.R[0];
  emu::Regs = kept;
  if (status != 0) {
    // The key that closed the error screen becomes NowKeyCode, so a HOME pressed there ends the
    // loop at the check at its end.
    NowKeyCode = ShowError(status);
    return;
  }
  StateDispSub = kResultScreen;
  ShowEquationSolutions(0);
}

}  // namespace

uint8_t RatioCursorTarget(uint8_t variant, uint8_t position, uint16_t key) {
  // A position or variant out of range comes back unchanged, which the caller treats as no move.
  if (position < 1 || position > 3 || (variant != 1 && variant != 2)) return position;
  for (const CursorRule& rule : kCursorRules)
    if (rule.key == key) return rule.to[position - 1][variant - 1];
  return position;
}

void RunRatioMode() {
  bool redraw = true;
  for (;;) {
    // The redraw is skipped only for the key after an arrow that did not move the cursor.
    if (redraw) DrawRatioScreen();
    redraw = true;
    const uint16_t key = GetKey(KeysNoFunction);
    NowKeyCode = key;
    if (IsCursorKey(key)) {
      // Repeat is started for every arrow and stopped again when the cursor cannot move, so a held
      // key at an edge does not keep firing.
      StartKeyRepeat();
      const uint8_t to = RatioCursorTarget(MODE_sub, bCurRetu, key);
      if (to == bCurRetu) {
        StopKeyRepeat();
        redraw = false;
      } else {
        bCurRetu = to;
        // A real move resets the conversion, complex-display and scrolling states for the newly
        // selected value.
        StateConve = 0;
        ComplexDispState = 0;
        IsResScrol = 0;
      }
      continue;
    }
    if (IsTokenKeyCode(key)) {
      RunValueEntry();
    } else if (IsExecuteKey(key)) {
      Calculate();
    } else if (key == KeyCodeAc) {
      StateInput = InputCleared;
      StateInputSub = InputSubNone;
      StateConve = 0;
      ComplexDispState = 0;
      IsResScrol = 0;
      InitRatioValues();
    } else if (IsValueCommandKeyCode(key)) {
      InputKeyDispatch(key);
    } else if (key == KeyCodeBack) {
      return;
    }
    // This check runs after every branch that is not a cursor key, since value entry, the error
    // screen or the key dispatch may each leave HOME.
    if (NowKeyCode == KeyCodeHome) return;
  }
}

}  // namespace fw
