// The operators on two-part values through their entries: operands in RAM, the result in
// place, R4-R15 and SP kept; values against mpmath and exact fractions
// (tests/oracle/bcd_pair_operators.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "firmware/number/bcd_pair_operators.h"
#include "firmware/number/bcd_power_entries.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

// The first pair holds a at +0 and b at +14.
constexpr uint16_t kFirst = 0x9A00;   // a + bi
// This sits 64 bytes after kFirst, which leaves room for the first pair's 28 bytes.
constexpr uint16_t kSecond = 0x9A40;  // c + di

class PairOperatorsTest : public BcdTest {
 protected:
  // Every test runs in complex mode, with the angle setting the tests treat as degrees and
  // IsSetup2D cleared.
  void SetUp() override {
    BcdTest::SetUp();
    fw::MODE_Main = fw::ModeComplex;
    fw::SETUP_ANGLE = 4;  // degrees
    fw::IsSetup2D = 0;
  }
  // A two-part value is two 14-byte numbers laid end to end, the imaginary part second.
  void PutPair(uint16_t address, const BcdNumber& re, const BcdNumber& im) {
    PutNumber(address, re);
    PutNumber(static_cast<uint16_t>(address + 14), im);
  }
  BcdNumber Re(uint16_t address = kFirst) { return NumberAt(address); }
  BcdNumber Im(uint16_t address = kFirst) { return NumberAt(static_cast<uint16_t>(address + 14)); }
};

// Maps the oracle table's operator names to their entries and returns nullptr for any other name.
void (*OperatorNamed(const std::string& op))() {
  if (op == "add") return fw::BcdPairAdd;
  if (op == "sub") return fw::BcdPairSub;
  if (op == "mul") return fw::BcdPairMul;
  if (op == "div") return fw::BcdPairDiv;
  return nullptr;
}

// A decimal part within 1e-21 of its error scale (the polar forms, through the sine, the
// cosine and the angle of a point, within 1e-19); a part the user-level sum cancels to
// zero when 18 digits of its terms cancel.
::testing::AssertionResult PartMatches(const BcdNumber& actual, const std::string& expected,
                                       const std::string& scale, long double digits) {
  // An exact expectation is a value whose spaces were written as underscores in the table, and it
  // is compared for exact equality.
  if (scale == "exact") {
    std::string mixed = expected;
    std::replace(mixed.begin(), mixed.end(), '_', ' ');
    return SameNumber(actual, ExactValue(mixed));
  }
  // The bound is digits times the magnitude of the scale. For example, digits 1e-21 with scale 5
  // gives 5e-21.
  const long double bound = digits * std::fabs(Approximate(DecimalFromText(scale)));
  const long double error = AbsoluteError(actual, expected);
  if (error <= bound) return ::testing::AssertionSuccess();
  const bool cancelled =
      actual == BcdNumber{} && std::fabs(Approximate(DecimalFromText(expected))) <= 1e4L * bound;
  if (cancelled) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << BcdText(actual) << " where " << expected << " was expected (error "
                                       << static_cast<double>(error) << ")";
}

TEST_F(PairOperatorsTest, AgainstTheOracle) {
  const auto rows = ReadOracleTable("bcd_pair_operators.txt");
  ASSERT_GT(rows.size(), 500u);
  for (const OracleRow& row : rows) {
    const auto& f = row.fields;
    // The nine fields are the operator, four operand fields, the expected real and imaginary
    // parts, and their two error scales.
    ASSERT_EQ(f.size(), 9u) << row.line;
    const std::string& op = f[0];
    long double digits = 1e-21L;
    uint8_t kind = 0;
    uint16_t re_at = kFirst;
    uint16_t im_at = kFirst + 14;
    // rect and polar take two separate numbers at kFirst and kSecond and write their results in
    // place. The second result is therefore read from kSecond, under the looser 1e-19 tolerance.
    if (op == "rect" || op == "polar") {
      digits = 1e-19L;
      PutNumber(kFirst, ExactValue(f[1]));
      PutNumber(kSecond, ExactValue(f[2]));
      kind = CallEntry(op == "rect" ? fw::BcdPolarToRect : fw::BcdPolarPartB, kFirst, kSecond);
      im_at = kSecond;
    } else if (op == "inv") {
      PutPair(kFirst, ExactValue(f[1]), ExactValue(f[2]));
      // inv hands one pair to BcdPowerSetup and reads only fields 1 and 2.
      kind = CallEntry(fw::BcdPowerSetup, kFirst);
    } else {
      PutPair(kFirst, ExactValue(f[1]), ExactValue(f[2]));
      PutPair(kSecond, ExactValue(f[3]), ExactValue(f[4]));
      kind = CallEntry(OperatorNamed(op), kFirst, kSecond);
      // The binary operators overwrite only the first pair, so the second pair must come back
      // unchanged.
      EXPECT_TRUE(SameNumber(Re(kSecond), ExactValue(f[3]))) << "second operand kept: " << row.line;
      EXPECT_TRUE(SameNumber(Im(kSecond), ExactValue(f[4]))) << "second operand kept: " << row.line;
    }
    // CallEntry returns R0, which must be 0 for every table row.
    EXPECT_EQ(kind, 0) << row.line;
    EXPECT_TRUE(PartMatches(NumberAt(re_at), f[5], f[7], digits)) << "real part: " << row.line;
    EXPECT_TRUE(PartMatches(NumberAt(im_at), f[6], f[8], digits)) << "imaginary part: " << row.line;
  }
}

