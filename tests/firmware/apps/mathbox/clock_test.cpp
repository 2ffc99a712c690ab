// The clock: the hour hand against tests/oracle/hour_hand.py, and the clock view by keys
// (hours, rows of angles in each unit, the hour text's place, re-entry at 12:00).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "firmware/apps/mathbox/circle.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/text_drawing.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::TypeKeys;

class HourHandTest : public dorvelle::test::BcdTest {};

TEST_F(HourHandTest, EachHourFollowsTheModel) {
  // Drawing goes straight to VRAM for the whole loop.
  fw::IsWriteVRAM = 1;
  fw::bWriteType = 0;
  int checked = 0;
  // Each oracle row gives the hour in field 1 and its lit points as "x,y;x,y..." in field 2.
  for (const auto& row : dorvelle::test::ReadOracleTable("hour_hand.txt")) {
    SCOPED_TRACE(row.fields[1]);
    dorvelle::test::Points expected;
    std::stringstream in(row.fields[2]);
    for (std::string point; std::getline(in, point, ';');) {
      const auto comma = point.find(',');
      expected.insert({std::stoi(point.substr(0, comma)), std::stoi(point.substr(comma + 1))});
    }
    // The page is cleared before each hour, so only this hour's hand is compared.
    fw::ClearVram(fw::ClearFirstPage);
    fw::GradationType = 1;
    fw::DrawHourHand(static_cast<uint8_t>(std::stoi(row.fields[1])));
    // Set equality catches both missing and extra pixels; the next line also requires full level
    // 3.
    EXPECT_EQ(dorvelle::test::LitPoints(fw::FirstPage()), expected);
    for (const auto& [x, y] : expected) EXPECT_EQ(dorvelle::test::PixelLevel(fw::FirstPage(), x, y), 3);
    ++checked;
  }
  // Counting rows makes a short or empty oracle table fail instead of passing vacuously.
  EXPECT_EQ(checked, 12);
  fw::ClearVram(fw::ClearFirstPage);
  // Hour 12 draws no pixels of its own.
  fw::DrawHourHand(12);
  EXPECT_EQ(dorvelle::test::LitPixels(fw::FirstPage()), 0);
}

// The screen is read once after each step; the scratch drawings below use the same pages.
int Level(const emu::PixelBuffer& shot, int x, int y) {
  return shot[static_cast<std::size_t>(y * emu::PixelStride + x)] & 3;
}

std::string Region(const emu::PixelBuffer& shot, int x0, int y0, int w, int h) {
  std::string art;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) art += " .o#"[Level(shot, x, y)];
    art += "\n";
  }
  return art;
}

// Same as the circle tests' reference drawing, but always in the large font.
std::string Drawn(int x, int y, const std::string& text, int w, int h) {
  const auto kept = dorvelle::test::PageBytes(fw::FirstPage());
  const uint8_t write = fw::IsWriteVRAM, old_font = fw::bFontSize, grey = fw::GradationType;
  fw::IsWriteVRAM = 1;
  fw::ClearVram(fw::ClearFirstPage);
  fw::bFontSize = fw::kFontLarge;
  fw::GradationType = 3;
  fw::DrawString(x, y, text);
  std::string art;
  for (int row = y; row < y + h; ++row) art += dorvelle::test::RowArt(fw::FirstPage(), row, x, x + w) + "\n";
  std::copy_n(kept.begin(), fw::kPlaneBytes, fw::FirstPage().plane1);
  std::copy_n(kept.begin() + fw::kPlaneBytes, fw::kPlaneBytes, fw::FirstPage().plane2);
  fw::IsWriteVRAM = write;
  fw::bFontSize = old_font;
  fw::GradationType = grey;
  return art;
}

// The two rows of angles: the upper one at y 18, the lower at y 34, from x 121.
void ExpectRows(const MachineHarness& machine, const std::string& upper, const std::string& lower) {
  // One snapshot serves both rows, so both are compared against the same screen state.
  const emu::PixelBuffer shot = machine.Pixels();
  EXPECT_EQ(Region(shot, 121, 18, 70, 13), Drawn(121, 18, upper, 70, 13)) << "upper " << upper;
  EXPECT_EQ(Region(shot, 121, 34, 70, 13), Drawn(121, 34, lower, 70, 13)) << "lower " << lower;
}

