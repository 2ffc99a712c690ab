// The rows of the statistics result lists, in their labels' order, over data whose values
// are known by hand (nullptr: a root, not checked here).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/apps/stat_work.h"
#include "firmware/statcalc/stat_values.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "tests/firmware/statcalc/stat_machine_runner.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;

// Calls every routine in list order on a zeroed number, and each must return 0. Values are
// compared only where `expected` is not nullptr. The size check comes first so a mismatched table
// stops before any call.
template <std::size_t Rows>
void ExpectRows(const std::array<fw::StatValueRoutine, Rows>& list,
                const std::vector<const char*>& expected) {
  ASSERT_EQ(expected.size(), Rows);
  for (std::size_t i = 0; i < Rows; ++i) {
    fw::BcdNumber number{};
    EXPECT_EQ(list[i](number), 0) << "row " << i + 1;
    if (expected[i] != nullptr) {
      EXPECT_TRUE(SameNumber(number, Num(expected[i]))) << "row " << i + 1;
    }
  }
}

// `cells` is a flat, row-major list and `rows` is set independently. Both cache flags and
// IsStatBIOSok are cleared so every routine recomputes.
void SetList(uint8_t mode_sub, bool frequencies, const std::vector<const char*>& cells, uint8_t rows) {
  fw::MODE_Main = fw::ModeStatistics;
  fw::MODE_sub = mode_sub;
  fw::IsFrequency = frequencies ? 1 : 0;
  fw::xListLine = rows;
  for (std::size_t i = 0; i < cells.size(); ++i)
    PutNumber(static_cast<uint16_t>(fw::StatList.Address() + 14 * i), Num(cells[i]));
  fw::STAT_FLAG_X = 0;
  fw::STAT_FLAG_Y = 0;
  fw::IsStatBIOSok = 0;
}

TEST(StatResultListsTest, RowsFollowTheLabels) {
  MachineHarness machine;
  ASSERT_TRUE(RunOnFirmwareThread(machine, [] {
    SetList(1, false, {"1", "2", "3", "4"}, 4);
    ExpectRows(fw::StatResultList1,
               {"2.5", "10", "30", "1.25", nullptr, nullptr, nullptr, "4", "1", "1", "2.5", "3", "4"});
    // x 1, 2, 2, 4 and y 2, 5, 5, -3 by their frequencies.
    SetList(2, true, {"1", "2", "1", "2", "5", "2", "4", "-3", "1"}, 3);
    ExpectRows(fw::StatResultList2, {"2.25", "9",  "25",  "1.1875",  nullptr, nullptr, nullptr, "4",
                                     "2.25", "9",  "63",  "10.6875", nullptr, "14.25", nullptr, "10",
                                     "81",   "-6", "289", "1",       "4",     "-3",    "5"});
    fw::BcdNumber number{};
    // The count follows the frequencies, 1+2+1 = 4, not the three rows.
    EXPECT_EQ(fw::StatCountN(number), 0);
    EXPECT_TRUE(SameNumber(number, Num("4")));
    // An empty list makes both the count and Q1 return status 3 instead of 0.
    SetList(1, false, {}, 0);
    EXPECT_EQ(fw::StatCountN(number), 3) << "nothing to count";
    EXPECT_EQ(fw::StatQuartile1(number), 3);
  }));
}

}  // namespace
