// The mode menu: its cursor rules key by key, the screen it draws and the scroll bar.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/screens/mode_menu.h"
#include "firmware/system/screens/scroll_bar.h"
#include "firmware/system/text/firmware_pictures.h"
#include "tests/support/page_drawing_fixture.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::PageDrawingTest;
using dorvelle::test::PixelLevel;
using fw::ModeMenuAction;

constexpr uint16_t Up = fw::KeyCodeUp, Down = fw::KeyCodeDown, Right = fw::KeyCodeRight,
                   Left = fw::KeyCodeLeft, PageUp = fw::KeyCodePageUp, PageDown = fw::KeyCodePageDown,
                   Home = fw::KeyCodeHome, Ok = fw::KeyCodeExe, ShiftedOk = fw::KeyCodeShiftedExe,
                   Leave = fw::KeyCodeLeave, Qr = fw::KeyCodeQr, Settings = fw::KeyCodeSettings,
                   Ac = fw::KeyCodeAc, Digit = 0x31;

struct StepCase {
  int selected, top;
  uint16_t key;
  int new_selected, new_top;
  ModeMenuAction action;
  bool repeat_stopped;  // IsRepeatKey KeyRepeatOff afterwards; else it is KeyRepeatOn
};

// The grid is three icons a row: 0 1 2 / 3 4 5 / 6 7 8 / 9 10. The screen shows icon rows
// top and top + 1.
const StepCase StepCases[] = {
    // up
    {4, 0, Up, 1, 0, ModeMenuAction::Redraw, true},
    {0, 0, Up, 9, 2, ModeMenuAction::Redraw, false},
    {2, 0, Up, 10, 2, ModeMenuAction::Redraw, false},
    {6, 2, Up, 3, 1, ModeMenuAction::Redraw, false},
    {9, 2, Up, 6, 2, ModeMenuAction::Redraw, false},
    {3, 1, Up, 0, 0, ModeMenuAction::Redraw, true},
    // down
    {1, 0, Down, 4, 0, ModeMenuAction::Redraw, false},
    {4, 0, Down, 7, 1, ModeMenuAction::Redraw, false},
    {7, 1, Down, 10, 2, ModeMenuAction::Redraw, true},
    {8, 1, Down, 10, 2, ModeMenuAction::Redraw, true},
    {9, 2, Down, 0, 0, ModeMenuAction::Redraw, false},
    {10, 2, Down, 1, 0, ModeMenuAction::Redraw, false},
    // right
    {0, 0, Right, 1, 0, ModeMenuAction::Redraw, false},
    {5, 0, Right, 6, 1, ModeMenuAction::Redraw, false},
    {9, 2, Right, 10, 2, ModeMenuAction::Redraw, true},
    {10, 2, Right, 0, 0, ModeMenuAction::Redraw, false},
    // left
    {0, 0, Left, 10, 2, ModeMenuAction::Redraw, false},
    {6, 2, Left, 5, 1, ModeMenuAction::Redraw, false},
    {3, 1, Left, 2, 0, ModeMenuAction::Redraw, false},
    {1, 0, Left, 0, 0, ModeMenuAction::Redraw, true},
    // page down
    {0, 0, PageDown, 6, 2, ModeMenuAction::Redraw, false},
    {4, 1, PageDown, 6, 2, ModeMenuAction::Redraw, false},
    {7, 1, PageDown, 10, 2, ModeMenuAction::Redraw, true},
    {7, 2, PageDown, 10, 2, ModeMenuAction::Redraw, true},
    // page up
    {9, 2, PageUp, 0, 0, ModeMenuAction::Redraw, true},
    {5, 1, PageUp, 0, 0, ModeMenuAction::Redraw, true},
    {2, 0, PageUp, 0, 0, ModeMenuAction::Redraw, true},
    // HOME
    {7, 1, Home, 0, 0, ModeMenuAction::Redraw, false},
    {0, 0, Home, 0, 0, ModeMenuAction::Ignore, true},
    // confirm, the QR screens, other keys
    {5, 1, Ok, 5, 1, ModeMenuAction::Confirm, true},
    {5, 1, ShiftedOk, 5, 1, ModeMenuAction::Confirm, true},
    {5, 1, Leave, 5, 1, ModeMenuAction::Confirm, true},
    {5, 1, Qr, 5, 1, ModeMenuAction::QrScreen, false},
    {5, 1, Settings, 5, 1, ModeMenuAction::Identification, false},
    {5, 1, Ac, 5, 1, ModeMenuAction::Ignore, true},
    {5, 1, Digit, 5, 1, ModeMenuAction::Ignore, true},
    {5, 1, 0, 5, 1, ModeMenuAction::Ignore, true},
};

class ModeMenuTest : public PageDrawingTest {};