TEST(ClockOnMachine, TheHourMovesAndTheSmallerAngleStandsAbove) {
  MachineHarness machine;
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  TypeKeys(machine, "← OK");
  // OK on the circle opens its type list; "↓ ↓ OK" selects the clock, which lands on page 30 with
  // the cursor on row 1.
  TypeKeys(machine, "↓ ↓ ↓ OK OK ↓ ↓ OK");  // the circle, its type list, the clock
  ASSERT_EQ(fw::now_page, 30);
  EXPECT_EQ(fw::pageno, 1);
  TypeKeys(machine, "=");
  ASSERT_EQ(fw::now_page, 29);
  emu::PixelBuffer shot = machine.Pixels();
  // At 12:00 the hand points straight up through (35, 18).
  EXPECT_EQ(Level(shot, 35, 18), 3) << "the hand up";
  // The smaller angle goes in the upper row: 0 above 360 at 12:00.
  ExpectRows(machine, "0", "360");
  EXPECT_EQ(Region(shot, 88, 2, 22, 13), Drawn(88, 2, "12", 22, 13));
  EXPECT_EQ(Region(shot, 110, 2, 33, 13), Drawn(110, 2, ":00", 33, 13));
  TypeKeys(machine, "↑");
  shot = machine.Pixels();
  ExpectRows(machine, "30", "330");
  // A one-digit hour starts at x 99, one large digit (11 pixels) right of where "12" starts, so it
  // ends at x 110 where ":00" begins.
  EXPECT_EQ(Region(shot, 99, 2, 11, 13), Drawn(99, 2, "1", 11, 13));
  // From 1 o'clock, two ↓ presses step back through 12 to 11; the next two reach 9 and the three
  // after that reach 6.
  TypeKeys(machine, "↓ ↓");
  shot = machine.Pixels();
  ExpectRows(machine, "30", "330");
  EXPECT_EQ(Region(shot, 88, 2, 22, 13), Drawn(88, 2, "11", 22, 13));
  TypeKeys(machine, "↓ ↓");
  ExpectRows(machine, "90", "270");
  TypeKeys(machine, "↓ ↓ ↓");
  ExpectRows(machine, "180", "180");
  TypeKeys(machine, "BACK");
  EXPECT_EQ(fw::now_page, 30);
  EXPECT_EQ(fw::pageno, 0);
  // Reopening from the type page starts again at 12:00.
  TypeKeys(machine, "↓ =");
  ExpectRows(machine, "0", "360");  // again at 12:00
  TypeKeys(machine, "HOME");
  EXPECT_EQ(machine.Variable("StateMain"), 1u);
}

TEST(ClockOnMachine, GradsAndRadiansShowTheirAngles) {
  struct Case {
    uint8_t unit;
    uint8_t natural;
    std::string upper, lower;
  } cases[] = {
      {6, 1, "100", "300"},
      {5, 1, "\x80\x93" "2", "3\x80\x93" "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.unit});
    MachineHarness machine;
    machine.Start();
    ASSERT_TRUE(machine.WaitUntilIdle());
    TypeKeys(machine, "← OK ↓ ↓ ↓ OK OK ↓ ↓ OK");
    ASSERT_EQ(fw::now_page, 30);
    // The unit and display globals are set after page 30 opens and before "=" draws the view.
    fw::SETUP_ANGLE = c.unit;
    fw::IsSetup2D = c.natural;
    fw::IsSetupMathLineOUT = 0;
    // Three ↑ presses from 12:00 reach 3 o'clock, which is 100 grads above 300 grads in unit 6.
    TypeKeys(machine, "= ↑ ↑ ↑");
    ASSERT_EQ(fw::now_page, 29);
    ExpectRows(machine, c.upper, c.lower);
  }
}

}  // namespace
