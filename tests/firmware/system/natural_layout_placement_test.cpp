// Where the natural display puts a line on the page: the input line's margin for each
// screen state, its rows, and a result's place at the bottom right.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "firmware/apps/graph/graph_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/pixel_drawing.h"
#include "firmware/system/input/natural_layout.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"
#include "tests/support/natural_line_fixture.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::LineOf;
using dorvelle::test::LitPoints;
using dorvelle::test::Points;
using dorvelle::test::SetInputLine;
using dorvelle::test::TokenBytes;

using PlacementTest = dorvelle::test::NaturalLineTest;

struct MarginCase {
  std::string name;
  uint8_t mode = fw::ModeCalculation;
  uint8_t state_disp = fw::DispNone;
  uint8_t recall = 0;
  uint8_t table_cursor = 0;
  uint16_t graph_view = 0;
  uint8_t math_box_tool = 0;
  uint8_t kind = fw::LayoutKindInput;
  uint8_t small = 0;  // the margin with the small multi-line font
  uint8_t large = 0;  // with the large one
};

TEST_F(PlacementTest, TheMarginFollowsTheScreenState) {
  // 99 stands for "left as it was".
  const MarginCase cases[] = {
      {"recalling a stored line", fw::ModeCalculation, fw::DispNone, 1, 0, 0, 0, 1, 12, 22},
      {"recalling, whatever the kind", fw::ModeCalculation, fw::DispForm, 1, 0, 0, 0, 2, 12, 22},
      {"table input", fw::ModeFunctionTable, fw::DispCalculation, 0, 0, 0, 0, 1, 30, 55},
      // 2: a state no screen sets, anything but the table's input line.
      {"table mode elsewhere", fw::ModeFunctionTable, 2, 0, 0, 0, 0, 1, 99, 99},
      {"a table cursor", fw::ModeCalculation, fw::DispNone, 0, 1, 0, 0, 1, 30, 55},
      {"graph function entry, view 3", fw::ModeGraph, fw::DispForm, 0, 0, 3, 0, 1, 6, 11},
      {"graph function entry, view 4", fw::ModeGraph, fw::DispForm, 0, 0, 4, 0, 1, 6, 11},
      {"graph function entry, view 2", fw::ModeGraph, fw::DispForm, 0, 0, 2, 0, 1, 42, 77},
      {"graph function entry, other view", fw::ModeGraph, fw::DispForm, 0, 0, 1, 0, 1, 42, 77},
      {"tool entry 5", fw::ModeMathBox, fw::DispForm, 0, 0, 0, 5, 1, 6, 11},
      {"tool entry 19", fw::ModeMathBox, fw::DispForm, 0, 0, 0, 19, 1, 12, 22},
      {"tool entry 20", fw::ModeMathBox, fw::DispForm, 0, 0, 0, 20, 1, 12, 22},
      {"tool entry 22", fw::ModeMathBox, fw::DispForm, 0, 0, 0, 22, 1, 42, 77},
      {"tool entry 23", fw::ModeMathBox, fw::DispForm, 0, 0, 0, 23, 1, 30, 55},
      {"tool entry 26", fw::ModeMathBox, fw::DispForm, 0, 0, 0, 26, 1, 30, 55},
      {"tool entry of no kind", fw::ModeMathBox, fw::DispForm, 0, 0, 0, 7, 1, 42, 77},
      {"function entry", fw::ModeCalculation, fw::DispForm, 0, 0, 0, 0, 1, 42, 77},
      {"definition", fw::ModeCalculation, fw::DispValueView, 0, 0, 0, 0, 1, 42, 77},
      {"function entry, a result", fw::ModeCalculation, fw::DispForm, 0, 0, 0, 0, 2, 99, 99},
      {"calculation", fw::ModeCalculation, fw::DispNone, 0, 0, 0, 0, 1, 99, 99},
  };
  const TokenBytes line = {'1'};
  for (const MarginCase& c : cases) {
    for (const uint8_t font : {10, 14}) {
      SCOPED_TRACE(c.name + (font == 10 ? ", small font" : ", large font"));
      fw::SETUP_MultiLineFontSize = font;
      fw::MODE_Main = c.mode;
      fw::StateDisp = c.state_disp;
      fw::gRclStrSW = c.recall;
      fw::TableCursor = c.table_cursor;
      fw::graph_view_id = c.graph_view;
      emu::APPWORK[0] = c.math_box_tool;
      fw::bDispLocateX = 99;
      SetInputLine(line);
      fw::LayoutInputLine(c.kind);
      EXPECT_EQ(fw::bDispLocateX, font == 10 ? c.small : c.large);
    }
  }
}