TEST_F(ModeMenuTest, EveryKeyMovesTheCursorAsItsRowSays) {
  for (const StepCase& c : StepCases) {
    SCOPED_TRACE(testing::Message() << "c " << c.selected << " a " << c.top << " key " << std::hex << c.key);
    // A repeat already running keeps its own value; a fresh one starts at KeyRepeatOn over
    // any value without the held bit, which a key that starts none leaves as it was.
    fw::IsRepeatKey = fw::KeyRepeatOn & ~fw::KeyRepeatHeldBit;
    fw::ModeMenuCursor cursor{static_cast<uint8_t>(c.selected), static_cast<uint8_t>(c.top)};
    EXPECT_EQ(fw::ModeMenuStep(cursor, c.key), c.action);
    EXPECT_EQ(cursor.selected, c.new_selected);
    EXPECT_EQ(cursor.top, c.new_top);
    if (c.repeat_stopped) {
      EXPECT_EQ(fw::IsRepeatKey, fw::KeyRepeatOff);
    } else if (c.action == ModeMenuAction::Redraw && c.key != Home) {
      EXPECT_EQ(fw::IsRepeatKey, fw::KeyRepeatOn);
    } else {
      EXPECT_EQ(fw::IsRepeatKey, fw::KeyRepeatOn & ~fw::KeyRepeatHeldBit);
    }
  }
}

TEST_F(ModeMenuTest, ARunningRepeatKeepsItsValue) {
  fw::IsRepeatKey = fw::KeyRepeatHeldBit | 0x01;
  fw::ModeMenuCursor cursor{1, 0};
  fw::ModeMenuStep(cursor, Right);
  EXPECT_EQ(fw::IsRepeatKey, fw::KeyRepeatHeldBit | 0x01);
}

// Every cursor the grid allows stays on the screen it shows, whatever key moves it.
TEST_F(ModeMenuTest, TheSelectedIconIsAlwaysOnTheScreen) {
  for (int c = 0; c <= 10; ++c)
    for (int a = 0; a <= 2; ++a) {
      if (c < 3 * a || c > 3 * a + 5) continue;
      for (uint16_t key : {Up, Down, Right, Left, PageUp, PageDown, Home}) {
        fw::ModeMenuCursor cursor{static_cast<uint8_t>(c), static_cast<uint8_t>(a)};
        fw::ModeMenuStep(cursor, key);
        SCOPED_TRACE(testing::Message() << c << " " << a << " " << std::hex << key);
        EXPECT_LE(cursor.selected, 10);
        EXPECT_LE(cursor.top, 2);
        EXPECT_GE(cursor.selected, 3 * cursor.top);
        EXPECT_LE(cursor.selected, 3 * cursor.top + 5);
      }
    }
}

struct StoredCase {
  int icon_no, page;
  int selected, top;
};

TEST_F(ModeMenuTest, TheStoredCursorIsMadeToShowItsIcon) {
  const StoredCase cases[] = {
      {4, 1, 4, 1},    // shown: kept
      {4, 0, 4, 0},    // shown: kept
      {8, 0, 8, 2},    // page not showing the icon: recomputed
      {10, 0, 10, 2},  //
      {1, 3, 1, 0},    // page past the last one
      {11, 1, 0, 0},   // icon past the table: the first one
      {255, 2, 0, 0},
  };
  for (const StoredCase& c : cases) {
    fw::IconNo = static_cast<uint8_t>(c.icon_no);
    fw::IconMenuPage = static_cast<uint8_t>(c.page);
    const fw::ModeMenuCursor cursor = fw::StoredModeMenuCursor();
    EXPECT_EQ(cursor.selected, c.selected) << c.icon_no << " " << c.page;
    EXPECT_EQ(cursor.top, c.top) << c.icon_no << " " << c.page;
  }
}

// The rows a scroll bar paints grey 2 in column 190.
std::string ThumbRows(fw::PagePlanes page) {
  std::string rows;
  for (int y = 0; y < fw::kPageRows; ++y) rows += PixelLevel(page, 190, y) == 2 ? '2' : '-';
  return rows;
}

std::string Rows(int first, int last) {
  std::string rows(fw::kPageRows, '-');
  for (int y = first; y <= last; ++y) rows[y] = '2';
  return rows;
}

