// Finding elements in a laid-out line: the point of an element, the element nearest a
// point, and which tokens make an edit need a full layout.
#include <gtest/gtest.h>

#include <string>

#include "firmware/system/input/natural_layout.h"
#include "tests/support/natural_line_fixture.h"

namespace {

using dorvelle::test::LineOf;
using dorvelle::test::TokenBytes;

using LocateTest = dorvelle::test::NaturalLineTest;

// 12 over 3 (W 26): numerator at x + 2 ("1" at 3, "2" at 4, its end at 5), denominator at
// x + 7 ("3" at 7, its end at 8).
const TokenBytes kTwelveOverThree = {0xC8, 0x1D, 0x1A, '1', '2', 0x1B, 0x1A, '3', 0x1B, 0x1E};

TEST_F(LocateTest, OverAFractionTheRowPicksNumeratorOrDenominator) {
  constexpr int x = fw::kLayoutFirstColumn;
  constexpr int numerator_row = fw::kLayoutBaseRow - 8;
  constexpr int denominator_row = fw::kLayoutBaseRow + 8;
  struct Case {
    int target_x;
    int target_y;
    int expected;
  };
  const Case cases[] = {
      {x + 2, numerator_row, 3},       {x + 15, numerator_row - 3, 4},   {x + 30, numerator_row, 5},
      {x + 7, denominator_row, 7},     {x + 30, denominator_row + 2, 8}, {x + 13, numerator_row + 7, 4},
      {x + 2, denominator_row - 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "point " << c.target_x - x << ", " << c.target_y - fw::kLayoutBaseRow);
    EXPECT_EQ(fw::LocateNearest(LineOf(kTwelveOverThree), 3, 8, c.target_x, c.target_y), c.expected);
  }
}

TEST_F(LocateTest, OnlyPositionsOfTheRangeAreAnswered) {
  // The numerator is nearer, but only the denominator is asked for.
  EXPECT_EQ(
      fw::LocateNearest(LineOf(kTwelveOverThree), 7, 8, fw::kLayoutFirstColumn + 2, fw::kLayoutBaseRow - 8),
      7);
  // Nothing laid out in the range: its first position.
  EXPECT_EQ(fw::LocateNearest(LineOf(kTwelveOverThree), 1, 2, fw::kLayoutFirstColumn, fw::kLayoutBaseRow), 1);
}

TEST_F(LocateTest, ElementPointsAreThoseOfTheLaidOutElements) {
  const fw::LayoutPoint fraction = fw::ElementPoint(LineOf(kTwelveOverThree), 0);
  ASSERT_TRUE(fraction.found);
  EXPECT_EQ(fraction.x, fw::kLayoutFirstColumn);
  EXPECT_EQ(fraction.y, fw::kLayoutBaseRow);
  const fw::LayoutPoint end = fw::ElementPoint(LineOf(kTwelveOverThree), 10);
  ASSERT_TRUE(end.found);
  EXPECT_EQ(end.x, fw::kLayoutFirstColumn + 26);
  // A structure byte inside the template's header is no element.
  EXPECT_FALSE(fw::ElementPoint(LineOf(kTwelveOverThree), 1).found);
}

TEST_F(LocateTest, StructureFunctionsAndUnitConversionsNeedAFullLayout) {
  struct Case {
    std::string name;
    TokenBytes line;
    bool full;
  };
  const Case cases[] = {
      {"digit", {'1'}, false},
      {"template in template form", {0x74, 0x1A, '1', 0x1B}, true},
      {"part close", {0x1B}, true},
      {"part separator", {0x1C}, true},
      {"opening bracket", {0x60}, true},
      {"closing bracket", {0xD0}, true},
      {"function", {0x77}, true},
      {"plus", {0xA6}, false},
      {"comma", {0x2C}, false},
      {"linear fraction mark", {0xC8, '1'}, false},
      {"linear mixed-fraction mark", {0x18, '1'}, false},
      {"linear root", {0x74, '1'}, true},
      {"unit conversion 0xFExx", {0xFE, 0x01}, true},
      {"unit conversion 0xFAxx", {0xFA, 0x01}, true},
      {"scientific constant", {0xFD, 0x30}, false},
      {"end of line", {}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(fw::NeedsFullLayout(LineOf(c.line), 0), c.full) << c.name;
}

}  // namespace
