// The circle's angles and arms: ranges by figure and unit, whole degrees, sectors at their
// boundaries, and each arm picture against the segment between its rectangle's corners.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "firmware/apps/mathbox/circle.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/system/admin_mcs.h"
#include "tests/support/bcd_fixture.h"

namespace {

using dorvelle::test::Num;

// The fixture adds nothing to BcdTest; each case below writes fw::circle_type and fw::SETUP_ANGLE
// itself before calling into the firmware.
class CircleAnglesTest : public dorvelle::test::BcdTest {};

TEST_F(CircleAnglesTest, EachFigureKeepsItsRange) {
  struct Case {
    uint16_t type;
    uint8_t unit;
    const char* angle;
    // Expected return of CheckCircleAngle: 0 accepts the angle, 1 refuses it. Type 0 keeps -9999.9
    // to 9999.9 in every unit, while type 1 keeps 0 to 180 degrees, 0 to pi in unit 5 and 0 to 200
    // in unit 6, so 181 passes in unit 6.
    uint8_t refused;
  } cases[] = {
      {0, 4, "9999.9", 0},   {0, 4, "-9999.9", 0}, {0, 4, "10000", 1},  {0, 4, "-10000", 1},
      {0, 5, "9999.9", 0},   {0, 6, "-10000", 1},  {7, 4, "10000", 1},  // an unknown type is the unit circle
      {1, 4, "0", 0},        {1, 4, "180", 0},     {1, 4, "-1", 1},     {1, 4, "181", 1},
      {1, 9, "180", 0},      {1, 9, "181", 1},  // an unknown unit is degrees
      {1, 5, "3.1415926535897932384626", 0},      {1, 5, "3.15", 1},   {1, 5, "-0.001", 1},
      {1, 6, "200", 0},      {1, 6, "200.1", 1},   {1, 6, "181", 0},
  };
  for (const auto& c : cases) {
    // int{} makes the uint8_t unit print as a number; streamed as it is, it would print as a
    // character.
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " unit " << int{c.unit} << " " << c.angle);
    // CheckCircleAngle reads both globals, so they must be set before each call.
    fw::circle_type = c.type;
    fw::SETUP_ANGLE = c.unit;
    EXPECT_EQ(fw::CheckCircleAngle(Num(c.angle)), c.refused);
  }
}

TEST_F(CircleAnglesTest, AnglesBecomeWholeDegreesInEachUnit) {
  struct Case {
    uint8_t unit;
    const char* angle;
    // Whole degrees in [0, 360): the value is truncated, not rounded (7.99 gives 7), and reduced
    // by full turns (725.5 gives 725 - 720 = 5, -30 gives 330). Grads scale by 0.9, so 100 gives
    // 90.
    uint32_t degrees;
  } cases[] = {
      {4, "30", 30},   {4, "-30", 330},  {4, "359.9", 359}, {4, "360", 0},   {4, "725.5", 5},
      {4, "7.99", 7},  {6, "100", 90},   {6, "-100", 270},  {6, "50", 45},   {9, "30", 30},
      {5, "1", 57},    // 57.29...
      {5, "-1", 302},  // 360 - 57.29...
      {5, "3.1415926535897932384626", 180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "unit " << int{c.unit} << " " << c.angle);
    fw::SETUP_ANGLE = c.unit;
    // The 999 start value makes a call that reports success but never writes the result fail the
    // comparison below.
    uint32_t degrees = 999;
    // An ASSERT here ends the whole test at the first failed conversion.
    ASSERT_EQ(fw::WholeDegreesOf(Num(c.angle), degrees), 0);
    EXPECT_EQ(degrees, c.degrees);
  }
}

TEST_F(CircleAnglesTest, SectorsChangeAtTheirBoundaries) {
  EXPECT_EQ(fw::AngleSector(0), 0);
  EXPECT_EQ(fw::AngleSector(7), 0);
  EXPECT_EQ(fw::AngleSector(353), 24);
  EXPECT_EQ(fw::AngleSector(360), 24);
  // Sector s covers 15s-7 to 15s+7 in whole degrees. For s = 1: 7 is still sector 0, 8 starts
  // sector 1, 22 ends it, and 23 is sector 2. Sectors 0 and 24 lie at either end of the full turn.
  for (int s = 1; s <= 23; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(fw::AngleSector(static_cast<uint32_t>(15 * s - 8)), s - 1);
    EXPECT_EQ(fw::AngleSector(static_cast<uint32_t>(15 * s - 7)), s);
    EXPECT_EQ(fw::AngleSector(static_cast<uint32_t>(15 * s + 7)), s);
    EXPECT_EQ(fw::AngleSector(static_cast<uint32_t>(15 * s + 8)), s + 1);
  }
}