// Any special part of either operand, and a zero divisor, give the invalid value over a
// zero imaginary part with R0 = 3.
TEST_F(PairOperatorsTest, SpecialPartsAndZeroDivisorGiveTheInvalidValue) {
  struct Case {
    void (*op)();
    const char* a;
    const char* b;
    const char* c;
    const char* d;
  };
  // A special part in each of the four positions, a zero divisor, 0/0, and 9e99 times itself all
  // expect R0 = 3.
  const Case cases[] = {
      {fw::BcdPairAdd, "special:F3", "1", "2", "3"}, {fw::BcdPairSub, "1", "special:F3", "2", "3"},
      {fw::BcdPairMul, "1", "2", "special:F2", "3"}, {fw::BcdPairDiv, "1", "2", "3", "special:F3"},
      {fw::BcdPairDiv, "1", "2", "0", "0"},          {fw::BcdPairDiv, "0", "0", "0", "0"},
      {fw::BcdPairMul, "9e99", "0", "9e99", "0"},
  };
  for (const Case& c : cases) {
    PutPair(kFirst, Num(c.a), Num(c.b));
    PutPair(kSecond, Num(c.c), Num(c.d));
    EXPECT_EQ(CallEntry(c.op, kFirst, kSecond), 3) << c.a << " " << c.b << " " << c.c << " " << c.d;
    EXPECT_TRUE(SameNumber(Re(), fw::BcdInvalidValue)) << c.a << " " << c.b << " " << c.c << " " << c.d;
    EXPECT_TRUE(SameNumber(Im(), Num("0"))) << c.a << " " << c.b << " " << c.c << " " << c.d;
  }
  // The single-pair inverse of 0 + 0i also refuses, with R0 = 3.
  PutPair(kFirst, Num("0"), Num("0"));
  EXPECT_EQ(CallEntry(fw::BcdPowerSetup, kFirst), 3);
  EXPECT_TRUE(SameNumber(Re(), fw::BcdInvalidValue));
}

