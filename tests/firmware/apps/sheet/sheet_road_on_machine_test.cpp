// The typed road on the sheet: "1 =" in A1, "=A1+1 =" in A2, the cells and words in RAM,
// the bottom line and its report; the tools list reached by TOOLS between entries.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "firmware/apps/sheet_work.h"
#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/system/screen_states.h"
#include "runtime/emu_memory.h"
#include "tests/support/machine_harness.h"

namespace {

using dorvelle::test::MachineHarness;

uint8_t Ram(uint16_t address) {
  return emu::EmuRam[address - emu::RamStart];
}

TEST(SheetRoadOnMachineTest, AValueAndAFormulaTypedIntoTheSheet) {
  MachineHarness machine;
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  for (int i = 0; i < 3; ++i) machine.Press("→");
  machine.Press("OK");
  machine.Press("1");
  machine.Press("=");
  for (const char* key : {"SHIFT", "(", "SHIFT", "4", "1", "+", "1", "="}) machine.Press(key);
  ASSERT_TRUE(machine.WaitUntilIdle());
  const std::vector<uint8_t> data(&emu::EmuRam[fw::SheetData - emu::RamStart],
                                  &emu::EmuRam[fw::SheetData + 34 - emu::RamStart]);
  std::vector<uint8_t> expected(34, 0);
  expected[0] = 0x01;   // 1
  expected[12] = 0x00;  // exponent 0 + 100 = 0x100
  expected[13] = 0x01;
  expected[14] = 0x02;  // 2
  expected[27] = 0x01;
  const uint8_t formula[] = {0xA5, 0x41, 0x31, 0xA6, 0x31, 0x00};
  std::copy(std::begin(formula), std::end(formula), expected.begin() + 28);
  EXPECT_EQ(data, expected);
  EXPECT_EQ(Ram(fw::SheetCellTable), 0);
  EXPECT_EQ(Ram(fw::SheetCellTable + 1), 0x80);
  EXPECT_EQ(Ram(fw::SheetCellTable + 2), 6);
  EXPECT_EQ(Ram(fw::SheetCellTable + 3), 0xD0);
  EXPECT_EQ(Ram(0xC5BE), 28);
  EXPECT_EQ(Ram(0xC5C0), 6);
  EXPECT_EQ(Ram(0xC5C2), 34);
  EXPECT_EQ(machine.Variable("bCurGyou"), 3u);  // A3
  machine.Press("↑");
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(machine.ReportText(), std::string("\xA5\x41\x31\xA6\x31"));
  EXPECT_EQ(machine.ReportMarker()[0], 0x33);
  machine.Press("↑");
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(machine.ReportText(), "1");
  EXPECT_EQ(machine.ReportMarker()[0], 0x22);
}

// With no line being typed, TOOLS opens the sheet's tools; "Tout supprimer" (its eighth
// item) empties the store.
TEST(SheetRoadOnMachineTest, TheToolsListClearsTheSheet) {
  MachineHarness machine;
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  for (int i = 0; i < 3; ++i) machine.Press("→");
  for (const char* key : {"OK", "1", "="}) machine.Press(key);
  ASSERT_TRUE(machine.WaitUntilIdle());
  ASSERT_EQ(Ram(0xC5C2), 14) << "one value stored";
  machine.Press("TOOLS");
  for (int i = 0; i < 7; ++i) machine.Press("↓");
  machine.Press("OK");
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(Ram(0xC5C2), 0);
  EXPECT_EQ(Ram(0xC5C3), 0);
  EXPECT_EQ(Ram(fw::SheetCellTable), 0);
  EXPECT_EQ(Ram(fw::SheetCellTable + 1), 0);
}

// The fill form's range row takes only a range: "1" is refused with the error screen, which
// AC closes back to the line.
TEST(SheetRoadOnMachineTest, TheFillFormRefusesALineThatIsNoRange) {
  MachineHarness machine;
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  for (int i = 0; i < 3; ++i) machine.Press("→");
  machine.Press("OK");
  machine.Press("TOOLS");
  machine.Press("OK");  // the first item, the key 0xFC43: fill with a formula
  ASSERT_TRUE(machine.WaitUntilIdle());
  ASSERT_EQ(Ram(fw::SheetFillKind.Address()), 1) << "the formula form";
  for (const char* key : {"↓", "1", "OK"}) machine.Press(key);
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(machine.Variable("StateInput"), fw::ErrorShown) << "the error screen waits";
  machine.Press("AC");
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(machine.Variable("StateInput"), fw::InputTyping) << "typing again";
  EXPECT_EQ(machine.InputLine(), std::vector<uint8_t>{0x31});
}

}  // namespace
