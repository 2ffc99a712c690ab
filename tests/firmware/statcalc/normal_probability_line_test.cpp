// P(, Q( and R( in token lines run by CalcEntry over statistics data, as the input line runs
// them; and on the argument forms the evaluator may hand them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/statcalc/stat_token_functions.h"
#include "tests/firmware/eval/scan/scan_line.h"
#include "tests/firmware/statcalc/stat_list_fixture.h"

namespace {

using namespace dorvelle::test;

// Token bytes for the function names, the closing bracket, division and ▸t. Digits in the lines
// are their ASCII characters, 0x30 to 0x39.
constexpr uint8_t P = 0x61;
constexpr uint8_t Q = 0x62;
constexpr uint8_t R = 0x63;
constexpr uint8_t Close = 0xD0;
constexpr uint8_t Divide = 0xA9;
constexpr uint8_t Standardised = 0xD1;

class NormalProbabilityLineTest : public StatListTest {};

TEST_F(NormalProbabilityLineTest, FiveDigitsOfTheNormalAreas) {
  // Four one-column values, 1 to 4. These matter only for ▸t, which standardises with mean 2.5 and
  // population deviation √1.25 ≈ 1.118. So 4▸t ≈ 1.3416, and P of that is 0.91014.
  SetData(1, false, {{"1"}, {"2"}, {"3"}, {"4"}});
  struct LineCase {
    const char* name;
    std::vector<uint8_t> tokens;
    const char* value;
  };
  const std::vector<LineCase> cases = {
      {"P(1)", {P, 0x31, Close}, "0.84134"},
      {"Q(1)", {Q, 0x31, Close}, "0.34134"},
      {"R(49÷25)", {R, 0x34, 0x39, Divide, 0x32, 0x35, Close}, "0.024998"},
      {"P(4▸t)", {P, 0x34, Standardised, Close}, "0.91014"},
      {"R(25)", {R, 0x32, 0x35, Close}, "0"},
      {"P(0)", {P, 0x30, Close}, "0.5"},
      {"Q(0)", {Q, 0x30, Close}, "0"},
      {"R(1000)", {R, 0x31, 0x30, 0x30, 0x30, Close}, "0"},
      {"P(1000)", {P, 0x31, 0x30, 0x30, 0x30, Close}, "1"},
      {"P(1÷2)", {P, 0x31, Divide, 0x32, Close}, "0.69146"},
  };
  for (const LineCase& c : cases) {
    const ScanOutcome outcome = RunCalcEntry(c.tokens, c.name);
    EXPECT_EQ(outcome.status, 0) << c.name;
    fw::BcdNumber value{};
    // The result is read from the first BcdBytes bytes of the record the line leaves behind.
    std::copy_n(outcome.record.begin(), fw::BcdBytes, value.begin());
    EXPECT_TRUE(SameNumber(value, Num(c.value))) << c.name;
  }
}

// An exact fraction and a marked number are read as their values; a special argument passes
// through with its kind.
TEST_F(NormalProbabilityLineTest, ArgumentForms) {
  PutNumber(NumberAddressA, Num("1"));
  PutNumber(NumberAddressB, Num("2"));
  // 1 and 2 become the exact fraction 1/2 in slot A. The assert checks that its first byte has a
  // non-zero top nibble, which is the fraction form rather than a decimal.
  ASSERT_EQ(fw::On(fw::BcdWholePairFraction, NumberAddressA, NumberAddressB), 0);
  ASSERT_NE(NumberAt(NumberAddressA)[0] & 0xF0, 0) << "a fraction, not a decimal";
  EXPECT_EQ(CallEntry(fw::StatNormalP, NumberAddressA), 0);
  // Matches P(0.5), the same value the token line "P(1÷2)" gives.
  EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), Num("0.69146")));

  fw::BcdNumber marked = Num("1");
  // The carried flag must not change the value read. R(1) = 1 − P(1) = 1 − 0.84134.
  marked[0] |= fw::BcdCarriedFlag;
  PutNumber(NumberAddressA, marked);
  EXPECT_EQ(CallEntry(fw::StatNormalR, NumberAddressA), 0);
  EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), Num("0.15866")));

  fw::BcdNumber special{};
  special[0] = 0xF3;
  PutNumber(NumberAddressA, special);
  // A special first byte with zeros after it is returned as status 3, and the number is left
  // exactly as written.
  EXPECT_EQ(CallEntry(fw::StatNormalQ, NumberAddressA), 3);
  EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), special));
}

}  // namespace
