// Where the natural display puts each template's parts, and how big it makes the box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/natural_layout.h"
#include "firmware/system/screen_states.h"
#include "tests/support/natural_line_fixture.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::LineOf;
using dorvelle::test::SetInputLine;
using dorvelle::test::TokenBytes;

using GeometryTest = dorvelle::test::NaturalLineTest;

// A part found at a byte offset of the line: its first element's column and base row,
// relative to the template's left column (191) and the line's base row (126).
struct PartPlace {
  int offset;
  int dx;
  int dy;
};

struct GeometryCase {
  std::string name;
  TokenBytes line;
  bool small_font;
  int width;
  int height;
  int descent;
  std::vector<PartPlace> parts;
};

// In the large font a text run is 11 pixels a cell, 14 rows with 7 below the base row; in
// the small font 6 pixels, 10 rows, 5 below.
const std::vector<GeometryCase>& Cases() {
  static const std::vector<GeometryCase> cases = {
      {"three digits over one: W = 33 + 4, bar rows split the parts",
       {0xC8, 0x1D, 0x1A, '1', '2', '3', 0x1B, 0x1A, '4', 0x1B, 0x1E},
       false,
       37,
       31,
       16,
       {{3, 2, -8}, {8, 13, 8}}},
      {"square root of one digit: 11 + 14 wide, 14 + 3 rows, radicand at x + 10",
       {0x74, 0x1A, '1', 0x1B},
       false,
       25,
       17,
       7,
       {{2, 10, 0}}},
      {"one over root two: W = 25 + 4",
       {0xC8, 0x1D, 0x1A, '1', 0x1B, 0x1A, 0x74, 0x1A, '2', 0x1B, 0x1B, 0x1E},
       false,
       29,
       34,
       19,
       {{3, 9, -8}, {6, 2, 11}, {8, 12, 11}}},
      {"absolute value: 12 pixels and 2 rows more, content at x + 6",
       {0x68, 0x1A, '1', 0x1B},
       false,
       23,
       16,
       8,
       {{2, 6, 0}}},
      {"power of e: the base glyph, the exponent small above the base's top",
       {0x72, 0x1A, '2', 0x1B},
       false,
       19,
       24,
       7,
       {{2, 12, -12}}},
      {"power of ten: the same with the ten glyph",
       {0x73, 0x1A, '2', 0x1B},
       false,
       19,
       24,
       7,
       {{2, 12, -12}}},
      {"nested powers 2^(3^4): the inner exponent rises above the small operand",
       {'2', 0xC9, 0x1A, '3', 0xC9, 0x1A, '4', 0x1B, 0x1B},
       false,
       27,
       32,
       7,
       {{1, 11, 0}, {3, 12, -12}, {6, 19, -20}}},
      {"index root: index small at x + 2, radicand at x + index width + 10",
       {0xCA, 0x1D, 0x1A, '3', 0x1B, 0x1A, '8', 0x1B, 0x1E},
       false,
       29,
       21,
       7,
       {{3, 2, -9}, {6, 16, 0}}},
      {"log with a base, large font: the subscript adds 7 rows below",
       {0x7D, 0x1A, '2', 0x1C, '8', 0x1B},
       false,
       72,
       21,
       14,
       {{2, 33, 9}, {4, 50, 0}}},
      {"log with a base, small font: the subscript adds 3 rows below",
       {0x7D, 0x1A, '2', 0x1C, '8', 0x1B},
       true,
       42,
       13,
       8,
       {{2, 18, 3}, {4, 30, 0}}},
      {"mixed fraction: whole part at x + 2, the fraction 2 pixels after it",
       {0x18, 0x1F, 0x1D, 0x1A, '2', 0x1B, 0x1A, '1', 0x1B, 0x1A, '3', 0x1B, 0x1E},
       false,
       30,
       31,
       16,
       {{4, 2, 0}, {7, 17, -8}, {10, 17, 8}}},
      {"sum: 14 rows and both bounds' heights more, two cells and 3 pixels wider",
       {0x50, 0x1A, '2', 0x1C, '1', 0x1C, '5', 0x1B},
       false,
       54,
       48,
       24,
       {{2, 32, 0}, {4, 12, 19}, {6, 6, -19}}},
      {"product: laid out as the sum",
       {0x53, 0x1A, '2', 0x1C, '1', 0x1C, '5', 0x1B},
       false,
       54,
       48,
       24,
       {{2, 32, 0}, {4, 12, 19}, {6, 6, -19}}},
      {"integral: 12 rows and both bounds' heights more",
       {0x51, 0x1A, '2', 0x1C, '1', 0x1C, '5', 0x1B},
       false,
       43,
       46,
       23,
       {{2, 10, 0}, {4, 1, 18}, {6, 1, -18}}},
      {"derivative: d/dx, the bracketed expression, the point small after x=",
       {0x52, 0x1A, '2', 0x1C, '3', 0x1B},
       false,
       69,
       23,
       12,
       {{2, 26, 0}, {4, 63, 7}}},
      {"function around a fraction: name, brackets as high as the fraction",
       {0x77, 0xC8, 0x1D, 0x1A, '1', 0x1B, 0x1A, '2', 0x1B, 0x1E, 0xD0},
       false,
       70,
       31,
       16,
       {{1, 44, 0}, {4, 46, -8}, {7, 46, 8}}},
      {"an unmatched closing bracket is a plain character", {'1', 0xD0}, false, 22, 14, 7, {{1, 11, 0}}},
  };
  return cases;
}

