/*
 * Runs the element screen's key loop for object MODE_sub. Each pass redraws the titled grid, reads
 * a key with the blocked keys turned into 0, and dispatches that key. On objects up to D a token
 * key starts a value entry through RunValueEntry; on read-only objects it leaves for the input
 * screen. Cursor keys move within the matrix or vector grid, and value command keys go to
 * InputKeyDispatch. AC, execute and BACK return with StateDisp set to the calculation display, and
 * HOME returns without changing it.
 */
#include "firmware/apps/vector_element_screen.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "firmware/apps/mode_handlers.h"
#include "firmware/apps/value_entry.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/input/input_key_table.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/value_editors.h"
#include "runtime/host_report.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

constexpr uint8_t LastEditableObject = 3;  // A-D; the answer object and beyond only shown

// At the grid's edge: the host is told the value in KEKKADATA instead.
void ReportResultText() {
  BcdNumber number;
  // KEKKADATA is read as one BcdBytes number and formatted with option 0.
  std::memcpy(number.data(), emu::KEKKADATA.Data(), BcdBytes);
  std::array<char, 64> text{};
  FormatNumberText(number, text, 0);
  emu::SetHostReportText(text.data());
}

}  // namespace

// Scans VectorBlockedKeys up to its 0 terminator. A key of 0 also comes back as 0.
uint16_t FilterVectorBlockedKey(uint16_t key) {
  for (const uint16_t blocked : VectorBlockedKeys) {
    if (blocked == 0) break;
    if (key == blocked) return 0;
  }
  return key;
}

bool IsStateDisp19Or20() {
  return StateDisp == DispMatrix || StateDisp == DispVector;
}

void RunVectorElementScreen() {
  ExpYsize = 1;
  bool redraw = true;
  for (;;) {
    if (redraw) {
      StateInput = InputResultShown;
      DrawTitledValueGrid(MODE_sub);
      VramToLcd(0);
    }
    // A redraw is the default on every pass; only a cursor key that could not move clears it, so
    // the next pass reads a key without redrawing.
    redraw = true;
    const uint16_t key = FilterVectorBlockedKey(GetKey(KeysAllFunctions));
    NowKeyCode = key;
    // Objects past D are shown but not edited: for MODE_sub 4 or above, token keys leave for the
    // input screen and execute or BACK leave with LEFT.
    const bool read_only = MODE_sub > LastEditableObject;
    if (key == 0) continue;
    if (IsTokenKeyCode(key)) {
      if (read_only) {
        // A template key is turned into its token before the input screen is re-entered, so
        // NowKeyCode holds the token for the calculation screen.
        if (IsTemplateKeyCode(key)) NowKeyCode = TemplateKeyToken(key);
        ReenterInputAfterKey();
        StateDisp = DispCalculation;
        return;
      }
      // The input screen is not re-entered on an element screen, so a value starts on an
      // empty line here: the last value typed would otherwise prefix the next.
      if (key != KeyCodeEdit) EnterInputScreen(0);
      RunValueEntry();
      // After the entry, HOME leaves the screen; any other ending key returns to the grid for
      // another element.
      if (NowKeyCode == KeyCodeHome) return;
      continue;
    }
    if (key == KeyCodeAc) {
      StateDisp = DispCalculation;
      return;
    }
    if (IsExecuteKey(key) || key == KeyCodeBack) {
      StateDisp = DispCalculation;
      if (read_only) {
        NowKeyCode = KeyCodeLeft;
        return;
      }
      // On an editable object the input screen is entered with 1, and NowKeyCode becomes AC for
      // the caller.
      EnterInputScreen(1);
      NowKeyCode = KeyCodeAc;
      return;
    }
    if (IsCursorKey(key)) {
      StartKeyRepeat();
      // The move routine answers non-zero when the cursor stayed at the grid's edge; key repeat
      // then stops and the host gets the result text instead of a redraw.
      const uint8_t stayed =
          MODE_Main == ModeMatrix ? MoveMatrixCursor(MODE_sub, key) : MoveVectorCursor(MODE_sub, key);
      if (stayed != 0) {
        StopKeyRepeat();
        ReportResultText();
        redraw = false;
      }
      continue;
    }
    if (IsValueCommandKeyCode(key)) {
      InputKeyDispatch(key);
      continue;
    }
    // HOME leaves without setting StateDisp; any other key is ignored and the grid is redrawn.
    if (key == KeyCodeHome) return;
  }
}

}  // namespace fw
