// NIST StRD linear-regression sets: Norris against its certified values in all 15 digits and
// against the exact least squares; NoInt1 and NoInt2 fitted with an intercept against
// their exact fits (tests/oracle/nist_regression/).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "firmware/apps/stat_work.h"
#include "firmware/statcalc/statistics/regression.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "tests/firmware/statcalc/stat_machine_runner.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;

// Loads an "L" row into the two-variable list: field 4 is the row count and fields 5 onward are
// the cells, x and y alternating, 14 bytes each.
void Load(const OracleRow& row) {
  fw::MODE_Main = fw::ModeStatistics;
  // All sets here are fitted as regression type 2, including NoInt1 and NoInt2, which are
  // therefore fitted with an intercept.
  fw::MODE_sub = 2;
  fw::IsFrequency = 0;
  const unsigned rows = static_cast<unsigned>(std::stoi(row.fields[4]));
  fw::xListLine = static_cast<uint8_t>(rows);
  for (unsigned cell = 0; cell < 2 * rows; ++cell)
    PutNumber(static_cast<uint16_t>(fw::StatList.Address() + 14 * cell), Num(row.fields[5 + cell]));
  fw::STAT_FLAG_X = 0;
  fw::STAT_FLAG_Y = 0;
  // Clearing this flag makes the next entry recompute the sums from the newly loaded list instead
  // of reusing those of the previous set.
  fw::IsStatBIOSok = 0;
}

// Runs one coefficient entry on slot A, expects it to report 0, and returns what it wrote. "r2"
// runs the r entry, and the caller squares the result.
fw::BcdNumber Value(const std::string& name) {
  static const std::map<std::string, void (*)()> entries = {{"a", fw::RegressionCoefA},
                                                            {"b", fw::RegressionCoefB},
                                                            {"r", fw::RegressionCorrelationR},
                                                            {"r2", fw::RegressionCorrelationR}};
  emu::Regs.SetER(0, NumberAddressA);
  entries.at(name)();
  EXPECT_EQ(emu::Regs.R[0], 0) << name;
  return NumberAt(NumberAddressA);
}

// One unit of the 15th significant digit of a certified value.
long double FifteenthDigit(const std::string& text) {
  // For "250.7" this gives 10^(2 − 14) = 1e-12. For "0.0345" it gives 10^(−2 − 14) = 1e-16.
  return std::pow(10.0L, std::floor(std::log10(std::fabs(std::stold(text)))) - 14);
}

TEST(RegressionNistTest, CertifiedValuesAndExactFits) {
  const auto table = ReadOracleTable("nist_regression/nist_regression.txt");
  ASSERT_GT(table.size(), 10u);
  MachineHarness machine;
  unsigned certified = 0, exact = 0;
  ASSERT_TRUE(RunOnFirmwareThread(machine, [&] {
    for (const OracleRow& row : table) {
      const std::string& set = row.fields[1];
      if (row.fields[0] == "L") Load(row);
      if (row.fields[0] == "C") {
        const std::string& name = row.fields[2];
        const fw::BcdNumber got = Value(name);
        // Non-Norris certified values must match digit for digit.
        if (set != "Norris") {
          EXPECT_TRUE(SameNumber(got, Num(row.fields[3]))) << row.line;
        } else if (name == "r2") {
          // r is squared in long double, so only the square is held to the 15-digit tolerance.
          const long double r = Approximate(DecimalFromNumber(got));
          EXPECT_LT(std::fabs(r * r - std::stold(row.fields[3])), 0.6L * FifteenthDigit(row.fields[3]))
              << row.line;
        } else {
          EXPECT_LT(AbsoluteError(got, row.fields[3]), 0.6L * FifteenthDigit(row.fields[3])) << row.line;
        }
        ++certified;
      }
      if (row.fields[0] == "X") {
        // Norris's sums keep 17 digits through the cancellations; the short sets 21.
        const long double digits = set == "Norris" ? 1e-17L : 1e-21L;
        const long double size = std::fabs(std::stold(row.fields[3]));
        const fw::BcdNumber got = Value(row.fields[2]);
        EXPECT_LE(AbsoluteError(got, row.fields[3]), digits * size) << row.line << " got " << BcdText(got);
        ++exact;
      }
    }
  }));
  // These totals tie the test to the table's contents, so rows the filters drop cannot pass
  // unnoticed.
  EXPECT_EQ(certified, 6u);
  EXPECT_EQ(exact, 9u);
}

}  // namespace
