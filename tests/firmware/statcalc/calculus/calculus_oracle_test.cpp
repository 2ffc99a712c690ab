// The integral, the derivative, the sum and Solve on the lines of tests/oracle/calculus.txt,
// whose values come from closed forms, mpmath and fractions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/firmware/statcalc/calculus/calculus_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;

// Each row is checked in one of two ways: it is typed into the calculation scan, or, when its
// first field is "solve", handed to Solve with a variable and a starting value. The status and the
// first number of the record are then judged by the row's form: "error", "exact", "near-or-11" or
// a tolerance.
class CalculusOracleTest : public CalculusTest {
 protected:
  // Checks one row; `group` picks the rows whose text starts with it.
  void RunRows(const std::string& group) {
    int checked = 0;
    // The twelve fields are the kind, the display state (hex), the angle setting, Solve's variable
    // (hex), Solve's starting value, the token bytes, the wanted status (hex), the form, the
    // expected value, the relative and absolute tolerances, and the text.
    for (const OracleRow& row : ReadOracleTable("calculus.txt")) {
      const auto& f = row.fields;
      ASSERT_EQ(f.size(), 12u) << row.line;
      const std::string& text = f[11];
      // For the "solve" group the first field decides the row. For any other group the text prefix
      // decides, and the next line drops solve rows even when their text would match.
      if (text.rfind(group, 0) != 0 && !(group == "solve" && f[0] == "solve")) continue;
      if (group != "solve" && f[0] == "solve") continue;
      ++checked;
      fw::StateDisp = static_cast<uint8_t>(std::stoi(f[1], nullptr, 16));
      fw::StateDispSub = 0;
      fw::SETUP_ANGLE = static_cast<uint8_t>(std::stoi(f[2]));
      const uint8_t want_status = static_cast<uint8_t>(std::stoi(f[6], nullptr, 16));
      const std::string& form = f[7];
      uint8_t status = 0;
      fw::BcdNumber value{};
      if (f[0] == "solve") {
        const SolveOutcome outcome =
            Solve(TokenBytes(f[5]), static_cast<uint8_t>(std::stoi(f[3], nullptr, 16)), Num(f[4]));
        status = outcome.status;
        value = First(outcome.record);
      } else {
        const ScanOutcome outcome = Calculate(TokenBytes(f[5]), text);
        status = outcome.status;
        value = First(outcome.record);
      }
      // Status 11 is also accepted on these rows, as long as the error value 0xFB leads the
      // record; a value within tolerance still goes through the checks below.
      if (form == "near-or-11" && status == 11) {
        EXPECT_EQ(value[0], 0xF0 + 11) << row.line;
        continue;
      }
      EXPECT_EQ(status, want_status) << row.line << " gave " << BcdText(value);
      if (status != want_status) continue;
      // The error value is 0xF0 plus the status's low nibble. For example, status 3 must leave
      // 0xF3 in the first byte.
      if (form == "error") {
        EXPECT_EQ(value[0], 0xF0 + (want_status & 0x0F)) << row.line;
      } else if (form == "exact") {
        EXPECT_TRUE(SameNumber(value, Num(f[8]))) << row.line;
      } else {
        const long double expected = std::fabs(Approximate(DecimalFromText(f[8])));
        // The bound mixes a relative and an absolute part. For example, a relative 1e-10 on an
        // expected 2 with an absolute 0 allows an error of 2e-10.
        const long double bound = std::stold(f[9]) * expected + std::stold(f[10]);
        EXPECT_LE(AbsoluteError(value, f[8]), bound) << row.line << " gave " << BcdText(value);
      }
    }
    // A prefix that selects no row would otherwise pass with nothing tested.
    EXPECT_GT(checked, 0) << group;
  }
};

TEST_F(CalculusOracleTest, IntegralsMeetTheirToleranceOrTimeOut) {
  RunRows("∫(");
}

TEST_F(CalculusOracleTest, DerivativesToTenDigitsAndTheirZerosAndErrors) {
  RunRows("d/d");
}

TEST_F(CalculusOracleTest, SumsOverWholeNumbers) {
  RunRows("Σ(");
}

TEST_F(CalculusOracleTest, SolveFindsTheRootsFindrootFinds) {
  RunRows("solve");
}

}  // namespace
