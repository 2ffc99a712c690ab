/*
 * Gives the byte limit of the input line for the current mode and screen, and tests of NowKeyCode
 * used by the line editor. The tests read NowKeyCode when called, so they answer for the key being
 * handled.
 */
#include "firmware/system/input/input_line_limits.h"

#include "firmware/apps/sheet_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"

namespace fw {

// Table and recall input get 200 before any mode rule applies. A spreadsheet formula fill in
// sub-state 1 gets 49; other spreadsheet, ten-variable and MathBox lines get 50.
uint8_t MaxInputLength() {
  if (TableCursor != 0 || gRclStrSW != 0) return 200;
  const uint8_t mode = MODE_Main;
  // A cell takes one byte less while a formula fill is typed into it.
  if (mode == ModeSpreadsheet) return SheetFillKind == 1 && StateDispSub == 1 ? 49 : 50;
  if (mode == ModeTenVariables || mode == ModeMathBox) return 50;
  // An equation typed for verifying.
  const bool verifying_equation =
      IsVerify != 0 && mode == ModeEquation && StateDisp == DispCoefficientEditor && StateDispSub == 4;
  return verifying_equation ? 50 : 200;
}

bool IsRightKeyNow() {
  const uint16_t key = NowKeyCode;
  return key == KeyCodeRight || key == KeyCodeShiftedRight;
}

bool IsLeftKeyNow() {
  const uint16_t key = NowKeyCode;
  return key == KeyCodeLeft || key == KeyCodeShiftedLeft;
}

bool IsUpKeyNow() {
  const uint16_t key = NowKeyCode;
  return key == KeyCodeUp || key == KeyCodeShiftedUp;
}

bool IsLineEditKey(uint16_t key) {
  return key == KeyCodeDel || key == KeyCodeRight || key == KeyCodeLeft;
}

}  // namespace fw
