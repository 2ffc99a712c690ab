// The spreadsheet on the running machine from a fresh RAM image: the mode entered from the
// mode menu, the sheet screen and the cursor keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "tests/support/machine_harness.h"

namespace {

using dorvelle::test::MachineHarness;

// Row y of the screen art, columns from..to.
std::string Row(const std::string& art, int y, int from, int to) {
  std::size_t start = 0;
  for (int row = 0; row < y && start != std::string::npos; ++row) {
    start = art.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos) return std::string(static_cast<std::size_t>(to - from + 1), ' ');
  const std::size_t end = art.find('\n', start);
  std::string line = art.substr(start, end == std::string::npos ? std::string::npos : end - start);
  line.resize(192, ' ');
  return line.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from + 1));
}

void EnterTheSheet(MachineHarness& machine) {
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  for (int i = 0; i < 3; ++i) machine.Press("→");
  machine.Press("OK");
  ASSERT_TRUE(machine.WaitUntilIdle());
}

TEST(SheetOnMachineTest, TheModeMenuOpensTheSheet) {
  MachineHarness machine;
  EnterTheSheet(machine);
  EXPECT_EQ(machine.Variable("MODE_Main"), fw::ModeSpreadsheet);
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispSheet);
  EXPECT_EQ(machine.Variable("bDispTop"), 1u);
  EXPECT_EQ(machine.Variable("bCurGyou"), 1u);
  EXPECT_EQ(machine.Variable("bCurRetu"), 1u);
  EXPECT_EQ(machine.Variable("bDispTop2"), 1u);
  const std::string art = machine.ScreenArt();
  // The row-9 band, the horizontal lines and the cell lines of the layout.
  EXPECT_EQ(Row(art, 9, 0, 19), std::string(20, 'o'));
  EXPECT_EQ(Row(art, 19, 0, 19), std::string(20, '.'));
  EXPECT_EQ(Row(art, 19, 20, 191), std::string(172, 'o'));
  for (const int y : {22, 33, 47})
    for (const int x : {61, 103, 145, 187}) EXPECT_EQ(Row(art, y, x, x), "o") << x << "," << y;
  // A1 under the cursor: its header cell, its cell and its row number are black.
  EXPECT_EQ(Row(art, 1, 20, 38), std::string(19, '#'));
  EXPECT_EQ(Row(art, 10, 0, 60), std::string(61, '#'));
  EXPECT_EQ(Row(art, 20, 20, 60), std::string(41, ' '));
}

TEST(SheetOnMachineTest, CursorKeysMoveTheWindow) {
  MachineHarness machine;
  EnterTheSheet(machine);
  machine.Press("↑");  // A1 wraps to A45
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(machine.Variable("bDispTop"), 42u);
  EXPECT_EQ(machine.Variable("bCurGyou"), 4u);
  machine.Press("↓");  // and back to A1
  for (int i = 0; i < 4; ++i) machine.Press("→");
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(machine.Variable("bDispTop"), 1u);
  EXPECT_EQ(machine.Variable("bCurGyou"), 1u);
  EXPECT_EQ(machine.Variable("bDispTop2"), 2u);
  EXPECT_EQ(machine.Variable("bCurRetu"), 4u);
  machine.Press("→");  // E is the last column
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(machine.Variable("bCurRetu"), 4u);
  EXPECT_EQ(machine.Variable("IsRepeatKey"), fw::KeyRepeatOff);
  // From B on the header band ends at x 187.
  const std::string art = machine.ScreenArt();
  EXPECT_EQ(Row(art, 5, 189, 191), "   ");
  EXPECT_EQ(Row(art, 19, 188, 191), "    ");
}

}  // namespace
