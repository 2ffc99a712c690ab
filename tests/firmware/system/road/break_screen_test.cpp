// AC pressed during a long calculation: the error screen of the break says the
// calculation was interrupted, the host still reads the break's name, and OK goes back to
// the line.
#include <gtest/gtest.h>

#include <string>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/text/message_table.h"
#include "tests/firmware/system/road/road_machine.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::TypeKeys;

constexpr int kBreakTitle = 125;
constexpr int kCommaKey = 41;

TEST(BreakScreenTest, AnInterruptedCalculationIsTitledSo) {
  ASSERT_EQ(std::string(fw::MessageText(kBreakTitle)), "Calcul interrompu");

  MachineHarness machine;
  dorvelle::test::EnterCalculation(machine);
  TypeKeys(machine, "SETTINGS OK OK ↓ ↓ OK AC");  // linear input: the sum's arguments
  // Σ(x, 1, 999999999): the comma is the Ans key in linear input.
  TypeKeys(machine, "CATALOG OK ↓ ↓ OK x");
  for (const char* keys : {"1", "9 9 9 9 9 9 9 9 9 )"}) {
    machine.Press(kCommaKey);
    TypeKeys(machine, keys);
  }
  const std::vector<uint8_t> line = machine.InputLine();
  machine.PressWithKeyBehind("=", "AC");
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(machine.ReportText(), "ACBREAK");
  const emu::PixelBuffer shown = machine.Pixels();
  const std::string art = machine.ScreenArt(0, 16);

  TypeKeys(machine, "OK");
  EXPECT_EQ(machine.InputLine(), line) << "back on the line";
  EXPECT_EQ(machine.ReportMarker()[0], 0x33);

  // The title row against the title drawn alone in the large font.
  machine.Stop();
  fw::IsWriteVRAM = 1;
  fw::ClearVram(fw::ClearFirstPage);
  fw::bFontSize = 14;
  fw::GradationType = 3;
  fw::bWriteType = 0;
  fw::DrawString(0, 2, fw::MessageText(kBreakTitle));
  const fw::PagePlanes page = fw::FirstPage();
  int differing = 0;
  for (int y = 2; y < 16; ++y)  // below the indicator row
    for (int x = 0; x < 192; ++x) {
      const bool drawn = ((page.plane1[y * 24 + x / 8] >> (7 - x % 8)) & 1) != 0;
      differing += drawn != ((shown[y * emu::PixelStride + x] & 3) != 0);
    }
  EXPECT_EQ(differing, 0) << art;
}

}  // namespace