TEST_F(PairOperatorsTest, PolarConversions) {
  // 2 at 30 degrees: the sine handler knows 1/2 exactly.
  PutNumber(kFirst, Num("2"));
  PutNumber(kSecond, Num("30"));
  // The magnitude 2 at 30 degrees gives 2·cos 30 = √3 in the first place and 2·sin 30 = 1 in the
  // second.
  EXPECT_EQ(CallEntry(fw::BcdPolarToRect, kFirst, kSecond), 0);
  EXPECT_TRUE(SameNumber(Re(), Num("1.7320508075688772935274")));
  EXPECT_TRUE(SameNumber(NumberAt(kSecond), Num("1")));
  // A negative magnitude, or a special operand, makes both places invalid.
  for (const auto& [r, t] :
       {std::pair{"-2", "45"}, std::pair{"special:F3", "45"}, std::pair{"2", "special:F2"}}) {
    PutNumber(kFirst, Num(r));
    PutNumber(kSecond, Num(t));
    EXPECT_EQ(CallEntry(fw::BcdPolarToRect, kFirst, kSecond), 3) << r << " " << t;
    EXPECT_TRUE(SameNumber(Re(), fw::BcdInvalidValue)) << r << " " << t;
    EXPECT_TRUE(SameNumber(NumberAt(kSecond), fw::BcdInvalidValue)) << r << " " << t;
  }
  // The display passes a two-part value with the second place at +14.
  PutPair(kFirst, Num("3"), Num("4"));
  // Polar form of 3 + 4i: the magnitude √(9 + 16) = 5 replaces the real part.
  EXPECT_EQ(CallEntry(fw::BcdPolarPartB, kFirst, kFirst + 14), 0);
  EXPECT_TRUE(SameNumber(Re(), Num("5")));
  // For 0 - 7i, the magnitude is 7 and the angle is -90 degrees, written into the imaginary place.
  PutPair(kFirst, Num("0"), Num("-7"));
  EXPECT_EQ(CallEntry(fw::BcdPolarPartB, kFirst, kFirst + 14), 0);
  EXPECT_TRUE(SameNumber(Re(), Num("7")));
  EXPECT_TRUE(SameNumber(Im(), Num("-90")));
  // A special real part gives R0 = 3 and leaves the invalid value in the angle's place.
  PutPair(kFirst, Num("special:F3"), Num("1"));
  EXPECT_EQ(CallEntry(fw::BcdPolarPartB, kFirst, kFirst + 14), 3);
  EXPECT_TRUE(SameNumber(Im(), fw::BcdInvalidValue));
}

TEST_F(PairOperatorsTest, PartSelectors) {
  struct Case {
    void (*op)();
    const char* re;
    const char* im;
    uint8_t r0;
    const char* want_re;
    const char* want_im;
  };
  // The selectors write their result to the real place and zero the imaginary place; conjugate
  // instead negates the imaginary part. Argument of 0 + 0i refuses, and an exact fraction such as
  // 1/2 must pass through unchanged.
  const Case cases[] = {
      {fw::BcdRealPart, "3", "-4", 0, "3", "0"},
      {fw::BcdImagPart, "3", "-4", 0, "-4", "0"},
      {fw::BcdConjugate, "3", "-4", 0, "3", "4"},
      {fw::BcdConjugate, "1/2", "0", 0, "1/2", "0"},
      {fw::BcdArgument, "0", "2", 0, "90", "0"},
      {fw::BcdArgument, "-1", "0", 0, "180", "0"},
      {fw::BcdArgument, "0", "0", 3, "INVALID", "0"},
      // A special real part refuses even an ordinary imaginary part.
      {fw::BcdRealPart, "special:F3", "5", 3, "INVALID", "0"},
      {fw::BcdImagPart, "special:F2", "5", 3, "INVALID", "0"},
      {fw::BcdConjugate, "special:F3", "5", 3, "INVALID", "0"},
      {fw::BcdArgument, "special:F3", "5", 3, "INVALID", "0"},
      {fw::BcdArgument, "1", "special:F3", 3, "INVALID", "0"},
  };
  for (const Case& c : cases) {
    PutPair(kFirst, ExactValue(c.re), ExactValue(c.im));
    EXPECT_EQ(CallEntry(c.op, kFirst), c.r0) << c.re << " " << c.im;
    EXPECT_TRUE(SameNumber(Re(), ExactValue(c.want_re))) << c.re << " " << c.im;
    EXPECT_TRUE(SameNumber(Im(), ExactValue(c.want_im))) << c.re << " " << c.im;
  }
}

TEST_F(PairOperatorsTest, FinalAdjustmentOfATwoPartResult) {
  // The last digits snap in both parts; a special real part answers its kind unchanged.
  PutPair(kFirst, Num("0.99999999999999999999999"), Num("2.0000000000000000000001"));
  EXPECT_EQ(CallEntry(fw::BcdComplexPartSelect, kFirst), 0);
  EXPECT_TRUE(SameNumber(Re(), Num("1")));
  EXPECT_TRUE(SameNumber(Im(), Num("2")));
  PutPair(kFirst, Num("special:F2"), Num("5"));
  // The special kind 2 comes back as R0, and the imaginary part is left as it was.
  EXPECT_EQ(CallEntry(fw::BcdComplexPartSelect, kFirst), 2);
  EXPECT_TRUE(SameNumber(Im(), Num("5")));
}

}  // namespace
