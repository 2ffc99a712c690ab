// The natural display's drawing in layout space: styled text, clipped lines and their
// interpolation, the radical, absolute-value and sum signs, text cut at the shown columns.
#include <gtest/gtest.h>

#include <string>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/styled_string.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/input/natural_layout.h"
#include "firmware/system/input/natural_layout_drawing.h"
#include "tests/support/natural_line_fixture.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::LitPoints;
using dorvelle::test::PageBytes;
using dorvelle::test::PixelLevel;
using dorvelle::test::Points;

// The draw pass with layout space equal to the page: no scroll, every column shown.
class LayoutDrawingTest : public dorvelle::test::NaturalLineTest {
 protected:
  void SetUp() override {
    NaturalLineTest::SetUp();
    fw::ResetLayoutState(fw::LayoutPassDraw);
    fw::LayoutScrollX = 0;
    fw::LayoutScrollY = 0;
    fw::bDispLocateX = 0;
  }
  static fw::PagePlanes Page() { return fw::DrawingPage(); }
};

TEST_F(LayoutDrawingTest, StyledTextIsDrawnInItsLevelAndLeavesBlack) {
  const int plain_width = fw::DrawString(10, 5, "12");
  const std::vector<uint8_t> black = PageBytes(Page());
  fw::ClearVram(fw::ClearBothPagesAndLcd);

  fw::GradationType = 1;
  EXPECT_EQ(fw::DrawStringStyled(10, 5, "12", 2), plain_width);
  EXPECT_EQ(fw::GradationType, 3);
  // The same pixels as the black text, each in level 2.
  const Points lit = LitPoints(Page());
  ASSERT_FALSE(lit.empty());
  for (const auto& [x, y] : lit) {
    EXPECT_EQ(PixelLevel(Page(), x, y), 2) << x << ", " << y;
    EXPECT_EQ(dorvelle::test::PixelLevel(black.data(), black.data() + fw::kPlaneBytes, fw::kPageRowBytes, x, y),
              3);
  }
}

