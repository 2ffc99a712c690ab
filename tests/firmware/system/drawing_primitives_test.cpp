// Pixels, styled pixels, lines and filled rectangles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "firmware/apps/graph/graph_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/line_drawing.h"
#include "firmware/system/display/pixel_drawing.h"
#include "runtime/ram_areas.h"
#include "tests/support/page_drawing_fixture.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::LitPixels;
using dorvelle::test::LitPoints;
using dorvelle::test::PixelLevel;
using dorvelle::test::Points;
using dorvelle::test::RowArt;

using DrawingTest = dorvelle::test::PageDrawingTest;

// PlotPixel writes the level outright in both planes. Levels 0, 4 and 255 all leave the pixel at
// 0, whatever it held before.
TEST_F(DrawingTest, PlotPixelSetsTheGreyLevelInBothPlanesWhateverTheWriteType) {
  fw::bWriteType = 3;  // would invert if it applied
  struct Case {
    uint8_t level;
    int before;
    int after;
  };
  const Case cases[] = {{1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {3, 3, 3},  {1, 3, 1},
                        {2, 1, 2}, {0, 3, 0}, {4, 3, 0}, {255, 2, 0}};
  for (const Case& c : cases) {
    // The before level is written first, so each case starts from a known pixel.
    fw::PlotPixel(77, 30, static_cast<uint8_t>(c.before));
    fw::PlotPixel(77, 30, c.level);
    EXPECT_EQ(PixelLevel(fw::FirstPage(), 77, 30), c.after) << int{c.level} << " over " << c.before;
    // Index 0 of RowArt(76..79) is x 76 and index 2 is x 78, the pixel's two neighbours, which
    // must stay blank.
    EXPECT_EQ(RowArt(fw::FirstPage(), 30, 76, 79)[0], ' ');
    EXPECT_EQ(RowArt(fw::FirstPage(), 30, 76, 79)[2], ' ');
  }
}

// Pixel x lives in byte y * 24 + x / 8, most significant bit first. So x 191 on row 63 is byte 63
// * 24 + 23, mask 0x01.
TEST_F(DrawingTest, PlotPixelStaysInsideTheDrawingRows) {
  fw::PlotPixel(191, 63, 3);
  EXPECT_EQ(emu::VRAM[63 * 24 + 23], 0x01) << "x 191 is bit 0 of byte 23";
  EXPECT_EQ(emu::VRAMUPPER[63 * 24 + 23], 0x01);
  // Cleared so the later pixel counts see only the attempts below.
  emu::VRAM[63 * 24 + 23] = 0;
  emu::VRAMUPPER[63 * 24 + 23] = 0;
  // Each point lies off the page or on row 0, so none is drawn.
  for (auto [x, y] : {std::pair{5, 0}, {5, 64}, {192, 10}, {-1, 10}, {5, -1}, {300, 300}})
    fw::PlotPixel(x, y, 3);
  // With IsWriteVRAM 0, drawing goes to the second page.
  fw::IsWriteVRAM = 0;
  fw::PlotPixel(5, 0, 3);  // row 0 is refused on the second page as well
  fw::PlotPixel(0, 1, 2);
  EXPECT_EQ(LitPixels(fw::FirstPage()), 0);
  EXPECT_EQ(LitPixels(fw::SecondPage()), 1);
  EXPECT_EQ(PixelLevel(fw::SecondPage(), 0, 1), 2);
}

// Style 0 and unknown styles draw the dot, and thick (1) draws a 2×2 block up and to the left,
// clipped at column 1 and row 1. Broken (2) draws the block only when the counter is a multiple of
// 4, and dotted (3) draws the dot only when it is even. The counter rises by one for each in-range
// call, and an out-of-range call leaves it as it was.
TEST_F(DrawingTest, StyledPixelsFollowTheLineStyleAndTheDotCounter) {
  struct Case {
    const char* what;
    uint8_t style;
    uint32_t counter;
    int x, y;
    Points drawn;
    uint32_t counter_after;
  };
  const std::vector<Case> cases = {
      {"thin", 0, 7, 10, 10, {{10, 10}}, 8},
      {"unknown style draws the dot", 9, 7, 10, 10, {{10, 10}}, 8},
      {"thick block up and left", 1, 1, 10, 10, {{10, 10}, {10, 9}, {9, 10}, {9, 9}}, 2},
      {"thick at column 1", 1, 0, 1, 10, {{1, 10}, {1, 9}}, 1},
      {"thick at row 1", 1, 0, 10, 1, {{10, 1}, {9, 1}}, 1},
      {"thick in the corner", 1, 0, 1, 1, {{1, 1}}, 1},
      {"broken on a multiple of 4", 2, 8, 10, 10, {{10, 10}, {10, 9}, {9, 10}, {9, 9}}, 9},
      {"broken between", 2, 6, 10, 10, {}, 7},
      {"dotted on even", 3, 4, 10, 10, {{10, 10}}, 5},
      {"dotted on odd", 3, 5, 10, 10, {}, 6},
      {"column 0 is outside", 0, 3, 0, 10, {}, 3},
      {"column 192 is outside", 0, 3, 192, 10, {}, 3},
      {"row 0 is outside", 1, 3, 10, 0, {}, 3},
      {"row 64 is outside", 1, 3, 10, 64, {}, 3},
  };
  for (const Case& c : cases) {
    fw::ClearVramPage();
    fw::graph_lineCount = c.counter;
    fw::PlotStyledPixel(c.x, c.y, c.style, 2);
    EXPECT_EQ(LitPoints(fw::FirstPage()), c.drawn) << c.what;
    EXPECT_EQ(fw::graph_lineCount, c.counter_after) << c.what;
    for (auto [x, y] : c.drawn) EXPECT_EQ(PixelLevel(fw::FirstPage(), x, y), 2) << c.what;
  }
}

TEST_F(DrawingTest, ALineAcrossTheScreenPlotsBothEndsAndEveryColumnBetween) {
  fw::DrawLine(3, 5, 188, 5);
  // Columns 3 to 188 inclusive make 186 pixels.
  EXPECT_EQ(LitPixels(fw::FirstPage()), 186);
  EXPECT_EQ(RowArt(fw::FirstPage(), 5, 0, 4), "   #");
  EXPECT_EQ(RowArt(fw::FirstPage(), 5, 187, 192), "##   ");
}

TEST_F(DrawingTest, LinePointsFollowTheErrorTerm) {
  // Worked by hand from the stepping rule: error 4, falling by 4 a step, rising by 8.
  fw::DrawLine(0, 1, 4, 3);
  // The minor axis steps when the error drops below zero: 4, 0, -4 to 4, 0, -4 to 4. So y rises at
  // x 2 and x 4.
  EXPECT_EQ(LitPoints(fw::FirstPage()), (Points{{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 3}}));
  fw::ClearVramPage();
  // From x 4 the error runs the same way, so y falls at x 2 and x 0.
  fw::DrawLine(4, 3, 0, 1);  // backwards: the minor axis moves at the same steps from the other end
  EXPECT_EQ(LitPoints(fw::FirstPage()), (Points{{4, 3}, {3, 3}, {2, 2}, {1, 2}, {0, 1}}));
}

// Every line has max(|dx|, |dy|) + 1 points, one per step of the longer axis (x on a tie),
// each within half a pixel of the true line, with both end points.
TEST_F(DrawingTest, LinesStepAlongTheLongerAxisAndStayOnTheTrueLine) {
  // The lines cover both axes in both directions, two diagonals (ties, so x-major), a vertical, a
  // single point, and two page-wide diagonals.
  const int lines[][4] = {{10, 10, 60, 20}, {10, 10, 20, 60}, {60, 20, 10, 10},   {20, 60, 10, 10},
                          {5, 5, 45, 45},   {45, 5, 5, 45},   {100, 30, 100, 50}, {7, 40, 7, 40},
                          {0, 63, 191, 1},  {191, 1, 0, 63}};
  for (const auto& l : lines) {
    fw::ClearVramPage();
    fw::DrawLine(l[0], l[1], l[2], l[3]);
    const int dx = l[2] - l[0];
    const int dy = l[3] - l[1];
    const bool y_major = std::abs(dx) < std::abs(dy);
    const int steps = std::max(std::abs(dx), std::abs(dy));
    const Points points = LitPoints(fw::FirstPage());
    EXPECT_EQ(static_cast<int>(points.size()), steps + 1)
        << l[0] << "," << l[1] << " " << l[2] << "," << l[3];
    EXPECT_TRUE(points.count({l[0], l[1]}) && points.count({l[2], l[3]}));
    std::set<int> majors;
    for (auto [x, y] : points) {
      majors.insert(y_major ? y : x);
      // A zero-length line has no direction to measure against, and dividing by its dx or dy would
      // divide by zero.
      if (steps == 0) continue;
      // Distance along the minor axis from the true line.
      const double off =
          y_major ? x - (l[0] + dx * double(y - l[1]) / dy) : y - (l[1] + dy * double(x - l[0]) / dx);
      EXPECT_LE(std::abs(off), 0.5 + 1e-9) << "point " << x << "," << y;
    }
    // One point for each major coordinate means no step is skipped or doubled.
    EXPECT_EQ(static_cast<int>(majors.size()), steps + 1) << "one point per step";
  }
}

// Level 1 shows as '.', and the line's points at x -5 to -1 are dropped while x 0 to 4 are drawn.
// Write type 3 then inverts x 0-2 back to blank. After DrawLineInGrey, GradationType reads 3, not
// the 2 it drew with. The second page accepts row 0, so 11 pixels appear there.
TEST_F(DrawingTest, LinesUseTheGreyLevelAndWriteTypeAndSkipPointsOffThePage) {
  fw::GradationType = 1;
  fw::DrawLine(-5, 10, 4, 10);  // the first five points lie left of the page
  EXPECT_EQ(RowArt(fw::FirstPage(), 10, 0, 6), "..... ");
  fw::bWriteType = 3;
  fw::DrawLine(0, 10, 2, 10);
  EXPECT_EQ(RowArt(fw::FirstPage(), 10, 0, 6), "   .. ");
  fw::bWriteType = 0;
  fw::DrawLineInGrey(0, 0, 0, 12, 2);
  EXPECT_EQ(fw::GradationType, 3);
  EXPECT_EQ(PixelLevel(fw::FirstPage(), 0, 0), 0) << "the indicator row of the first page";
  EXPECT_EQ(PixelLevel(fw::FirstPage(), 0, 12), 2);
  fw::IsWriteVRAM = 0;
  fw::DrawLine(0, 0, 10, 0);
  EXPECT_EQ(RowArt(fw::SecondPage(), 0, 0, 12), "########### ");
}

TEST_F(DrawingTest, FillRectFillsExactlyItsColumnsAndRows) {
  struct Case {
    int x, y, width, height;
    int first_column, last_column;  // -1: nothing drawn
  };
  // Any rectangle reaching past x 191 or row 63 draws nothing rather than being clipped. For
  // example, 185 + 8 = 193 and 60 + 5 = 65. So do zero sizes and negative origins. Rectangle
  // 190,5,2,1 ends exactly at column 191 and is drawn.
  const Case cases[] = {
      {3, 2, 10, 2, 3, 12},  {8, 2, 8, 3, 8, 15},    {0, 1, 192, 63, 0, 191}, {190, 5, 2, 1, 190, 191},
      {5, 6, 1, 1, 5, 5},    {185, 5, 8, 1, -1, -1},  // past x 192
      {0, 60, 8, 5, -1, -1},                          // past row 64
      {4, 4, 0, 3, -1, -1},  {4, 4, 3, 0, -1, -1},   {-1, 4, 3, 3, -1, -1},   {4, -1, 3, 3, -1, -1},
  };
  for (const Case& c : cases) {
    fw::ClearVramPage();
    fw::FillRect(c.x, c.y, c.width, c.height, 1);
    Points expected;
    if (c.first_column >= 0)
      for (int y = c.y; y < c.y + c.height; ++y)
        for (int x = c.first_column; x <= c.last_column; ++x) expected.insert({x, y});
    EXPECT_EQ(LitPoints(fw::FirstPage()), expected) << c.x << "," << c.y << " " << c.width << "x" << c.height;
  }
}

TEST_F(DrawingTest, FullWidthClearZeroesRowsWhateverWriteTypeAndGreyLevel) {
  // A full-width fill with value 0 blanks rows 10-14 under every write type and grey level, while
  // rows 9 and 15 stay full.
  for (uint8_t write_type : {0, 1, 2, 3, 4}) {
    for (uint8_t level : {0, 1, 3}) {
      std::fill_n(emu::VRAM.Data(), 1536, 0xFF);
      std::fill_n(emu::VRAMUPPER.Data(), 1536, 0xFF);
      fw::bWriteType = write_type;
      fw::GradationType = level;
      fw::FillRect(0, 10, 192, 5, 0);
      for (int y : {9, 10, 14, 15})
        EXPECT_EQ(RowArt(fw::FirstPage(), y), std::string(192, y >= 10 && y < 15 ? ' ' : '#'))
            << "row " << y << " type " << int{write_type} << " level " << int{level};
    }
  }
}

// Under write type 3 the bar's pixels become level 3, and pixels already at 3 on row 3, columns
// 20-49, turn to 0. Columns 188-191 and rows 0 and 16-19 are untouched.
TEST_F(DrawingTest, FillRectWithXorInvertsABar) {
  fw::FillRect(20, 3, 30, 1, 1);  // something already there inside the bar
  fw::bWriteType = 3;
  fw::FillRect(0, 1, 188, 15, 1);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 192; ++x) {
      const bool in_bar = y >= 1 && y <= 15 && x < 188;
      const bool was_set = y == 3 && x >= 20 && x < 50;
      EXPECT_EQ(PixelLevel(fw::FirstPage(), x, y), in_bar != was_set ? 3 : 0) << x << "," << y;
    }
  }
}

TEST_F(DrawingTest, FillRectWithZerosUnderReplaceClearsOnlyItsPixels) {
  std::fill_n(emu::VRAM.Data(), 1536, 0xFF);
  std::fill_n(emu::VRAMUPPER.Data(), 1536, 0xFF);
  // Only x 4-9 on row 2 are cleared, and row 1 above stays full.
  fw::FillRect(4, 2, 6, 1, 0);
  EXPECT_EQ(RowArt(fw::FirstPage(), 2, 0, 12), "####      ##");
  EXPECT_EQ(RowArt(fw::FirstPage(), 1, 0, 12), "############");
}

}  // namespace