TEST_F(ModeMenuTest, ScrollBarThumbFollowsTopAndShownRows) {
  struct Case {
    int total, top, shown;
    std::string rows;
  };
  // Thumb rows from (630 top / total + 5) / 10 + 1, (630 shown / total + 5) / 10 of them.
  const Case cases[] = {
      {10, 0, 4, Rows(1, 25)},
      {4, 0, 2, Rows(1, 32)},
      {4, 2, 2, Rows(33, 64 - 1)},
      {18, 6, 6, Rows(22, 42)},
      {4, 0, 4, std::string(64, '-')},
      {0, 0, 1, std::string(64, '-')},
      {1000, 0, 1, std::string(64, '-')},  // a thumb shorter than half a row
  };
  for (const Case& c : cases) {
    fw::ClearVram(fw::ClearBothPagesAndLcd);
    fw::IsWriteVRAM = 1;
    fw::DrawScrollBar(c.total, c.top, c.shown, 0);
    EXPECT_EQ(fw::IsWriteVRAM, 1);
    EXPECT_EQ(fw::GradationType, 3);
    EXPECT_EQ(ThumbRows(fw::SecondPage()), c.rows) << c.total << " " << c.top << " " << c.shown;
    EXPECT_EQ(dorvelle::test::LitPixels(fw::FirstPage()), 0);
  }
}

TEST_F(ModeMenuTest, ScrollBarClearsItsInnerColumnsAndCanDrawIntoTheFirstPage) {
  fw::IsWriteVRAM = 1;
  fw::FillRect(184, 1, 8, 63, 1);
  fw::IsWriteVRAM = 0;
  fw::DrawScrollBar(4, 0, 2, 1);
  EXPECT_EQ(fw::IsWriteVRAM, 1);
  const fw::PagePlanes page = fw::FirstPage();
  EXPECT_EQ(dorvelle::test::RowArt(page, 1, 184), "####  oo");
  EXPECT_EQ(dorvelle::test::RowArt(page, 32, 184), "####  oo");
  EXPECT_EQ(dorvelle::test::RowArt(page, 33, 184), "########");
}

TEST_F(ModeMenuTest, DrawingShowsTheSelectedIconInvertedWithItsScrollBar) {
  fw::IsWriteVRAM = 1;
  fw::DrawModeMenu(3, 4, 0);
  const fw::PagePlanes page = fw::SecondPage();
  // The selected cell (column 1, row 1) has a black frame around its inverted picture; the
  // four columns at its right are cleared; the bar shows the first half of the grid.
  EXPECT_EQ(PixelLevel(page, 65, 33), 3);
  EXPECT_EQ(PixelLevel(page, 122, 33), 3);
  for (int x = 124; x < 128; ++x) EXPECT_EQ(PixelLevel(page, x, 45), 0) << x;
  EXPECT_EQ(PixelLevel(page, 1, 1), 0);  // unselected cells have no background
  EXPECT_EQ(ThumbRows(page), Rows(1, 32));
  EXPECT_EQ(fw::IsWriteVRAM, 1);
  EXPECT_EQ(fw::bWriteType, 0);
  EXPECT_EQ(fw::bFontSize, 14);
}

// Pixel (x, y) of a picture stored row by row, `width` / 8 bytes a row.
int PictureBit(const uint8_t* picture, int width, int x, int y) {
  return (picture[y * (width / 8) + x / 8] >> (7 - x % 8)) & 1;
}

TEST_F(ModeMenuTest, EachCellShowsItsIconAndNameTheSelectedOneInverted) {
  fw::DrawModeMenu(3, 4, 0);
  const fw::PagePlanes page = fw::SecondPage();
  for (int index = 0; index < 6; ++index) {
    const int left = 64 * (index % 3);
    const int top = 32 * (index / 3);
    const bool selected = index == 4;
    const auto i = static_cast<std::size_t>(index);
    int wrong = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 60; ++x) {
        const int level = PictureBit(fw::ModeIconsPlane1[i].data(), 64, x, y) +
                          2 * PictureBit(fw::ModeIconsPlane2[i].data(), 64, x, y);
        if (left + x >= 188) continue;  // under the scroll bar
        wrong += PixelLevel(page, left + x, top + 2 + y) != (selected ? 3 - level : level);
      }
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 60; ++x) {
        const int level = 3 * PictureBit(fw::ModeNamesLanguage0[i].data(), 64, x, y);
        if (left + x >= 188) continue;
        wrong += PixelLevel(page, left + x, top + 18 + y) != (selected ? 3 - level : level);
      }
    EXPECT_EQ(wrong, 0) << "icon " << index;
  }
}

TEST_F(ModeMenuTest, TheLastScreenDrawsOnlyTheIconsThatExist) {
  fw::DrawModeMenu(3, 10, 2);
  const fw::PagePlanes page = fw::SecondPage();
  // Icon row 3 holds icons 9 and 10; its third cell stays empty.
  int lit = 0;
  for (int y = 33; y < 64; ++y)
    for (int x = 128; x < 188; ++x) lit += PixelLevel(page, x, y) != 0;
  EXPECT_EQ(lit, 0);
  EXPECT_EQ(ThumbRows(page), Rows(33, 63));
}

}  // namespace
