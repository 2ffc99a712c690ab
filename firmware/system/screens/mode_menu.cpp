/*
 * Runs the mode menu, a cursor over the rows of the mode table shown three to an icon row with two
 * icon rows on screen, kept in IconNo and IconMenuPage between runs. RunModeMenu starts from
 * StoredModeMenuCursor and passes each key to ModeMenuStep, which moves the cursor through the
 * Move and Page helpers. DrawModeMenu redraws after every action except Ignore. Each movement key
 * starts key repeat, and its helper stops it where the move reaches an end of the menu, so a held
 * key halts there instead of wrapping. A confirm writes the cursor back and returns that row's
 * entry of emu::ModeTable, while the QR keys open a QR screen on the second page and then redraw.
 */
#include "firmware/system/screens/mode_menu.h"

#include <algorithm>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/bitmap_blits.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/errors.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/message_screens.h"
#include "firmware/system/screens/qr_screen.h"
#include "firmware/system/screens/scroll_bar.h"
#include "firmware/system/text/firmware_pictures.h"
#include "runtime/firmware_main.h"

namespace fw {
namespace {

constexpr uint8_t kLastRow = kModeMenuRows - 1;
// The highest value top takes. With top 2 the screen holds rows 6 to 11 of the table, and every
// move that wraps to the end sets this top.
constexpr uint8_t kLastTop = 2;
constexpr int kColumns = 3;
constexpr int kCellWidth = 64;
constexpr int kCellHeight = 32;
constexpr int kIconRows = 16;
constexpr int kNameRows = 13;

// The top icon row that RunModeMenu starts from for a row, as the start-up sets it.
uint8_t TopShowing(uint8_t row) {
  // The row's icon row, minus one past row 8, so the last icon row is shown under the one above
  // it. Row 7 gives 2, and row 9 gives 3 - 1 = 2.
  return static_cast<uint8_t>(row / 3 - (row > 8 ? 1 : 0));
}

void StopRepeatWhen(bool stop) {
  if (stop) StopKeyRepeat();
}

// From the first icon row the cursor wraps nine rows on, clamped to kLastRow (row 1 goes to row
// 10), with the view at the end. Otherwise it goes up one icon row, and the view scrolls once the
// cursor leaves its top row.
void MoveUp(ModeMenuCursor& m) {
  if (m.selected >= 3) {
    m.selected -= 3;
  } else {
    m.selected = std::min<uint8_t>(m.selected + 9, kLastRow);
    m.top = kLastTop;
  }
  if (m.selected < 3 * m.top) --m.top;
  // Landing in the first icon row stops repeat, so a held key halts before the wrap.
  StopRepeatWhen(m.selected < 3);
}

// Goes down an icon row when that row exists. From row 8, where +3 passes kLastRow, it goes to the
// last row. Otherwise it wraps nine back (row 9 to 0, row 10 to 1) with the view at the top.
void MoveDown(ModeMenuCursor& m) {
  if (m.selected + 3 <= kLastRow) {
    m.selected += 3;
  } else if (m.selected == 8) {
    m.selected = kLastRow;
  } else {
    m.selected -= 9;
    m.top = 0;
  }
  // The view scrolls down one icon row once the cursor passes the second visible row, whose last
  // row is 3*top+5.
  if (m.selected > 3 * m.top + 5) ++m.top;
  StopRepeatWhen(m.selected >= 9);
}

// Steps to the next row, wrapping from the last row to row 0 with the view reset. The view scrolls
// when the cursor passes the six visible rows.
void MoveRight(ModeMenuCursor& m) {
  if (m.selected == kLastRow) {
    m.selected = 0;
    m.top = 0;
  } else {
    ++m.selected;
  }
  if (m.selected >= 3 * m.top + 6) ++m.top;
  StopRepeatWhen(m.selected == kLastRow);
}

void MoveLeft(ModeMenuCursor& m) {
  if (m.selected == 0) {
    m.selected = kLastRow;
    m.top = kLastTop;
  } else {
    --m.selected;
    if (m.selected < 3 * m.top) --m.top;
  }
  StopRepeatWhen(m.selected == 0);
}

// From top 0 it jumps to the last view with row 6 selected. From top 1 it goes to the same view:
// rows below 6 go to 6 and the rest to the last row. At the last view only the cursor moves, to
// the end.
void PageDown(ModeMenuCursor& m) {
  if (m.top == 0) {
    m.top = kLastTop;
    m.selected = 6;
  } else if (m.top == 1) {
    m.top = kLastTop;
    m.selected = m.selected < 6 ? 6 : kLastRow;
  } else {
    m.selected = kLastRow;
  }
  StopRepeatWhen(m.selected == kLastRow);
}

// Goes back two icon rows and selects the first row of the new top, so top 2 gives top 0 and row
// 0. Nearer the start, both go to 0.
void PageUp(ModeMenuCursor& m) {
  if (m.top >= 2) {
    m.top -= 2;
    m.selected = static_cast<uint8_t>(3 * m.top);
  } else {
    m.top = 0;
    m.selected = 0;
  }
  StopRepeatWhen(m.selected == 0);
}

// The answers of a QR screen that need a screen of their own; the error is drawn into the
// second page, where the menu is.
void ShowQrRefusal(uint8_t answer) {
  if (answer == QrAnswerTextRefused) {
    ShowMessageScreen(MessageScreenQrRefused);
  } else if (answer == QrAnswerTextFailed) {
    const uint8_t page = IsWriteVRAM;
    IsWriteVRAM = 0;
    ShowError(BreakError);
    IsWriteVRAM = page;
  }
}

// The cell at (column, row) starts at pixel (64*column, 32*row). A selected cell gets a grey fill
// behind it and is blitted with write type 4. A 4-pixel strip at its right edge is cleared
// afterwards, and the write type is left at 0.
void DrawCell(int column, int row, int index, bool selected) {
  const int x = kCellWidth * column;
  const int y = kCellHeight * row;
  if (selected) {
    bWriteType = 0;
    GradationType = 3;
    FillRect(x + 1, y + 1, 58, 31, 1);
  }
  bWriteType = selected ? 4 : 0;
  const auto i = static_cast<std::size_t>(index);
  BlitBitmapShifted(x, y + 2, kCellWidth, kIconRows, ModeIconsPlane1[i].data(), ModeIconsPlane2[i].data());
  // This edition carries the names in one language.
  const uint8_t* name = ModeNamesLanguage0[i].data();
  BlitBitmapShifted(x, y + 2 + kIconRows, kCellWidth, kNameRows, name, name);
  bWriteType = 0;
  if (selected) FillRect(x + 60, y + 2, 4, 29, 0);
}

}  // namespace

// HOME at row 0 does nothing; elsewhere it resets the cursor to row 0 and top 0. The QR and
// settings keys leave key repeat as it is, and every key not listed stops it.
ModeMenuAction ModeMenuStep(ModeMenuCursor& cursor, uint16_t key) {
  switch (key) {
    case KeyCodeUp:
      StartKeyRepeat();
      MoveUp(cursor);
      return ModeMenuAction::Redraw;
    case KeyCodeDown:
      StartKeyRepeat();
      MoveDown(cursor);
      return ModeMenuAction::Redraw;
    case KeyCodeRight:
      StartKeyRepeat();
      MoveRight(cursor);
      return ModeMenuAction::Redraw;
    case KeyCodeLeft:
      StartKeyRepeat();
      MoveLeft(cursor);
      return ModeMenuAction::Redraw;
    case KeyCodePageDown:
      StartKeyRepeat();
      PageDown(cursor);
      return ModeMenuAction::Redraw;
    case KeyCodePageUp:
      StartKeyRepeat();
      PageUp(cursor);
      return ModeMenuAction::Redraw;
    case KeyCodeHome:
      if (cursor.selected == 0) {
        StopKeyRepeat();
        return ModeMenuAction::Ignore;
      }
      cursor = ModeMenuCursor{};
      return ModeMenuAction::Redraw;
    case KeyCodeShiftedExe:
    case KeyCodeExe:
    case KeyCodeLeave:
      StopKeyRepeat();
      return ModeMenuAction::Confirm;
    case KeyCodeQr:
      return ModeMenuAction::QrScreen;
    case KeyCodeSettings:
      return ModeMenuAction::Identification;
    default:
      StopKeyRepeat();
      return ModeMenuAction::Ignore;
  }
}

ModeMenuCursor StoredModeMenuCursor() {
  // Both bytes survive in RAM across restarts; a row past the table starts the menu over.
  ModeMenuCursor cursor{IconNo, IconMenuPage};
  if (cursor.selected > kLastRow) return ModeMenuCursor{};
  // The row must lie in the two icon rows from top. For example, IconNo 7 with IconMenuPage 0
  // fails (7 > 5), and top becomes TopShowing(7) = 2.
  const bool shown =
      cursor.top <= kLastTop && cursor.selected >= 3 * cursor.top && cursor.selected <= 3 * cursor.top + 5;
  if (!shown) cursor.top = TopShowing(cursor.selected);
  return cursor;
}

uint8_t RunModeMenu() {
  ModeMenuCursor cursor = StoredModeMenuCursor();
  DrawModeMenu(kColumns, cursor.selected, cursor.top);
  for (;;) {
    switch (ModeMenuStep(cursor, ReadKey())) {
      // Ignored keys skip the redraw.
      case ModeMenuAction::Ignore:
        continue;
      case ModeMenuAction::Confirm:
        // The cursor is written back only on confirm.
        IconMenuPage = cursor.top;
        IconNo = cursor.selected;
        return emu::ModeTable[cursor.selected];
      case ModeMenuAction::QrScreen: {
        // The QR screen learns the selected mode through QRinfo. A HOME answer is left in
        // NowKeyCode, and ErrorToHOME is cleared in every case.
        QRinfo = emu::ModeTable[cursor.selected];
        const uint8_t answer = ShowQrCode(QrKindModeMenu, QrOnSecondPage);
        ShowQrRefusal(answer);
        if (answer == QrAnswerHome) NowKeyCode = KeyCodeHome;
        ErrorToHOME = 0;
        break;
      }
      case ModeMenuAction::Identification:
        ShowQrRefusal(ShowQrCode(QrKindIdentification, QrOnSecondPage));
        break;
      case ModeMenuAction::Redraw:
        break;
    }
    // Every action except Ignore repaints the second page, including after a QR screen used it.
    DrawModeMenu(kColumns, cursor.selected, cursor.top);
  }
}

void DrawModeMenu(int columns, int selected, int top) {
  ClearVram(ClearSecondPage);
  IsWriteVRAM = 0;
  bFontSize = 14;
  // Drawing starts at the first row of icon row top and stops past kLastRow, so a short last icon
  // row leaves its remaining cells blank after the clear. Cells are drawn with IsWriteVRAM 0, the
  // scroll bar with 1.
  int index = columns * top;
  for (int row = 0; row < 2 && index <= kLastRow; ++row)
    for (int column = 0; column < columns && index <= kLastRow; ++column, ++index)
      DrawCell(column, row, index, index == selected);
  IsWriteVRAM = 1;
  DrawScrollBar(4, top, 2, 0);
  VramToLcd(1);
}

}  // namespace fw
