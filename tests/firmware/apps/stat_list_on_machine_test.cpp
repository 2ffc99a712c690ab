// The statistics data list: choosing the data type, typing values, the checks of the value
// entry, the list's menus and its limits, on the real firmware thread.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_fixture.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::Num;
using dorvelle::test::SameNumber;
using dorvelle::test::TypeKeys;

void EnterStatistics(MachineHarness& machine, const char* type_keys) {
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  TypeKeys(machine, "→ OK");
  ASSERT_EQ(machine.Variable("MODE_Main"), fw::ModeStatistics);
  TypeKeys(machine, type_keys);
  ASSERT_EQ(machine.Variable("StateDisp"), fw::DispList);
}

// Cell k (from 0) of row r as the list lays it out: columns by the data type.
fw::BcdNumber Cell(int k, int r) {
  const int columns = 1 + (fw::MODE_sub != 1 ? 1 : 0) + (fw::IsFrequency == 1 ? 1 : 0);
  fw::BcdNumber number;
  std::memcpy(number.data(), emu::APPWORK.Data() + ((r - 1) * columns + k) * fw::BcdBytes, fw::BcdBytes);
  return number;
}

// The cursor put on a row while the machine waits for a key, as the list's keys would.
void PutCursorOnRow(unsigned row) {
  fw::bDispTop = static_cast<uint8_t>(row > 3 ? row - 3 : 1);
  fw::bCurGyou = static_cast<uint8_t>(row - fw::bDispTop + 1);
  fw::bCurRetu = 1;
}

TEST(StatisticsListOnMachine, OneVariableValuesAndTheFrequencyCheck) {
  MachineHarness machine;
  EnterStatistics(machine, "OK");
  EXPECT_EQ(machine.Variable("MODE_sub"), 1u);
  ASSERT_EQ(machine.Variable("IsFrequency"), 1u) << "factory setting";
  TypeKeys(machine, "3 OK 1 OK 2 OK");
  ASSERT_EQ(machine.Variable("xListLine"), 3u);
  const char* xs[] = {"3", "1", "2"};
  for (int r = 1; r <= 3; ++r) {
    EXPECT_TRUE(SameNumber(Cell(0, r), Num(xs[r - 1]))) << r;
    EXPECT_TRUE(SameNumber(Cell(1, r), Num("1"))) << r;
  }
  // A negative frequency: math error at the last token; the error screen's AC goes back to
  // the line, its HOME abandons the entry.
  TypeKeys(machine, "PAGEUP → SHIFT - 4 OK");
  EXPECT_EQ(machine.Variable("StateInput"), fw::ErrorShown);
  EXPECT_EQ(machine.Variable("bCursolPos"), 1u) << "at the 4, the token before the stop";
  TypeKeys(machine, "AC");
  EXPECT_EQ(machine.Variable("StateInput"), fw::InputTyping);
  EXPECT_EQ(machine.InputLine(), (std::vector<uint8_t>{0xC0, 0x34}));
  TypeKeys(machine, "OK");
  EXPECT_EQ(machine.Variable("StateInput"), fw::ErrorShown);
  TypeKeys(machine, "HOME");
  EXPECT_TRUE(machine.InputLine().empty());
  EXPECT_TRUE(SameNumber(Cell(1, 1), Num("1"))) << "nothing stored";
}

TEST(StatisticsListOnMachine, TheListsMenusChangeTheDataType) {
  MachineHarness machine;
  EnterStatistics(machine, "OK");
  TypeKeys(machine, "5 OK");
  // BACK on the list opens the type list; its second item gives an empty two-variable list.
  TypeKeys(machine, "BACK ↓ OK");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispList);
  EXPECT_EQ(machine.Variable("MODE_sub"), 2u);
  EXPECT_EQ(machine.Variable("xListLine"), 0u);
  // A negative y is a value like any other.
  TypeKeys(machine, "5 OK ↑ → SHIFT - 6 OK");
  EXPECT_EQ(machine.Variable("StateInput"), fw::InputResultShown);
  EXPECT_TRUE(SameNumber(Cell(0, 1), Num("5")));
  EXPECT_TRUE(SameNumber(Cell(1, 1), Num("-6")));
  // A two-variable type for another keeps the data; the one-variable type clears them.
  fw::MODE_sub = 5;
  TypeKeys(machine, "BACK ↓ OK");
  EXPECT_EQ(machine.Variable("MODE_sub"), 5u);
  EXPECT_EQ(machine.Variable("xListLine"), 1u);
  TypeKeys(machine, "BACK OK");
  EXPECT_EQ(machine.Variable("MODE_sub"), 1u);
  EXPECT_EQ(machine.Variable("xListLine"), 0u);
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispList);
}

TEST(StatisticsListOnMachine, OKOnTheListOpensItsMenu) {
  MachineHarness machine;
  EnterStatistics(machine, "OK");
  TypeKeys(machine, "OK");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispCalculation) << "the list gave way to its menu";
  EXPECT_EQ(machine.Variable("StateMain"), 3u);
}

TEST(StatisticsListOnMachine, AFullListTakesNoMoreRowsAndDelPastTheEndChangesNoData) {
  const struct {
    const char* type_keys;
    unsigned capacity;  // rows of 160 cells
  } cases[] = {{"OK", 80}, {"↓ OK", 53}};
  for (const auto& c : cases) {
    MachineHarness machine;
    EnterStatistics(machine, c.type_keys);
    fw::xListLine = static_cast<uint8_t>(c.capacity - 1);
    PutCursorOnRow(c.capacity);
    TypeKeys(machine, "7 OK");
    EXPECT_EQ(machine.Variable("xListLine"), c.capacity);
    EXPECT_TRUE(SameNumber(Cell(0, static_cast<int>(c.capacity)), Num("7")));
    TypeKeys(machine, "↓ ↓ 8 OK");
    EXPECT_EQ(machine.Variable("xListLine"), c.capacity) << "no row past the cells";
    EXPECT_LE(machine.Variable("bDispTop") + machine.Variable("bCurGyou") - 1, c.capacity);
    // DEL on a row past the last changes nothing but the cached sums.
    fw::xListLine = 1;
    PutCursorOnRow(3);
    std::vector<uint8_t> before(emu::APPWORK.Data(), emu::APPWORK.Data() + 2240);
    fw::IsStatBIOSok = 1;
    fw::STAT_FLAG_X = 1;
    fw::STAT_FLAG_Y = 1;
    TypeKeys(machine, "DEL");
    EXPECT_EQ(std::vector<uint8_t>(emu::APPWORK.Data(), emu::APPWORK.Data() + 2240), before);
    EXPECT_EQ(machine.Variable("xListLine"), 1u);
    EXPECT_EQ(
        machine.Variable("IsStatBIOSok") + machine.Variable("STAT_FLAG_X") + machine.Variable("STAT_FLAG_Y"),
        0u);
  }
}

}  // namespace
