// The number line as a person uses it: a line defined by keys, its view with pans, zooms and
// selection, the window settings from TOOLS, on the real firmware thread. Window values are
// those of tests/oracle/number_line.txt.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "firmware/apps/mathbox/number_line.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/modes.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_fixture.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::Num;
using dorvelle::test::SameNumber;
using dorvelle::test::TypeKeys;

// Copies exactly BcdBytes raw bytes out of the area with no conversion, so the area must start
// with a whole BCD number.
fw::BcdNumber Value(const emu::RamArea& area) {
  fw::BcdNumber number;
  std::memcpy(number.data(), area.Data(), fw::BcdBytes);
  return number;
}

// The window now in line_result_data, against "min max graduation".
::testing::AssertionResult Window(const char* min, const char* max, const char* scale) {
  const auto& v = fw::line_result_data;
  // Checks min, max and graduation in that order and stops at the first mismatch. It uses the
  // number type's != rather than SameNumber, so the stored value must equal what Num builds from
  // the text.
  for (auto [area, text] : {std::pair{v.min, min}, std::pair{v.max, max}, std::pair{v.scaleSize, scale}}) {
    if (Value(area) != Num(text))
      return ::testing::AssertionFailure() << "expected " << text << ", found " << dorvelle::test::BcdText(Value(area));
  }
  return ::testing::AssertionSuccess();
}

int Level(const MachineHarness& machine, int x, int y) {
  // Only the low two bits of a pixel are kept, a grey level from 0 to 3. The buffer is read row by
  // row with emu::PixelStride per row.
  return machine.Pixels()[static_cast<std::size_t>(y * emu::PixelStride + x)] & 3;
}

std::string Screen(const MachineHarness& machine) {
  std::string art;
  for (int y = 1; y < 64; ++y) {
    // Level 0 becomes a space and level 3 becomes '#'. Row 0 is skipped, so the art covers rows 1
    // to 63 over 192 columns.
    for (int x = 0; x < 192; ++x) art += " .o#"[Level(machine, x, y)];
    art += "\n";
  }
  return art;
}

void OpenNumberLine(MachineHarness& machine) {
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  // From the mode menu, "← OK" has to land in MathBox, and "↓ ↓ OK" then opens page 17, the list
  // of lines that the tests below return to.
  TypeKeys(machine, "← OK");
  ASSERT_EQ(machine.Variable("MODE_Main"), fw::ModeMathBox);
  TypeKeys(machine, "↓ ↓ OK");
  ASSERT_EQ(fw::now_page, 17);
}

