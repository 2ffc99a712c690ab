// Whole token lines through the calculation entry against the independent outcomes of
// tests/oracle/eval_expressions.py (fractions, and mpmath at 60 digits).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "tests/firmware/eval/scan/scan_line.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

// Turns the hex field into token bytes, two digits per byte ("31A6" gives {0x31, 0xA6}); "-"
// stands for an empty line, and a trailing odd digit is dropped.
std::vector<uint8_t> TokenBytes(const std::string& hex) {
  std::vector<uint8_t> bytes;
  if (hex == "-") return bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// Copies one BCD number out of the 28-byte result record; the tests read the real part at offset 0
// and the second number at offset 14.
BcdNumber Part(const std::array<uint8_t, 28>& record, unsigned offset) {
  BcdNumber number{};
  std::copy_n(record.begin() + offset, fw::BcdBytes, number.begin());
  return number;
}

BcdNumber SecondValue(const std::string& text) {
  // A prefix test: texts beginning "special:" go through Num, all others through ExactValue.
  return text.rfind("special:", 0) == 0 ? Num(text) : ExactValue(text);
}

// Gives 1 for n <= 0; __int128 holds powers up to 10^38.
__int128 Power10(int n) {
  __int128 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// The value as a whole number of units 10^(unit - 2): a little finer than the tolerance,
// so that what is cut off cannot matter. Nothing when it would not fit.
std::optional<__int128> InFineUnits(const ExactDecimal& d, int unit) {
  const int fine = unit - 2;
  __int128 m = d.mantissa;
  if (m == 0) return 0;
  if (d.exponent < fine) {
    // Truncates toward zero; for example, unit -10 gives fine -12, so mantissa 123456 at exponent
    // -15 becomes 123.
    m = fine - d.exponent > 37 ? 0 : m / Power10(fine - d.exponent);
  } else {
    if (d.exponent - fine > 12) return std::nullopt;  // far larger than any value of the table
    m *= Power10(d.exponent - fine);
  }
  return d.negative ? -m : m;
}

::testing::AssertionResult WithinUnit(const BcdNumber& actual, const std::string& expected, int unit) {
  const auto a = InFineUnits(DecimalFromNumber(actual), unit);
  const auto e = InFineUnits(DecimalFromText(expected), unit);
  if (a && e) {
    const __int128 difference = *a > *e ? *a - *e : *e - *a;
    // 100 fine units make one tolerance unit, so with unit -10 this allows 1e-10. If either side
    // does not fit, the check fails.
    if (difference <= 100) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << BcdText(actual) << " where " << expected << " (within 1e" << unit << ") was expected";
}

class ExpressionOracleTest : public EvalTest {};

TEST_F(ExpressionOracleTest, LinesThroughTheCalculationEntry) {
  const auto rows = ReadOracleTable("eval_expressions.txt");
  // Guards against a table that was missing or cut short.
  ASSERT_GT(rows.size(), 4000u);
  for (const OracleRow& row : rows) {
    const auto& f = row.fields;
    ASSERT_EQ(f.size(), 14u) << row.line;
    // The mode and display-state fields are hex; the other settings are decimal.
    fw::MODE_Main = static_cast<uint8_t>(std::stoi(f[0], nullptr, 16));
    fw::SETUP_ANGLE = static_cast<uint8_t>(std::stoi(f[1]));
    fw::IsSetup2D = static_cast<uint8_t>(std::stoi(f[2]));
    fw::IsSetupSimpMAN = static_cast<uint8_t>(std::stoi(f[3]));
    fw::StateDisp = static_cast<uint8_t>(std::stoi(f[4], nullptr, 16));
    fw::IsVerify = static_cast<uint8_t>(std::stoi(f[5]));
    const ScanOutcome outcome = RunCalcEntry(TokenBytes(f[6]), row.line);
    const auto status = static_cast<uint8_t>(std::stoi(f[7], nullptr, 16));
    EXPECT_EQ(outcome.status, status) << row.line;
    EXPECT_EQ(outcome.offset, std::stoul(f[8])) << row.line;
    // The status and offset were already reported, and a record from another outcome has nothing
    // to compare.
    if (outcome.status != status) continue;
    const BcdNumber real = Part(outcome.record, 0);
    if (f[9] == "error") {
      // Brace initialisation zeroes every byte after the 0xF0+status mark.
      const BcdNumber mark{static_cast<uint8_t>(0xF0 + status)};
      EXPECT_EQ(real, mark) << row.line;
    } else if (f[9] == "exact") {
      const CalcPair expected = PairValue(f[10]);
      EXPECT_TRUE(SameNumber(real, expected.real)) << row.line;
      // The imaginary half is only checked in complex mode.
      if (fw::MODE_Main == fw::ModeComplex) {
        EXPECT_TRUE(SameNumber(Part(outcome.record, 14), expected.imaginary)) << row.line;
      }
    } else {
      EXPECT_TRUE(WithinUnit(real, f[10], std::stoi(f[12]))) << row.line;
    }
    // "-" in field 11 means the row has no second number.
    if (f[11] != "-") { EXPECT_TRUE(SameNumber(Part(outcome.record, 14), SecondValue(f[11]))) << row.line; }
  }
}

}  // namespace
