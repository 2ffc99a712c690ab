// The power operators through their entries: x^y and the x-th root (exact where the
// operands allow it) and z^y of a two-part base, against mpmath and exact fractions
// (tests/oracle/bcd_power_operators.py); R4-R15 and SP kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "firmware/number/bcd_power_entries.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

// The two operand addresses. For the complex power the imaginary part sits 14 bytes after the real
// part, so the 0x40 gap gives each operand room for both parts without overlap.
constexpr uint16_t kFirst = 0x9A00;
constexpr uint16_t kSecond = 0x9A40;

// Mixed numbers are written with an underscore, as in "2_1/4", which becomes "2 1/4" before
// ExactValue reads it.
BcdNumber Exact(std::string text) {
  std::replace(text.begin(), text.end(), '_', ' ');
  return ExactValue(text);
}

::testing::AssertionResult PartMatches(const BcdNumber& actual, const std::string& expected,
                                       const std::string& tolerance) {
  // A tolerance of "exact" needs the same number. Any other tolerance text is read as a decimal
  // bound on the absolute error.
  if (tolerance == "exact") return SameNumber(actual, Exact(expected));
  // A lead byte at or above BcdFlaggedLead marks a number that is not plain. Such a result fails
  // here, before any error is computed from it.
  if (actual[0] >= fw::BcdFlaggedLead)
    return ::testing::AssertionFailure() << BcdText(actual) << " is not plain";
  const long double error = AbsoluteError(actual, expected);
  if (error <= Approximate(DecimalFromText(tolerance))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << BcdText(actual) << " where " << expected << " was expected (error "
                                       << static_cast<double>(error) << ")";
}

// Each test starts in calculation mode with SimpMAN and 2D off. Only the cpow rows switch to
// complex mode, and only for their one call.
class PowerOperatorsTest : public BcdTest {
 protected:
  void SetUp() override {
    BcdTest::SetUp();
    fw::MODE_Main = fw::ModeCalculation;
    fw::IsSetupSimpMAN = 0;
    fw::IsSetup2D = 0;
  }
};

// Each row has seven fields: the operator, the operands (three for cpow: base real, base
// imaginary, exponent), the expected real part, the expected imaginary part or "-", and then the
// tolerance or "error".
TEST_F(PowerOperatorsTest, AgainstTheOracle) {
  const auto rows = ReadOracleTable("bcd_power_operators.txt");
  // A lower bound on the row count, so that a short or empty table cannot pass with only a few
  // checks.
  ASSERT_GT(rows.size(), 150u);
  for (const OracleRow& row : rows) {
    const auto& f = row.fields;
    ASSERT_EQ(f.size(), 7u) << row.line;
    uint8_t kind = 0;
    if (f[0] == "cpow") {
      fw::MODE_Main = fw::ModeComplex;
      PutNumber(kFirst, Exact(f[1]));
      PutNumber(kFirst + 14, Exact(f[2]));
      PutNumber(kSecond, Exact(f[3]));
      // The exponent's imaginary part is set to zero, so every cpow row raises its base to a real
      // power.
      PutNumber(kSecond + 14, Num("0"));
      kind = CallEntry(fw::BcdPowerGeneral, kFirst, kSecond);
      // Calculation mode is restored at once, so the next row's pow or root call does not run in
      // complex mode.
      fw::MODE_Main = fw::ModeCalculation;
    } else {
      PutNumber(kFirst, Exact(f[1]));
      PutNumber(kSecond, Exact(f[2]));
      kind = CallEntry(f[0] == "pow" ? fw::BcdPowerExact : fw::BcdXthRoot, kFirst, kSecond);
    }
    // An error row expects kind 3 and the invalid value in the real part.
    if (f[6] == "error") {
      EXPECT_EQ(kind, 3) << row.line;
      EXPECT_TRUE(SameNumber(NumberAt(kFirst), fw::BcdInvalidValue)) << row.line;
      continue;
    }
    EXPECT_EQ(kind, 0) << row.line;
    EXPECT_TRUE(PartMatches(NumberAt(kFirst), f[4], f[6])) << "real part: " << row.line;
    // "-" marks a row with no imaginary part to check.
    if (f[5] != "-") {
      EXPECT_TRUE(PartMatches(NumberAt(kFirst + 14), f[5], f[6])) << "imaginary part: " << row.line;
    }
  }
}

TEST_F(PowerOperatorsTest, ComplexExponentAndFlaggedOperands) {
  // An exponent with an imaginary part is refused.
  PutNumber(kFirst, Num("1"));
  PutNumber(kFirst + 14, Num("1"));
  PutNumber(kSecond, Num("0"));
  PutNumber(kSecond + 14, Num("1"));
  EXPECT_EQ(CallEntry(fw::BcdPowerGeneral, kFirst, kSecond), 3);
  EXPECT_TRUE(SameNumber(NumberAt(kFirst), fw::BcdInvalidValue));
  // After the refusal, the base's imaginary part reads 0.
  EXPECT_TRUE(SameNumber(NumberAt(kFirst + 14), Num("0")));
  // A special operand gives the invalid value; a marked base gives an unmarked result.
  PutNumber(kFirst, Num("special:F3"));
  PutNumber(kSecond, Num("2.5"));
  EXPECT_EQ(CallEntry(fw::BcdPowerExact, kFirst, kSecond), 3);
  PutNumber(kFirst, Marked("4"));
  PutNumber(kSecond, Num("0.5"));
  // 4^0.5 with a marked base gives a plain 2, with the mark gone.
  EXPECT_EQ(CallEntry(fw::BcdPowerExact, kFirst, kSecond), 0);
  EXPECT_TRUE(SameNumber(NumberAt(kFirst), Num("2")));
}

TEST_F(PowerOperatorsTest, PostfixOperators) {
  const std::pair<const char*, const char*> cubes[] = {{"2/3", "8/27"}, {"-3", "-27"}, {"1.5", "3.375"}};
  for (const auto& [x, cube] : cubes) {
    PutNumber(kFirst, Exact(x));
    EXPECT_EQ(CallEntry(fw::BcdPostfixCube, kFirst), 0) << x;
    EXPECT_TRUE(SameNumber(NumberAt(kFirst), Exact(cube))) << x;
  }
  // The reciprocal of 4/9 comes back as the mixed number 2 1/4, and that of 1/7 as the whole
  // number 7.
  const std::pair<const char*, const char*> reciprocals[] = {{"4/9", "2_1/4"}, {"-4", "-0.25"}, {"1/7", "7"}};
  for (const auto& [x, reciprocal] : reciprocals) {
    PutNumber(kFirst, Exact(x));
    EXPECT_EQ(CallEntry(fw::BcdPostfixReciprocal, kFirst), 0) << x;
    EXPECT_TRUE(SameNumber(NumberAt(kFirst), Exact(reciprocal))) << x;
  }
  PutNumber(kFirst, Num("0"));
  // The reciprocal of zero returns kind 3.
  EXPECT_EQ(CallEntry(fw::BcdPostfixReciprocal, kFirst), 3);
}

}  // namespace