// Every arm stays in its rectangle, reaches its four edges, and keeps near the segment
// between the corners its direction names (lower left to upper right below 90 degrees).
TEST_F(CircleAnglesTest, ArmsRunBetweenTheCornersOfTheirRectangles) {
  for (int s = 0; s <= 24; ++s) {
    for (bool shown : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "sector " << s << (shown ? " shown" : " other"));
      const fw::ArmPlace p = fw::ArmPlaceOf(s, shown);
      const uint8_t* bits = fw::ArmPicture(s, shown);
      // Bytes per picture row, rounded up; a width of 23 takes 3 bytes.
      const int row = (p.w + 7) / 8;
      // An arm's slope repeats every half turn, so sector 14 (210 degrees) is checked as 30
      // degrees, rising.
      const int degrees = (15 * s) % 180;
      EXPECT_EQ(p.replaces, degrees == 0 || degrees == 90);
      const bool rising = degrees < 90;
      // Screen y grows downward, so a rising arm runs from (0, h-1) to (w-1, 0), and any other arm
      // runs from (0, 0) to (w-1, h-1).
      const double x0 = 0, y0 = rising ? p.h - 1 : 0, x1 = p.w - 1, y1 = rising ? 0 : p.h - 1;
      const double length = std::hypot(x1 - x0, y1 - y0);
      bool left = false, right = false, top = false, bottom = false;
      int lit = 0;
      for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
          // Pixels are stored most significant bit first, so x = 10 reads byte 1, bit 5.
          if (!((bits[y * row + x / 8] >> (7 - x % 8)) & 1)) continue;
          ++lit;
          left = left || x == 0;
          right = right || x == p.w - 1;
          top = top || y == 0;
          bottom = bottom || y == p.h - 1;
          if (p.replaces) continue;
          // Perpendicular distance from the pixel to the corner-to-corner line: the cross
          // product's magnitude divided by the segment length.
          const double distance = std::abs((x1 - x0) * (y0 - y) - (x0 - x) * (y1 - y0)) / length;
          EXPECT_LE(distance, shown ? 2.0 : 1.5) << "pixel " << x << "," << y;
        }
      // Touching all four edges means the picture fills its rectangle exactly, no smaller.
      EXPECT_TRUE(left && right && top && bottom);
      if (p.replaces) { EXPECT_EQ(lit, p.w * p.h); }
      // Pixels past the width in the last byte of each row stay clear.
      for (int y = 0; y < p.h; ++y)
        for (int x = p.w; x < 8 * row; ++x) EXPECT_FALSE((bits[y * row + x / 8] >> (7 - x % 8)) & 1);
    }
  }
}

// The figure: the circle of radius 27 about (34, 35) on the screen, placed at (2, 1).
TEST_F(CircleAnglesTest, TheFigureIsACircleWithItsAxes) {
  // Each row of the figure is 9 bytes (72 pixels), so at() subtracts the placement (2, 1) to turn
  // screen coordinates into bitmap ones.
  const uint8_t* bits = fw::CircleFigure();
  const auto at = [&](int sx, int sy) {
    const int x = sx - 2, y = sy - 1;
    return ((bits[y * 9 + x / 8] >> (7 - x % 8)) & 1) != 0;
  };
  for (int sy = 1; sy < 64; ++sy)
    for (int sx = 2; sx < 71; ++sx) {
      // Unlit pixels and the two axes through the centre (row 35, column 34) are left out of the
      // radius check.
      if (!at(sx, sy) || sy == 35 || sx == 34) continue;
      const double r = std::hypot(sx - 34, sy - 35);
      if (sx >= 66 || sy <= 5) continue;  // the arrowheads
      EXPECT_NEAR(r, 27, 1.0) << sx << "," << sy;
    }
  // The circle meets each axis 27 pixels from the centre.
  EXPECT_TRUE(at(34 + 27, 35) && at(34 - 27, 35) && at(34, 35 - 27) && at(34, 35 + 27));
  EXPECT_TRUE(at(70, 35)) << "arrowhead tip at the right";
  EXPECT_TRUE(at(34, 1)) << "arrowhead tip at the top";
  // The horizontal axis is dotted, so its first pixel is lit and its neighbour is clear.
  EXPECT_TRUE(at(2, 35) && !at(3, 35)) << "dotted axis";
}

}  // namespace