TEST_F(GeometryTest, TemplatesGetTheirBoxesAndPlaceTheirParts) {
  for (const GeometryCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    fw::SETUP_MultiLineFontSize = c.small_font ? 10 : 14;
    const fw::LayoutMeasure measure = fw::MeasureLayoutText(LineOf(c.line), c.small_font);
    EXPECT_TRUE(measure.fits);
    EXPECT_EQ(measure.width, c.width);
    EXPECT_EQ(measure.height, c.height);
    EXPECT_EQ(measure.descent, c.descent);
    if (c.small_font) continue;  // the element points are those of the large font
    for (const PartPlace& part : c.parts) {
      SCOPED_TRACE("part at offset " + std::to_string(part.offset));
      const fw::LayoutPoint point = fw::ElementPoint(LineOf(c.line), part.offset);
      ASSERT_TRUE(point.found);
      EXPECT_EQ(point.x - fw::kLayoutFirstColumn, part.dx);
      EXPECT_EQ(point.y - fw::kLayoutBaseRow, part.dy);
    }
  }
}

TEST_F(GeometryTest, EverythingDrawnLiesInsideTheBox) {
  for (const GeometryCase& c : Cases()) {
    if (c.small_font) continue;
    SCOPED_TRACE(c.name);
    SetInputLine(c.line);
    fw::bCursolPos = 0;
    fw::LayoutInputLine(fw::LayoutKindInput);
    // The line's first column is 0 and its top row bDispLocateY.
    const int top = fw::bDispLocateY;
    const dorvelle::test::Points lit = dorvelle::test::LitPoints(fw::DrawingPage());
    EXPECT_FALSE(lit.empty());
    for (const auto& [x, y] : lit) {
      EXPECT_LT(x, c.width) << x << ", " << y;
      EXPECT_GE(y, top) << x << ", " << y;
      EXPECT_LT(y, top + c.height) << x << ", " << y;
    }
  }
}

TEST_F(GeometryTest, TheStatementSeparatorEndsTheLineOnlyWhileStatementsAreTyped) {
  const TokenBytes line = {'1', 0x23, '2'};
  struct Case {
    uint8_t state_input;
    int width;
  };
  const Case cases[] = {{fw::InputCleared, 33},
                        {fw::InputTyping, 33},
                        {fw::InputStatementsBit, 11},
                        {fw::InputStatementsBit | fw::InputTyping, 11}};
  for (const Case& c : cases) {
    fw::StateInput = c.state_input;
    EXPECT_EQ(fw::MeasureLayoutText(LineOf(line), false).width, c.width) << int{c.state_input};
  }
}

TEST_F(GeometryTest, SmallFontPartsArePlacedBySmallCells) {
  // A fraction inside an exponent: its parts keep the small font.
  const TokenBytes line = {'2', 0xC9, 0x1A, 0xC8, 0x1D, 0x1A, '1', '2', 0x1B, 0x1A, '3', 0x1B, 0x1E, 0x1B};
  const fw::LayoutMeasure measure = fw::MeasureLayoutText(LineOf(line), false);
  // The exponent's fraction: W = 12 + 4, 10 + 10 + 3 rows.
  EXPECT_EQ(measure.width, 11 + 16 + 2);
  const fw::LayoutPoint numerator = fw::ElementPoint(LineOf(line), 6);
  const fw::LayoutPoint denominator = fw::ElementPoint(LineOf(line), 10);
  ASSERT_TRUE(numerator.found && denominator.found);
  EXPECT_EQ(numerator.x - fw::kLayoutFirstColumn, 11 + 1 + 2);
  EXPECT_EQ(denominator.x - fw::kLayoutFirstColumn, 11 + 1 + 5);
  // Numerator base 1 + 5 rows above the bar row, denominator base 1 + 5 below it.
  EXPECT_EQ(denominator.y - numerator.y, 12);
}

TEST_F(GeometryTest, NumeratorEndsAboveTheBarAndDenominatorStartsBelowIt) {
  const TokenBytes line = {0xC8, 0x1D, 0x1A, '1', '2', '3', 0x1B, 0x1A, '4', 0x1B, 0x1E};
  SetInputLine(line);
  fw::LayoutInputLine(fw::LayoutKindInput);
  // The line's top row, 15 rows above the base row, is shown at bDispLocateY; the bar lies
  // on the row above the base row.
  const int bar_row = fw::bDispLocateY + 14;
  const fw::PagePlanes page = fw::DrawingPage();
  for (int x = 0; x <= 37; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(dorvelle::test::PixelLevel(page, x, bar_row), x >= 1 && x <= 36 ? 3 : 0);
  }
  // Nothing of either part on the rows next to the bar.
  for (int x = 0; x < 40; ++x) {
    EXPECT_EQ(dorvelle::test::PixelLevel(page, x, bar_row - 1), 0) << x;
    EXPECT_EQ(dorvelle::test::PixelLevel(page, x, bar_row + 1), 0) << x;
  }
}

}  // namespace
