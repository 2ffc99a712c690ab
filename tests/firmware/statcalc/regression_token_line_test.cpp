// The regression's variables and estimates in token lines run by CalcEntry, as the input
// line runs them, on the firmware thread (the sums poll the break key).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/apps/stat_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "tests/firmware/eval/scan/scan_line.h"
#include "tests/firmware/statcalc/stat_machine_runner.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;

constexpr uint8_t Stat = 0xFD;  // first byte of a statistics-variable token
// The second bytes that follow Stat for the a, b, c and r tokens.
constexpr uint8_t CoefA = 0x10, CoefB = 0x11, CoefC = 0x12, CorrR = 0x13;
// The estimate tokens are single bytes written after their argument. "4ŷ" is the digit token 0x34
// followed by EstimateY.
constexpr uint8_t EstimateX = 0xB8, EstimateY = 0xB9, EstimateX1 = 0xBA, EstimateX2 = 0xBB;
constexpr uint8_t Plus = 0xA6;

struct LineCase {
  const char* name;
  std::vector<uint8_t> tokens;
  // The status that CalcEntry reports: 0 for a value, 3 for the math errors listed.
  uint8_t status;
  const char* value;  // nullptr after an error
};

struct DataLines {
  uint8_t mode_sub;
  std::vector<std::pair<const char*, const char*>> rows;
  std::vector<LineCase> lines;
};

// The data sets run in turn on one machine; each set writes its rows and clears the cache once.
TEST(RegressionTokenLineTest, VariablesAndEstimates) {
  const std::vector<DataLines> sets = {
      {2,
       {{"1", "3"}, {"2", "5"}, {"3", "7"}},
       {{"a", {Stat, CoefA}, 0, "2"},
        {"b", {Stat, CoefB}, 0, "1"},
        {"r", {Stat, CorrR}, 0, "1"},
        {"a + b", {Stat, CoefA, Plus, Stat, CoefB}, 0, "3"},
        {"4ŷ", {0x34, EstimateY}, 0, "9"},
        {"9x̂", {0x39, EstimateX}, 0, "4"}}},
      {3,
       {{"0", "1"}, {"1", "2"}, {"2", "5"}, {"3", "10"}},
       {{"c", {Stat, CoefC}, 0, "1"},
        {"5x̂1", {0x35, EstimateX1}, 0, "2"},
        {"5x̂2", {0x35, EstimateX2}, 0, "-2"},
        {"0x̂1: no real root", {0x30, EstimateX1}, 3, nullptr}}},
      {1, {}, {{"a in one-variable data", {Stat, CoefA}, 3, nullptr}, {"2ŷ", {0x32, EstimateY}, 3, nullptr}}},
  };
  MachineHarness machine;
  ASSERT_TRUE(RunOnFirmwareThread(machine, [&] {
    for (const DataLines& set : sets) {
      fw::MODE_Main = fw::ModeStatistics;
      fw::MODE_sub = set.mode_sub;
      fw::IsFrequency = 0;
      fw::xListLine = static_cast<uint8_t>(set.rows.size());
      unsigned cell = 0;
      for (const auto& [x, y] : set.rows) {
        PutNumber(static_cast<uint16_t>(fw::StatList.Address() + 14 * cell++), Num(x));
        PutNumber(static_cast<uint16_t>(fw::StatList.Address() + 14 * cell++), Num(y));
      }
      // The cache is cleared only per set, so later lines of a set may read sums stored by earlier
      // lines.
      fw::IsStatBIOSok = 0;
      for (const LineCase& c : set.lines) {
        const ScanOutcome outcome = RunCalcEntry(c.tokens, c.name);
        EXPECT_EQ(outcome.status, c.status) << c.name;
        if (c.value == nullptr) continue;
        fw::BcdNumber value{};
        // The line's value is the first BcdBytes bytes of the outcome record.
        std::copy_n(outcome.record.begin(), fw::BcdBytes, value.begin());
        EXPECT_TRUE(SameNumber(value, Num(c.value))) << c.name;
      }
    }
  }));
}

}  // namespace
