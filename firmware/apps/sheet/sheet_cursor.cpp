/*
 * Moves the spreadsheet cursor as a 4 x 4 window over rows 1-45 and columns 1-5. bDispTop and
 * bDispTop2 are the window's top row and left column, and bCurGyou and bCurRetu are the cursor's
 * offsets inside it, so the cell is window start + offset - 1. The last window top, 42, gives 42 +
 * 4 - 1 = 45; a left column of 2 gives column 5. Each helper answers 0 when something changed and
 * kStill otherwise, and conversion and scrolling state are reset only on a real move.
 */
#include "firmware/apps/sheet/sheet_cursor.h"

#include "firmware/system/admin_mcs.h"
#include "firmware/system/keys/key_reading.h"

namespace fw {

namespace {

constexpr uint8_t kWindowRows = 4;
constexpr uint8_t kWindowColumns = 4;
constexpr uint8_t kLastTop = 42;
constexpr uint8_t kStill = 1;

uint8_t Down(bool wrap) {
  // The cursor first moves inside the window, then the window scrolls until its top is 42. From
  // row 45 it wraps to row 1 only when wrap is set (DOWN); shifted EXE stays.
  if (bCurGyou < kWindowRows) {
    bCurGyou = static_cast<uint8_t>(bCurGyou + 1);
  } else if (bDispTop < kLastTop) {
    bDispTop = static_cast<uint8_t>(bDispTop + 1);
  } else {
    if (!wrap) return kStill;
    bDispTop = 1;
    bCurGyou = 1;
  }
  // Reaching row 45 stops key repeat, so a held key does not run on into the wrap.
  if (SheetCursorRow() == 45) StopKeyRepeat();
  return 0;
}

uint8_t Up() {
  if (bCurGyou > 1) {
    bCurGyou = static_cast<uint8_t>(bCurGyou - 1);
  } else if (bDispTop > 1) {
    bDispTop = static_cast<uint8_t>(bDispTop - 1);
  } else {
    // Up from row 1 wraps to row 45, with the window top at 42 and the cursor in window row 4.
    bDispTop = kLastTop;
    bCurGyou = kWindowRows;
  }
  if (SheetCursorRow() == 1) StopKeyRepeat();
  return 0;
}

uint8_t Right() {
  if (bCurRetu < kWindowColumns)
    bCurRetu = static_cast<uint8_t>(bCurRetu + 1);
  else if (bDispTop2 == 1)
    bDispTop2 = 2;
  else
    return kStill;
  return 0;
}

uint8_t Left() {
  if (bCurRetu > 1)
    bCurRetu = static_cast<uint8_t>(bCurRetu - 1);
  else if (bDispTop2 == 2)
    bDispTop2 = 1;
  else
    return kStill;
  return 0;
}

uint8_t PageUp() {
  // The window moves up four rows, for example from top 9 to top 5, and the cursor goes to the
  // window's first row. Tops 2-4 go to 1, and at row 1 nothing moves.
  if (bDispTop >= 5) {
    bDispTop = static_cast<uint8_t>(bDispTop - 4);
  } else {
    if (bDispTop == 1 && bCurGyou == 1) return kStill;
    bDispTop = 1;
  }
  bCurGyou = 1;
  return 0;
}

uint8_t PageDown() {
  const uint8_t top = bDispTop;
  // With top 30, the window moves to 34 and the cursor to its first row. With top 40 (2 rows
  // left), the window top becomes 42 and the cursor goes to window row 4 when it was in row 3 or
  // 4, otherwise to row 1.
  if (kLastTop - top >= 4) {
    bDispTop = static_cast<uint8_t>(top + 4);
    bCurGyou = 1;
  } else if (top == kLastTop) {
    if (bCurGyou == kWindowRows) return kStill;
    bCurGyou = kWindowRows;
  } else {
    bCurGyou = kLastTop - top < bCurGyou ? kWindowRows : 1;
    bDispTop = kLastTop;
  }
  return 0;
}

}  // namespace

uint8_t SheetCursorRow() {
  return static_cast<uint8_t>(bDispTop + bCurGyou - 1);
}

uint8_t SheetCursorColumn() {
  return static_cast<uint8_t>(bDispTop2 + bCurRetu - 1);
}

uint8_t MoveSheetCursor(uint16_t key) {
  uint8_t answer = kStill;
  switch (key) {
    case KeyCodeUp:
      answer = Up();
      break;
    case KeyCodeDown:
      answer = Down(true);
      break;
    case KeyCodeShiftedExe:
      answer = Down(false);
      break;
    case KeyCodeRight:
      answer = Right();
      break;
    case KeyCodeLeft:
      answer = Left();
      break;
    case KeyCodePageUp:
      answer = PageUp();
      break;
    case KeyCodePageDown:
      answer = PageDown();
      break;
    default:
      break;
  }
  if (answer == 0) {
    StateConve = 0;
    IsResScrol = 0;
  }
  return answer;
}

}  // namespace fw
