// The mode menu and the step between applications on the running machine, from a fresh
// RAM image.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/firmware_main.h"
#include "tests/support/machine_harness.h"

namespace {

using dorvelle::test::MachineHarness;

// Columns x from..to of the screen art rows first..last, one character a pixel.
std::string Columns(const std::string& art, int first, int last, int from, int to) {
  std::string out;
  int row = 0;
  std::size_t start = 0;
  while (start <= art.size() && row <= last) {
    const std::size_t end = art.find('\n', start);
    const std::string line = art.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (row >= first) {
      for (int x = from; x <= to; ++x) out += x < static_cast<int>(line.size()) ? line[x] : ' ';
      out += '\n';
    }
    if (end == std::string::npos) break;
    start = end + 1;
    ++row;
  }
  return out;
}

std::string Repeated(const std::string& line, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += line + '\n';
  return out;
}

TEST(ModeLoopOnMachineTest, AFreshStartShowsTheModeMenuAndOkEntersTheCalculation) {
  MachineHarness machine;
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(machine.Variable("StateMain"), 1u);
  const std::string art = machine.ScreenArt();
  // The scroll bar: x 188-189 clear, x 190-191 grey 2 on rows 1-32 only.
  EXPECT_EQ(Columns(art, 1, 32, 188, 191), Repeated("  oo", 32));
  EXPECT_EQ(Columns(art, 33, 63, 190, 191), Repeated("  ", 31));
  // The calculation icon is selected: its cell has the black background.
  EXPECT_EQ(Columns(art, 1, 1, 1, 58), std::string(58, '#') + '\n');
  EXPECT_EQ(Columns(art, 1, 1, 65, 122), std::string(58, ' ') + '\n');

  machine.Press("OK");
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(machine.Variable("MODE_Main"), fw::ModeCalculation);
  EXPECT_EQ(machine.Variable("StateMain"), 0u);
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispCalculation);
  EXPECT_EQ(machine.Variable("IconNo"), 0u);
}

struct IconCase {
  int rights;  // presses of the right key from the first icon
  uint8_t mode;
  uint8_t sub_mode;
  uint8_t page;
  bool opens_type_list = false;  // the mode asks for its type first: OK takes the first one
};

// Each icon reached by the right key and confirmed: its mode code, the sub-mode its entry
// sets, and the stored cursor.
const IconCase IconCases[] = {
    {0, 0xC1, 0, 0}, {1, 0x03, 1, 0, true}, {2, 0x0C, 1, 0}, {3, 0x0D, 0, 0}, {4, 0x09, 0, 0},  {5, 0x88, 0, 0},
    {6, 0x45, 1, 1}, {7, 0xC4, 0, 1}, {8, 0x07, 0, 1}, {9, 0x4A, 1, 2}, {10, 0x4F, 0, 2},
};

TEST(ModeLoopOnMachineTest, EveryIconEntersItsModeAndOnlyTheConfirmStoresTheCursor) {
  for (const IconCase& c : IconCases) {
    SCOPED_TRACE(testing::Message() << "icon " << c.rights);
    MachineHarness machine;
    machine.Start();
    ASSERT_TRUE(machine.WaitUntilIdle());
    for (int i = 0; i < c.rights; ++i) machine.Press("→");
    ASSERT_TRUE(machine.WaitUntilIdle());
    EXPECT_EQ(machine.Variable("IconNo"), 0u);
    EXPECT_EQ(machine.Variable("IconMenuPage"), 0u);
    EXPECT_EQ(machine.Variable("StateMain"), 1u);
    machine.Press("OK");
    if (c.opens_type_list) machine.Press("OK");
    ASSERT_TRUE(machine.WaitUntilIdle());
    EXPECT_EQ(machine.Variable("MODE_Main"), c.mode);
    EXPECT_EQ(machine.Variable("MODE_sub"), c.sub_mode);
    EXPECT_EQ(machine.Variable("IconNo"), static_cast<uint32_t>(c.rights));
    EXPECT_EQ(machine.Variable("IconMenuPage"), c.page);
    EXPECT_EQ(emu::ModeTable[static_cast<std::size_t>(c.rights)], c.mode);
  }
}

TEST(ModeLoopOnMachineTest, HomeLeavesTheCalculationForTheMenuAtTheStoredIcon) {
  MachineHarness machine;
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  machine.Press("OK");
  machine.Press("HOME");
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(machine.Variable("StateMain"), 1u);
  machine.Press("↑");  // to icon 9, not stored
  machine.Press("↓");  // back to icon 0
  machine.Press("OK");
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(machine.Variable("MODE_Main"), fw::ModeCalculation);
  EXPECT_EQ(machine.Variable("StateMain"), 0u);
}

}  // namespace