TEST_F(LayoutDrawingTest, ClipInterpolateRoundsToNearest) {
  struct Case {
    int a0, b0, a1, b1, a;
    int expected;
  };
  const Case cases[] = {
      {0, 0, 10, 5, 3, 2},     // 1.5 rounds up
      {0, 0, 10, 5, 1, 1},     // 0.5 rounds up
      {0, 0, 10, 5, 2, 1},     // exact
      {0, 0, 10, 5, 10, 5},    // the far end
      {0, 0, 10, -5, 3, -1},   // -1.5 rounds up
      {0, 0, 10, -5, 4, -2},   // exact
      {10, 0, 0, 5, 7, 2},     // ends given right to left: 1.5
      {0, 0, 3, 1, 1, 0},      // 0.33
      {0, 0, 3, 2, 1, 1},      // 0.67
      {5, 7, 5, 20, 5, 7},     // no extent along a: the first end
      {-20, 30, 40, -30, 0, 10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fw::ClipInterpolate(c.a0, c.b0, c.a1, c.b1, c.a), c.expected)
        << c.a0 << "," << c.b0 << " - " << c.a1 << "," << c.b1 << " at " << c.a;
}

TEST_F(LayoutDrawingTest, LinesAreCutAtTheShownColumnsAndRows) {
  fw::bDispLocateX = 20;
  // From (0, 0) to (40, 20): cut at column 20, where its row is 10.
  fw::DrawLayoutLine(0, 0, 40, 20, 3);
  Points lit = LitPoints(Page());
  ASSERT_FALSE(lit.empty());
  EXPECT_EQ(*lit.begin(), std::make_pair(20, 10));
  EXPECT_EQ(*lit.rbegin(), std::make_pair(40, 20));

  // A line running down past row 63 from column 100: cut on row 63 at column 100 + 13.
  fw::ClearVram(fw::ClearBothPagesAndLcd);
  fw::DrawLayoutLine(100, 50, 120, 70, 3);
  lit = LitPoints(Page());
  ASSERT_FALSE(lit.empty());
  EXPECT_EQ(*lit.rbegin(), std::make_pair(113, 63));

  // Wholly left of the shown columns, wholly below the page, or outside the draw pass.
  fw::ClearVram(fw::ClearBothPagesAndLcd);
  fw::DrawLayoutLine(0, 0, 19, 30, 3);
  fw::DrawLayoutHLine(30, 60, 64, 3);
  fw::PlotLayoutPixel(19, 5, 3);
  fw::LayoutPass = fw::LayoutPassMeasure;
  fw::DrawLayoutVLine(50, 0, 20, 3);
  EXPECT_TRUE(LitPoints(Page()).empty());
}

TEST_F(LayoutDrawingTest, ScrollMovesLayoutSpaceOntoThePage) {
  fw::LayoutScrollX = 200;
  fw::LayoutScrollY = 100;
  fw::PlotLayoutPixel(210, 105, 3);
  fw::DrawLayoutHLine(300, 305, 130, 2);
  EXPECT_EQ(PixelLevel(Page(), 10, 5), 3);
  for (int x = 100; x <= 105; ++x) EXPECT_EQ(PixelLevel(Page(), x, 30), 2) << x;
  EXPECT_EQ(LitPoints(Page()).size(), 7u);
  EXPECT_EQ(fw::GradationType, 3);
}

// The element at x 10 with base row 40 and a box 30 wide, 20 rows high, 6 below the base
// row: the top row is 26, the bottom row 45.
TEST_F(LayoutDrawingTest, RadicalAndAbsoluteBarsFollowTheBox) {
  const fw::LayoutBox box{30, 20, 6};
  constexpr int x = 10;
  constexpr int top = 26;
  constexpr int bottom = 45;
  fw::DrawRootOrAbs(fw::RootOrAbs::Root, x, 40, box, 3);
  const Points root = LitPoints(Page());
  for (const auto& point : {std::make_pair(x + 3, bottom - 8), std::make_pair(x + 4, bottom - 10),
                            std::make_pair(x + 6, bottom - 2), std::make_pair(x + 6, bottom - 3),
                            std::make_pair(x + 8, top), std::make_pair(x + 30 - 3, top)})
    EXPECT_EQ(root.count(point), 1u) << point.first << ", " << point.second;
  // The overline ends 3 pixels before the box's right edge; nothing below its bottom - 2.
  EXPECT_EQ(root.count({x + 30 - 2, top}), 0u);
  for (const auto& [px, py] : root) {
    EXPECT_GE(px, x + 3);
    EXPECT_LE(py, bottom - 2);
    EXPECT_GE(py, top);
  }

  fw::ClearVram(fw::ClearBothPagesAndLcd);
  fw::DrawRootOrAbs(fw::RootOrAbs::Abs, x, 40, box, 3);
  Points bars;
  for (const int column : {x + 2, x + 3, x + 30 - 3, x + 30 - 2})
    for (int row = top; row <= bottom - 2; ++row) bars.insert({column, row});
  EXPECT_EQ(LitPoints(Page()), bars);
}

TEST_F(LayoutDrawingTest, TheSumSignSpansItsRowsSymmetrically) {
  constexpr int x = 20;
  constexpr int top = 10;
  constexpr int bottom = 40;
  fw::DrawSumSign(x, top, bottom, 3);
  const Points lit = LitPoints(Page());
  for (int column = x; column < x + fw::kSumSignWidth; ++column) {
    EXPECT_EQ(lit.count({column, top}), 1u) << column;
    EXPECT_EQ(lit.count({column, bottom}), 1u) << column;
  }
  EXPECT_EQ(lit.count({x + fw::kSumSignWidth / 2, (top + bottom) / 2}), 1u);
  for (const auto& [px, py] : lit) {
    EXPECT_GE(px, x);
    EXPECT_LT(px, x + fw::kSumSignWidth);
    EXPECT_GE(py, top);
    EXPECT_LE(py, bottom);
    // The lower half mirrors the upper one.
    EXPECT_EQ(lit.count({px, top + bottom - py}), 1u) << px << ", " << py;
  }
}

// "12" in the large font at layout column 0, base row 20 (top row 13): scrolled by 5
// columns, the "1" begins left of the page and is left out whole; the "2" is drawn where
// it falls.
TEST_F(LayoutDrawingTest, TextLeftOfTheShownColumnsIsSkippedACellAtATime) {
  fw::bFontSize = 14;
  fw::DrawString(6, 13, "2");
  const Points expected = LitPoints(Page());
  fw::ClearVram(fw::ClearBothPagesAndLcd);

  fw::LayoutScrollX = 5;
  EXPECT_EQ(fw::DrawLayoutText("12", 0, 20, 3), 22);
  EXPECT_EQ(LitPoints(Page()), expected);

  // With the margin at column 8 the "2" (from column 6) is skipped too.
  fw::ClearVram(fw::ClearBothPagesAndLcd);
  fw::bDispLocateX = 8;
  fw::DrawLayoutText("12", 0, 20, 3);
  EXPECT_TRUE(LitPoints(Page()).empty());
}

// "8" with its base row on row 1 (top row -6): its lower rows show as they would 20 rows
// further down (row 0, the indicators' row, is never drawn on).
TEST_F(LayoutDrawingTest, TextPartlyAboveThePageShowsItsLowerRows) {
  fw::bFontSize = 14;
  fw::DrawString(50, 14, "8");
  Points expected;
  for (const auto& [x, y] : LitPoints(Page()))
    if (y >= 21) expected.insert({x, y - 20});
  ASSERT_FALSE(expected.empty());
  fw::ClearVram(fw::ClearBothPagesAndLcd);
  fw::DrawLayoutText("8", 50, 1, 3);
  EXPECT_EQ(LitPoints(Page()), expected);

}

}  // namespace
