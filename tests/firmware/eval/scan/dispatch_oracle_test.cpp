// Tokens through the dispatcher against the independent values of
// tests/oracle/eval_dispatch.py (fractions and mpmath at 50 digits).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "firmware/eval/scan/eval_stacks.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;
using fw::BcdNumber;

// Staging place for the left operand, real part first and imaginary part 14 bytes later, before
// PushNumber puts it on the number stack.
constexpr uint16_t kLeft = 0xC200;

// The rows write a mixed number's parts joined by "_".
std::string ValueText(std::string text) {
  // "1_2/3" becomes "1 2/3", the form that ExactValue and PairValue read.
  for (char& c : text)
    if (c == '_') c = ' ';
  return text;
}

CalcPair RowValue(const std::string& text) {
  return PairValue(ValueText(text));
}

// Counts the decimal digits of n: 0 gives 0 and 12345 gives 5. A negative n counts the same,
// because division truncates toward zero.
int DigitCount(__int128 n) {
  int digits = 0;
  for (; n != 0; n /= 10) ++digits;
  return digits;
}

// Whether a plain number agrees with the expected text to 20 significant digits: the
// difference is at most one unit in the expected value's 20th digit.
::testing::AssertionResult AgreesTo20Digits(const BcdNumber& actual, const std::string& expected_text) {
  const ExactDecimal e = DecimalFromText(expected_text);
  const ExactDecimal a = DecimalFromNumber(actual);
  if (e.mantissa == 0) {
    if (a.mantissa == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << BcdText(actual) << " where 0 was expected";
  }
  // Both mantissas are scaled to the smaller exponent. A shift of more than 12 places is reported
  // as far apart without computing the difference.
  const int common = std::min(a.exponent, e.exponent);
  const int a_shift = a.exponent - common, e_shift = e.exponent - common;
  if (a.mantissa != 0 && (a_shift > 12 || e_shift > 12))
    return ::testing::AssertionFailure() << BcdText(actual) << " is far from " << expected_text;
  __int128 av = a.mantissa, ev = e.mantissa;
  for (int i = 0; i < a_shift; ++i) av *= 10;
  for (int i = 0; i < e_shift; ++i) ev *= 10;
  if (a.negative) av = -av;
  if (e.negative) ev = -ev;
  // Power of ten of the expected value's leading digit; for example, 1.5 (mantissa 15, exponent
  // -1) gives 0.
  const int leading = DigitCount(e.mantissa) - 1 + e.exponent;
  __int128 unit = 1;
  // unit is 10^(leading - 19 - common) in the common scale. For 1.5 against a value with exponent
  // -22 that is 10^3, which is 1e-19, one unit in the 20th digit.
  for (int i = common; i < leading - 19; ++i) unit *= 10;
  const __int128 difference = av > ev ? av - ev : ev - av;
  if (difference <= unit) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << BcdText(actual) << " where " << expected_text << " was expected";
}

class DispatchOracleTest : public EvalTest {};

TEST_F(DispatchOracleTest, TokensOnFrameValues) {
  const auto rows = ReadOracleTable("eval_dispatch.txt");
  ASSERT_GT(rows.size(), 150u);
  for (const OracleRow& row : rows) {
    const auto& f = row.fields;
    ASSERT_GE(f.size(), 8u) << row.line;
    // Row fields: mode in hex, angle setting, token in hex, left operand or "-", current value,
    // status, "exact" or another word, the expected value, and an optional second exact value.
    fw::MODE_Main = static_cast<uint8_t>(std::stoi(f[0], nullptr, 16));
    fw::SETUP_ANGLE = static_cast<uint8_t>(std::stoi(f[1]));
    const auto token = static_cast<uint16_t>(std::stoi(f[2], nullptr, 16));
    // Clears 112 bytes of the frame, which is eight 14-byte numbers.
    std::memset(&emu::EmuRam[kFrame - emu::RamStart], 0, 112);
    uint8_t depth = 0;
    if (f[3] != "-") {
      const CalcPair left = RowValue(f[3]);
      PutNumber(kLeft, left.real);
      PutNumber(kLeft + 14, left.imaginary);
      // R11 is the number-stack depth. It starts at 0, and the depth left by the push is what
      // Dispatch is given.
      Regs.R[11] = 0;
      Regs.SetER(2, kLeft);
      fw::PushNumber();
      depth = Regs.R[11];
    }
    PutSlotPair(0, RowValue(f[4]));
    const uint8_t status = Dispatch(token, depth);
    ASSERT_EQ(status, std::stoi(f[5])) << row.line;
    // The operator consumes the pushed left operand, so the depth must end at 0.
    EXPECT_EQ(Regs.R[11], 0) << row.line;
    const bool complex = fw::MODE_Main == fw::ModeComplex;
    if (f[6] == "exact") {
      EXPECT_TRUE(SameNumber(Slot(0), ExactValue(ValueText(f[7])))) << row.line;
      if (f.size() > 8) { EXPECT_TRUE(SameNumber(Slot(1), ExactValue(ValueText(f[8])))) << row.line; }
    } else {
      const std::string& expected = f[7];
      // The expected text has the form "re,im". With no comma, find gives npos and substr keeps
      // the whole string; the imaginary part is checked only in complex mode.
      const std::size_t comma = expected.find(',');
      EXPECT_TRUE(AgreesTo20Digits(Slot(0), expected.substr(0, comma))) << row.line;
      if (complex) {
        EXPECT_TRUE(AgreesTo20Digits(SlotPair(0).imaginary, expected.substr(comma + 1))) << row.line;
      }
    }
  }
}

}  // namespace
