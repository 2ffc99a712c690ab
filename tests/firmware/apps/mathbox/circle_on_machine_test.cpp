// The circle as a person uses it: angles typed on the angle page, the unit-circle view with
// its arm, label and function rows, two angles switched, and the range error.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "firmware/apps/mathbox_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/modes.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::TypeKeys;

// Only the low two bits of each buffer entry count, giving grey levels 0 to 3.
int Level(const MachineHarness& machine, int x, int y) {
  return machine.Pixels()[static_cast<std::size_t>(y * emu::PixelStride + x)] & 3;
}

// Builds one text row per screen row with " .o#" for levels 0 to 3, so a failed comparison prints
// a readable picture.
std::string Region(const MachineHarness& machine, int x0, int y0, int w, int h) {
  std::string art;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) art += " .o#"[Level(machine, x, y)];
    art += "\n";
  }
  return art;
}

// A text drawn alone on a scratch first page, read back over the same region.
std::string Drawn(int x, int y, const std::string& text, uint8_t font, int w, int h) {
  // Both planes are saved as one block (plane1 first, then plane2), along with the three drawing
  // globals. They are restored after drawing, so the reference text leaves the machine's screen
  // and settings unchanged.
  const auto kept = dorvelle::test::PageBytes(fw::FirstPage());
  const uint8_t write = fw::IsWriteVRAM, old_font = fw::bFontSize, grey = fw::GradationType;
  fw::IsWriteVRAM = 1;
  fw::ClearVram(fw::ClearFirstPage);
  fw::bFontSize = font;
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

// An ASSERT inside this void helper only leaves the helper, so the calling test goes on after a
// failed open. "← OK" enters MathBox and "↓ ↓ ↓ OK" reaches angle page 23.
void OpenCircle(MachineHarness& machine) {
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  TypeKeys(machine, "← OK");
  ASSERT_EQ(machine.Variable("MODE_Main"), fw::ModeMathBox);
  TypeKeys(machine, "↓ ↓ ↓ OK");
  ASSERT_EQ(fw::now_page, 23);
}

TEST(CircleOnMachine, AnAngleIsShownWithItsArmLabelAndFunctions) {
  MachineHarness machine;
  OpenCircle(machine);
  // Moves to the first angle row, enters 30, confirms, then moves down and confirms again to reach
  // view page 27.
  TypeKeys(machine, "↓ 3 0 = ↓ =");
  ASSERT_EQ(fw::now_page, 27);
  const std::string theta1 = "\xC4" "1";
  EXPECT_EQ(Region(machine, 57, 9, 12, 9), Drawn(57, 9, theta1, fw::kFontSmall9, 12, 9)) << "label";
  // The arm of 30 degrees: from the centre up to the far corner of (34, 22) 23 x 14.
  EXPECT_EQ(Level(machine, 34, 35), 3);
  EXPECT_EQ(Level(machine, 56, 22), 3);
  // A point on the arm: from (34, 35), going 11 across on the 22 by 13 slope rises 6.5, which
  // gives (45, 29).
  EXPECT_EQ(Level(machine, 45, 29), 3);
  EXPECT_EQ(Region(machine, 78, 6, 30, 9), Drawn(78, 6, "sin" + theta1, fw::kFontSmall9, 30, 9));
  EXPECT_EQ(Region(machine, 77, 50, 33, 13), Drawn(77, 50, theta1 + ":", fw::kFontLarge, 33, 13));
  EXPECT_EQ(Region(machine, 110, 50, 22, 13), Drawn(110, 50, "30", fw::kFontLarge, 22, 13));
  // The position mark sits at column 190; it appears only when two angles are shown.
  EXPECT_EQ(Level(machine, 190, 10), 0) << "no position mark for one angle";
  // The whole screen is captured so that any redraw caused by ↓ would show up as a difference.
  const std::string one = Region(machine, 0, 1, 192, 63);
  TypeKeys(machine, "↓");
  EXPECT_EQ(Region(machine, 0, 1, 192, 63), one) << "one angle: ↓ does nothing";

  // A second angle of 90 degrees: ↓ shows it, its tangent fails.
  TypeKeys(machine, "BACK");
  ASSERT_EQ(fw::now_page, 23);
  // After BACK the cursor stands on row 0 of the angle page.
  EXPECT_EQ(fw::pageno, 0);
  // Two ↓ presses reach the second angle row, where 90 is entered.
  TypeKeys(machine, "↓ ↓ 9 0 = =");
  ASSERT_EQ(fw::now_page, 27);
  // The mark at level 2 beside y 10 shows the first angle; y 40 marks the second.
  EXPECT_EQ(Level(machine, 190, 10), 2) << "the mark beside the first half";
  EXPECT_EQ(Level(machine, 190, 40), 0);
  TypeKeys(machine, "↓");
  const std::string theta2 = "\xC4" "2";
  EXPECT_EQ(Level(machine, 190, 40), 2);
  EXPECT_EQ(Level(machine, 190, 10), 0);
  EXPECT_EQ(Region(machine, 0, 9, 12, 9), Drawn(0, 9, theta2, fw::kFontSmall9, 12, 9)) << "90 degrees: label left";
  // The tangent of 90 degrees appears as ERROR in the third row, at y 32.
  EXPECT_EQ(Region(machine, 114, 32, 40, 9), Drawn(114, 32, "ERROR", fw::kFontSmall9, 40, 9));
  // The vertical arm passes 25 pixels above the centre, inside the radius of 27.
  EXPECT_EQ(Level(machine, 34, 10), 3) << "the vertical arm";
  TypeKeys(machine, "PAGEDOWN");
  // PAGEDOWN on the second angle keeps the mark at y 40; PAGEUP brings back the first.
  EXPECT_EQ(Level(machine, 190, 40), 2) << "page down on the second only redraws";
  TypeKeys(machine, "PAGEUP");
  EXPECT_EQ(Level(machine, 190, 10), 2);
  TypeKeys(machine, "HOME");
  EXPECT_EQ(machine.Variable("StateMain"), 1u);
}

TEST(CircleOnMachine, OutOfRangeAnglesGoBackToTheFirstRow) {
  MachineHarness machine;
  OpenCircle(machine);
  // -10000 lies outside the ±9999.9 that the unit circle keeps.
  TypeKeys(machine, "↓ - 1 0 0 0 0 = ↓ =");
  EXPECT_EQ(machine.ReportText(), "RangeERROR");
  TypeKeys(machine, "AC");
  // AC after the error returns to the angle page with the cursor on row 0.
  EXPECT_EQ(fw::now_page, 23);
  EXPECT_EQ(fw::pageno, 0);
  TypeKeys(machine, "↓ DEL - 3 0 = ↓ =");
  ASSERT_EQ(fw::now_page, 27);
  // The label of -30, read as 330, stands below the centre on the right, at y 53.
  EXPECT_EQ(Region(machine, 57, 53, 12, 9), Drawn(57, 53, "\xC4" "1", fw::kFontSmall9, 12, 9)) << "-30 as 330";
  TypeKeys(machine, "HOME");
  EXPECT_EQ(machine.Variable("StateMain"), 1u);
}

TEST(CircleOnMachine, TheSemicircleShowsItsTopHalfAndKeepsToItsRange) {
  MachineHarness machine;
  OpenCircle(machine);
  TypeKeys(machine, "↓ 3 0 = ↑ ↑ OK ↓ OK");  // an angle, then the semicircle: the angles are cleared
  ASSERT_EQ(fw::now_page, 23);
  EXPECT_EQ(fw::circle_type, 1);
  // Choosing a type clears the angles, so the first byte of unit reads 0.
  EXPECT_EQ(fw::pageno, 1) << "a chosen type puts the cursor on the first angle";
  EXPECT_EQ(fw::unit[0], 0);
  // 181 lies past the semicircle's 0 to 180.
  TypeKeys(machine, "1 8 1 = ↓ =");
  EXPECT_EQ(machine.ReportText(), "RangeERROR");
  TypeKeys(machine, "AC ↓ DEL 1 2 0 = ↓ =");
  // The semicircle has its own view page, 28, in place of 27.
  ASSERT_EQ(fw::now_page, 28);
  EXPECT_EQ(Region(machine, 0, 9, 12, 9), Drawn(0, 9, "\xC4" "1", fw::kFontSmall9, 12, 9)) << "label left";
  // The circle's top is at 35 - 27 = 8.
  EXPECT_EQ(Level(machine, 34, 8), 3) << "the top of the circle";
  for (int x = 2; x < 71; ++x) EXPECT_EQ(Level(machine, x, 60), 0) << "no lower half at " << x;
  TypeKeys(machine, "BACK OK ↓ OK");  // the same type again keeps the angle
  EXPECT_EQ(fw::circle_type, 1);
  // The kept entry's first byte is the character '1' of 120.
  EXPECT_EQ(fw::unit[0], '1');
  TypeKeys(machine, "HOME");
  EXPECT_EQ(machine.Variable("StateMain"), 1u);
}

}  // namespace
