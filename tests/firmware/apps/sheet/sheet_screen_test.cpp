// The sheet screen drawn into its pages: the bands and lines of the layout, the cursor
// marks, and the bottom line with its report for the host.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "firmware/apps/sheet/sheet_screen.h"
#include "firmware/apps/sheet_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/host_mailbox.h"
#include "tests/firmware/apps/sheet/sheet_test_support.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/screen_pages.h"

namespace {

using namespace dorvelle::test;
using Tokens = std::vector<uint8_t>;

// Each test starts on an empty sheet in the spreadsheet display, drawing into video RAM, with the
// view and the cursor at row 1 and column 1 and cell numbers hidden.
class SheetScreenTest : public BcdTest {
 protected:
  void SetUp() override {
    BcdTest::SetUp();
    fw::MODE_Main = fw::ModeSpreadsheet;
    fw::StateDisp = fw::DispSheet;
    fw::IsSetupSS_ShowCellNumber = 0;
    fw::NowKeyCode = 0;
    fw::IsWriteVRAM = 1;
    fw::bDispTop = 1;
    fw::bCurGyou = 1;
    fw::bDispTop2 = 1;
    fw::bCurRetu = 1;
    EmptySheet();
  }
  // Reads the host mailbox's report as a zero-terminated string; DrawSheet leaves the bottom
  // line's text there.
  static std::string Report() {
    return std::string(reinterpret_cast<const char*>(emu::HostMailbox.ReportText.data()));
  }
  static int Level(int x, int y) { return PixelLevel(fw::FirstPage(), x, y); }
};

TEST_F(SheetScreenTest, TheLayout) {
  // Columns are 42 pixels wide from x 20, with separators at 62, 104, 146 and 188; with the view
  // starting at column 2 the grid ends at x 187 instead of 191, and beyond it only a separator
  // shows.
  for (const int left : {1, 2}) {
    SCOPED_TRACE(left);
    fw::bDispTop2 = static_cast<uint8_t>(left);
    fw::bCurRetu = 2;
    fw::bCurGyou = 3;
    fw::DrawSheet(fw::SheetScreenCell);
    const int right = left == 1 ? 191 : 187;
    // The header band, the separators in it, and the cursor column's cell.
    for (int x = 20; x <= 191; ++x) {
      const bool separator = x == 62 || x == 104 || x == 146 || x == 188;
      const bool cursor_column = x >= 62 && x <= 102;
      if (cursor_column) {
        EXPECT_EQ(Level(x, 9), 3) << x;
      } else if (x > right) {
        EXPECT_EQ(Level(x, 9), separator ? 1 : 0) << x;
      } else if (separator) {
        EXPECT_EQ(Level(x, 9), 1) << x;
      } else {
        EXPECT_EQ(Level(x, 9), 2) << x;
      }
    }
    // Left of x 20, row 9 is level 2 across the whole row-number band.
    for (int x = 0; x < 20; ++x) EXPECT_EQ(Level(x, 9), 2) << "row 9 from x 0, " << x;
    // Cell lines, the row-number band, the horizontal lines.
    for (int y = 10; y <= 48; ++y)
      for (const int x : {61, 103, 145, 187}) EXPECT_EQ(Level(x, y), 2) << x << "," << y;
    // Rows 19, 29 and 39 are the lines between the cell rows: level 1 in the number band and level
    // 2 across the cells.
    for (const int y : {19, 29, 39}) {
      for (int x = 0; x < 20; ++x) EXPECT_EQ(Level(x, y), 1) << x << "," << y;
      for (int x = 20; x <= right; ++x) EXPECT_EQ(Level(x, y), 2) << x << "," << y;
    }
    // The cursor cell and its row number are black, the other row numbers on grey.
    EXPECT_EQ(Level(63, 30), 3);
    EXPECT_EQ(Level(101, 38), 3);
    EXPECT_EQ(Level(1, 30), 3);
    EXPECT_EQ(Level(1, 20), 2);
    EXPECT_EQ(Level(30, 30), 0) << "another cell";
  }
}

// A2 holds both a formula and the value 2: the bottom line shows the formula unless ShowCellNumber
// is set, and the marker byte differs between a formula report and a number report.
TEST_F(SheetScreenTest, TheBottomLine) {
  PutValue(1, 1, Num("1"));
  PutFormula(2, 1, {0x41, 0x31, 0xA6, 0x31});
  PutValue(2, 1, Num("2"));

  fw::bCurGyou = 2;
  fw::DrawSheet(fw::SheetScreenCell);
  EXPECT_EQ(Report(), std::string("\xA5\x41\x31\xA6\x31"));
  EXPECT_EQ(emu::HostMailbox.ReportMarker[0], 0x33);
  // "=A1+1": five characters right-aligned, from x 192 - 55.
  for (int y = 50; y < 64; ++y)
    for (int x = 0; x < 192 - 55; ++x) ASSERT_EQ(Level(x, y), 0) << x << "," << y;
  // Blank columns left of x 137, then more than 20 lit pixels in the last 55, place the five
  // characters, 11 pixels each, against the right edge.
  int lit = 0;
  for (int y = 50; y < 64; ++y)
    for (int x = 192 - 55; x < 192; ++x) lit += Level(x, y) != 0 ? 1 : 0;
  EXPECT_GT(lit, 20);

  fw::IsSetupSS_ShowCellNumber = 1;
  fw::DrawSheet(fw::SheetScreenCell);
  EXPECT_EQ(Report(), "2");
  EXPECT_EQ(emu::HostMailbox.ReportMarker[0], 0x22);

  fw::IsSetupSS_ShowCellNumber = 0;
  fw::bCurGyou = 1;
  fw::DrawSheet(fw::SheetScreenCell);
  EXPECT_EQ(Report(), "1");
  EXPECT_EQ(emu::HostMailbox.ReportMarker[0], 0x22);

  fw::bCurGyou = 3;
  fw::DrawSheet(fw::SheetScreenCell);
  // An empty cell reports the empty string.
  EXPECT_EQ(Report(), "") << "an empty cell";

  // A formula longer than 17 characters starts at x 5.
  PutFormula(4, 1, Tokens(20, 0x31));
  // Twenty characters exceed 17, so the text starts at x 5 and some pixel between x 5 and 15 is
  // lit.
  fw::bCurGyou = 4;
  fw::DrawSheet(fw::SheetScreenCell);
  int left = 0;
  for (int y = 50; y < 64; ++y)
    for (int x = 5; x < 16; ++x) left += Level(x, y) != 0 ? 1 : 0;
  EXPECT_GT(left, 0);
}

// SheetScreenCopy with IsWriteVRAM 0 draws only to the second page: the first page's lit count
// stays the same, while the second page gets the prompt on its bottom line and the grid at x 61.
TEST_F(SheetScreenTest, PromptsGoToTheSecondPage) {
  const std::size_t first_lit = static_cast<std::size_t>(LitPixels(fw::FirstPage()));
  fw::IsWriteVRAM = 0;
  fw::DrawSheet(fw::SheetScreenCopy);
  fw::IsWriteVRAM = 1;
  EXPECT_EQ(static_cast<std::size_t>(LitPixels(fw::FirstPage())), first_lit) << "the first page untouched";
  int bottom = 0;
  for (int y = 50; y < 64; ++y)
    for (int x = 0; x < 192; ++x) bottom += PixelLevel(fw::SecondPage(), x, y) != 0 ? 1 : 0;
  EXPECT_GT(bottom, 20) << "the copy prompt";
  EXPECT_EQ(PixelLevel(fw::SecondPage(), 61, 30), 2) << "the grid";
}

}  // namespace