TEST(NumberLineOnMachine, APointIsShownPannedZoomedAndSetByHand) {
  MachineHarness machine;
  OpenNumberLine(machine);
  TypeKeys(machine, "OK ↓ ↓ OK");  // line A, type x = a
  ASSERT_EQ(fw::now_page, 19);
  // Enters 5 for line A and confirms twice, which brings the list back on page 17.
  TypeKeys(machine, "5 = =");
  ASSERT_EQ(fw::now_page, 17);
  EXPECT_EQ(fw::pageno, 1) << "a confirmed line moves the cursor down";
  TypeKeys(machine, "↓ ↓ =");
  ASSERT_EQ(fw::now_page, 21);
  // The automatic window for the single point 5 has graduation 0.5 and eight graduations on each
  // side of the centre: 5 ± 8 × 0.5 gives 1 to 9.
  EXPECT_TRUE(Window("1", "9", "0.5"));
  SCOPED_TRACE(Screen(machine));
  EXPECT_EQ(Level(machine, 93, 23), 3) << "the point on the centre tick";
  EXPECT_EQ(Level(machine, 90, 23), 3);
  EXPECT_EQ(Level(machine, 93, 20), 3);
  EXPECT_EQ(Level(machine, 93, 32), 3) << "axis";
  EXPECT_EQ(Level(machine, 100, 47), 2) << "separator";

  const std::string automatic = Screen(machine);
  // A pan moves the window by one graduation, so 1 to 9 becomes 1.5 to 9.5. The opposite pan must
  // give back the same pixels.
  TypeKeys(machine, "→");
  EXPECT_TRUE(Window("1.5", "9.5", "0.5"));
  TypeKeys(machine, "←");
  EXPECT_EQ(Screen(machine), automatic);
  // Zooming in halves the graduation about the centre 5: 5 ± 8 × 0.25 gives 3 to 7. Two zooms out
  // double it twice, to 1, and 5 ± 8 gives -3 to 13.
  TypeKeys(machine, "+");
  EXPECT_TRUE(Window("3", "7", "0.25"));
  TypeKeys(machine, "- -");
  EXPECT_TRUE(Window("-3", "13", "1"));
  TypeKeys(machine, "↑ ↓");
  EXPECT_EQ(fw::now_page, 21);

  // The window by hand: graduation 2 about the centre 5.
  TypeKeys(machine, "TOOLS OK");
  EXPECT_EQ(fw::now_page, 22);
  EXPECT_EQ(machine.ReportText(), "1");
  EXPECT_EQ(machine.ReportMarker()[0], 0x22);
  // Graduation 2 with centre 5 gives 5 ± 16, that is -11 to 21.
  TypeKeys(machine, "2 = ↓ =");
  EXPECT_EQ(fw::now_page, 21);
  EXPECT_TRUE(Window("-11", "21", "2"));
  TypeKeys(machine, "TOOLS OK 7 = BACK");
  EXPECT_EQ(fw::now_page, 21);
  EXPECT_TRUE(SameNumber(Value(fw::line_result_data.scaleSize), Num("2"))) << "BACK puts the values back";
  EXPECT_TRUE(SameNumber(Value(fw::line_result_data.center), Num("5")));
  // The second TOOLS entry brings back the automatic window even after two pans.
  TypeKeys(machine, "→ → TOOLS ↓ OK");
  EXPECT_TRUE(Window("1", "9", "0.5")) << "the automatic view again";
  EXPECT_EQ(Screen(machine), automatic);

  // Refusals leave the view as it was.
  TypeKeys(machine, "TOOLS OK 1 *10^x - 1 0 = ↓ =");
  ASSERT_TRUE(Window("4.9999999992", "5.0000000008", "1e-10"));
  const std::string finest = Screen(machine);
  TypeKeys(machine, "+");
  EXPECT_TRUE(Window("4.9999999992", "5.0000000008", "1e-10"));
  EXPECT_EQ(Screen(machine), finest);
  // Centre 1e10 with graduation 1 is the highest centre allowed. A pan would need centre
  // 1.0000000001e10, which is refused, so nothing changes.
  TypeKeys(machine, "TOOLS OK 1 = 1 *10^x 1 0 = =");
  ASSERT_TRUE(Window("9999999992", "10000000008", "1"));
  const std::string highest = Screen(machine);
  TypeKeys(machine, "→");
  EXPECT_TRUE(Window("9999999992", "10000000008", "1"));
  EXPECT_EQ(Screen(machine), highest);

  TypeKeys(machine, "HOME");
  // After HOME, StateMain must read 1.
  EXPECT_EQ(machine.Variable("StateMain"), 1u) << "HOME leaves the mode";
}

TEST(NumberLineOnMachine, SelectionWrapsAndCancelledLinesStayAsTheyWere) {
  MachineHarness machine;
  OpenNumberLine(machine);
  // Only line B: 1 < x < 3.
  TypeKeys(machine, "↓ OK ↓ ↓ ↓ ↓ ↓ OK 1 = 3 = =");
  ASSERT_EQ(fw::now_page, 17);
  EXPECT_EQ(fw::NumberLineTypeOf(fw::line_b), 5);
  TypeKeys(machine, "↓ =");
  ASSERT_EQ(fw::now_page, 21);
  const std::string view = Screen(machine);
  EXPECT_EQ(Level(machine, 113, 23), 3) << "line B on the bottom row";
  // ↑ and ↓ move the selection between defined lines. With only B defined the selection comes back
  // to B, so the screen must not change.
  TypeKeys(machine, "↑");
  EXPECT_EQ(Screen(machine), view) << "B alone stays selected";
  TypeKeys(machine, "↓");
  EXPECT_EQ(Screen(machine), view);
  TypeKeys(machine, "BACK");
  ASSERT_EQ(fw::now_page, 17);
  EXPECT_EQ(fw::pageno, 0);

  // Edit B, then cancel its bounds: B as it was.
  TypeKeys(machine, "↓ OK OK BACK");
  EXPECT_EQ(fw::NumberLineTypeOf(fw::line_b), 5);
  EXPECT_EQ(fw::line_b[fw::LineDataAOffset], '1');
  // A new type for B, then cancel: B undefined.
  TypeKeys(machine, "OK ↓ OK OK BACK");
  ASSERT_EQ(fw::now_page, 17);
  // An undefined line has type 0xFFFF, the same two 0xFF bytes that the window test's SetUp
  // writes.
  EXPECT_EQ(fw::NumberLineTypeOf(fw::line_b), 0xFFFF);
  TypeKeys(machine, "HOME");
  EXPECT_EQ(machine.Variable("StateMain"), 1u);
}

}  // namespace
