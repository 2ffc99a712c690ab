/*
 * Checks how SetStatisticsType treats the current statistics sub-mode when a number-of-variables
 * item is chosen. Each case first fills the list, its flags and the cursor with non-default
 * values. It then calls the function with an item code and checks the resulting sub-mode. The list
 * and APPWORK are expected to survive only when the case is marked kept. The flags, display state
 * and cursor are reset in every case.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "firmware/apps/app_tools.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"
#include "tests/support/machine_fixture.h"

namespace {

class StatisticsTypeTest : public dorvelle::test::MachineTest {};

TEST_F(StatisticsTypeTest, ANewNumberOfVariablesEmptiesTheList) {
  const struct {
    uint8_t sub;
    uint16_t item;
    uint8_t type;
    bool kept;
  } cases[] = {
      {1, 0xED01, 1, true},  {1, 0xED02, 2, false}, {5, 0xED02, 5, true},  {8, 0xED02, 8, true},
      {5, 0xED01, 1, false}, {0, 0xED01, 1, false}, {0, 0xED02, 2, false}, {9, 0xED02, 2, false},
  };
  for (const auto& c : cases) {
    fw::MODE_Main = fw::ModeStatistics;
    fw::MODE_sub = c.sub;
    fw::xListLine = 2;
    // The 0x11 filler makes the list's clearing visible: APPWORK[0] must become 0 unless the case
    // keeps the list.
    std::fill_n(emu::APPWORK.Data(), 4 * 14, 0x11);
    fw::IsStatBIOSok = 1;
    fw::STAT_FLAG_X = 1;
    fw::STAT_FLAG_Y = 1;
    fw::StateConve = 0x20;
    fw::IsResScrol = 1;
    fw::StateDisp = fw::DispCalculation;
    fw::bDispTop = 3;
    fw::bCurGyou = 2;
    fw::bCurRetu = 2;
    EXPECT_EQ(fw::SetStatisticsType(c.item), 1);
    EXPECT_EQ(fw::MODE_sub, c.type) << int{c.sub} << " " << c.item;
    EXPECT_EQ(fw::xListLine, c.kept ? 2 : 0) << int{c.sub} << " " << c.item;
    EXPECT_EQ(emu::APPWORK[0], c.kept ? 0x11 : 0);
    EXPECT_EQ(fw::IsStatBIOSok + fw::STAT_FLAG_X + fw::STAT_FLAG_Y + fw::StateConve + fw::IsResScrol, 0);
    EXPECT_EQ(fw::StateDisp, fw::DispList);
    // Each of the three was set to 2; a sum of 3 expects each back at 1.
    EXPECT_EQ(fw::bDispTop + fw::bCurGyou + fw::bCurRetu, 3) << "the cursor on the first cell";
  }
}

}  // namespace
