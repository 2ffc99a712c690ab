// The regression of random lists of every type against the independent model of
// tests/oracle/regression.py: the types without logarithms digit for digit, the others
// within 1e-20·K of the model, K the condition number the generator gives each value, and
// shown alike on the regression screen where K is at most 10⁶.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "firmware/apps/stat_work.h"
#include "firmware/statcalc/stat_token_functions.h"
#include "firmware/statcalc/statistics/regression.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screens/menu_values.h"
#include "tests/firmware/statcalc/stat_machine_runner.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;

const std::map<std::string, void (*)()>& Entries() {
  static const std::map<std::string, void (*)()> entries = {
      {"a", fw::RegressionCoefA},        {"b", fw::RegressionCoefB},    {"c", fw::RegressionCoefC},
      {"r", fw::RegressionCorrelationR}, {"y", fw::RegEstimateY},       {"x", fw::RegEstimateX},
      {"x1", fw::RegEstimateXQuad1},     {"x2", fw::RegEstimateXQuad2},
  };
  return entries;
}

// L id mode_sub frequencies rows cells...
void Load(const OracleRow& row) {
  fw::MODE_Main = fw::ModeStatistics;
  fw::MODE_sub = static_cast<uint8_t>(std::stoi(row.fields[2]));
  fw::IsFrequency = row.fields[3] == "1" ? 1 : 0;
  const unsigned rows = static_cast<unsigned>(std::stoi(row.fields[4]));
  const unsigned cells = rows * (2u + fw::IsFrequency);
  fw::xListLine = static_cast<uint8_t>(rows);
  for (unsigned cell = 0; cell < cells; ++cell)
    PutNumber(static_cast<uint16_t>(fw::StatList.Address() + 14 * cell), Num(row.fields[5 + cell]));
  fw::STAT_FLAG_X = 0;
  fw::STAT_FLAG_Y = 0;
  fw::IsStatBIOSok = 0;
}

// The value as the regression screen shows it, 10 digits.
std::string Shown(const fw::BcdNumber& number) {
  std::array<char, 40> text{};
  fw::FormatMenuItemValue(text, number, 0, 12);
  return text.data();
}

bool TakesLogarithms(uint8_t mode_sub) {
  return mode_sub >= 4 && mode_sub <= 7;
}

TEST(RegressionOracleTest, EveryTypeMatchesTheModel) {
  const auto table = ReadOracleTable("regression.txt");
  ASSERT_GT(table.size(), 600u);
  MachineHarness machine;
  unsigned exact = 0, bounded = 0;
  ASSERT_TRUE(RunOnFirmwareThread(machine, [&] {
    unsigned asked = 0;
    for (const OracleRow& row : table) {
      if (row.fields[0] == "L") Load(row);
      if (row.fields[0] != "E") continue;
      const auto entry = Entries().find(row.fields[2]);
      ASSERT_NE(entry, Entries().end()) << row.line;
      PutNumber(NumberAddressA, Num(row.fields[3] == "-" ? "0" : row.fields[3]));
      emu::Regs.SetER(0, NumberAddressA);
      entry->second();
      const uint8_t kind = emu::Regs.R[0];
      const fw::BcdNumber got = NumberAt(NumberAddressA);
      const std::string& expected = row.fields[4];
      if (expected == "INVALID") {
        EXPECT_EQ(kind, 3) << row.line;
      } else if (!TakesLogarithms(fw::MODE_sub)) {
        EXPECT_TRUE(SameNumber(got, Num(expected))) << row.line;
        EXPECT_EQ(kind, 0) << row.line;
        ++exact;
      } else {
        const long double k = std::stold(row.fields[5]);
        const long double scale = row.fields[2] == "r" ? 1.0L : std::fabs(std::stold(expected));
        EXPECT_EQ(kind, 0) << row.line;
        EXPECT_LE(AbsoluteError(got, expected), 1e-20L * k * scale) << row.line;
        if (k <= 1e6L) {
          EXPECT_EQ(Shown(got), Shown(Num(expected))) << row.line;
        }
        ++bounded;
      }
      // The cache serves most asks; now and then the sums are walked afresh.
      if (++asked % 4 == 0) fw::IsStatBIOSok = 0;
    }
  }));
  EXPECT_GT(exact, 250u);
  EXPECT_GT(bounded, 200u);
}

}  // namespace