// Plain text has its top row on bDispLocateY, so its base row is 7 rows lower; results go
// below the rows the line takes.
TEST_F(PlacementTest, TheInputLineStartsOnItsRowAndReportsItsHeight) {
  struct Case {
    TokenBytes line;
    int locate_y;
    int top;  // the line's top row on the page
    int height;
  };
  const Case cases[] = {
      {{'1'}, 1, 1, 14},
      {{'1'}, 20, 20, 14},
      {{0xC8, 0x1D, 0x1A, '1', 0x1B, 0x1A, '2', 0x1B, 0x1E}, 5, 5, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locate_y);
    fw::bDispLocateY = static_cast<uint8_t>(c.locate_y);
    SetInputLine(c.line);
    fw::LayoutInputLine(fw::LayoutKindInput);
    EXPECT_EQ(fw::kLayoutBaseRow - fw::LayoutScrollY, c.top + c.height - (c.height > 14 ? 16 : 7));
    EXPECT_EQ(fw::ExpYsize, c.top + c.height);
    const Points lit = LitPoints(fw::DrawingPage());
    ASSERT_FALSE(lit.empty());
    for (const auto& [x, y] : lit) {
      EXPECT_GE(y, c.top);
      EXPECT_LT(y, c.top + c.height);
    }
  }
}

// 20 digits (220 pixels) as a result: 28 columns more than the page, so at most 32 pixels
// of scroll.
TEST_F(PlacementTest, AWideResultStartsAtTheLeftAndScrollsInStepsOfEight) {
  const TokenBytes digits(20, '3');
  struct Case {
    uint8_t scroll;
    int shift;
    bool left_arrow, right_arrow;
  };
  const Case cases[] = {{0, 0, false, true},
                        {1, 8, true, true},
                        {3, 24, true, true},
                        {4, 32, true, false},
                        {200, 32, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.scroll});
    fw::bDispLocateX = 40;
    EXPECT_EQ(fw::DrawResultLayout(LineOf(digits), c.scroll), fw::ResultLayout::Wider);
    EXPECT_EQ(fw::LayoutScrollX, fw::kLayoutFirstColumn + c.shift);
    EXPECT_EQ(fw::bYArrowLeft != 0, c.left_arrow);
    EXPECT_EQ(fw::bYArrowRight != 0, c.right_arrow);
    EXPECT_EQ(fw::bDispLocateX, 40);
  }
  EXPECT_EQ(fw::DrawResultLayout(LineOf({'3'}), 5), fw::ResultLayout::Fits);
}

// The engineering mark takes a cell at the right (10 columns in the large font, as for the
// linear results): the result moves left by 10 and the mark is drawn from column 181; the
// rows above the result are left alone.
TEST_F(PlacementTest, TheEngineeringMarkTakesTheLastCellOfAResult) {
  const TokenBytes line = {'1', 0xA6, 0xC8, 0x1D, 0x1A, '1', 0x1B, 0x1A, '3', 0x1B, 0x1E};
  fw::PlotPixel(5, 2, 3);
  ASSERT_EQ(fw::DrawResultLayout(LineOf(line), 0), fw::ResultLayout::Fits);
  Points plain = LitPoints(fw::DrawingPage());
  EXPECT_EQ(plain.erase({5, 2}), 1u);
  // The line's bottom is on row 63 and its last column 191 (the fraction's bar ends there).
  EXPECT_EQ(plain.rbegin()->first, 191);

  fw::ClearVram(fw::ClearBothPagesAndLcd);
  fw::IsENGFormat = 1;
  ASSERT_EQ(fw::DrawResultLayout(LineOf(line), 0), fw::ResultLayout::Fits);
  Points moved;
  Points mark;
  for (const auto& [x, y] : LitPoints(fw::DrawingPage())) (x >= 181 ? mark : moved).insert({x + 10, y});
  Points expected;
  for (const auto& [x, y] : plain)
    if (x < 191) expected.insert({x, y});
  EXPECT_EQ(moved, expected);
  EXPECT_FALSE(mark.empty());
}

// In the result state 2 + 12/3 with the cursor in "12" is drawn partly grey; without an
// element at the cursor, and as a result (which has no cursor), it is all black.
TEST_F(PlacementTest, OnlyTheInputLinesCursorMakesAPartGrey) {
  const TokenBytes line = {'2', 0xA6, 0xC8, 0x1D, 0x1A, '1', '2', 0x1B, 0x1A, '3', 0x1B, 0x1E};
  fw::StateDisp = fw::DispSolver;
  fw::StateDispSub = 2;
  const auto levels_drawn = [] {
    std::set<int> levels;
    for (const auto& [x, y] : LitPoints(fw::DrawingPage()))
      levels.insert(dorvelle::test::PixelLevel(fw::DrawingPage(), x, y));
    return levels;
  };
  struct Case {
    std::string name;
    bool result;
    int cursor;
    std::set<int> levels;
  };
  const Case cases[] = {
      {"input line, cursor in the numerator", false, 6, {2, 3}},
      {"input line, cursor past the end", false, 200, {3}},
      {"input line, cursor inside a template's header", false, 3, {3}},
      {"result", true, 6, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fw::ClearVram(fw::ClearBothPagesAndLcd);
    fw::bCursolPos = static_cast<uint8_t>(c.cursor);
    if (c.result) {
      fw::DrawResultLayout(LineOf(line), 0);
    } else {
      SetInputLine(line);
      fw::LayoutInputLine(fw::LayoutKindInput);
    }
    EXPECT_EQ(levels_drawn(), c.levels);
  }
}

}  // namespace
