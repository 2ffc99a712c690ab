// Whole-number division, the greatest common divisor and the finishing routines of the
// exact fraction arithmetic, on the work slots.
#include <gtest/gtest.h>

#include <string>

#include "firmware/number/bcd_fraction_arithmetic.h"
#include "firmware/number/bcd_work_slot.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;
using fw::BcdNumber;

// Adds nothing to BcdTest; every test below runs on its set-up as is.
class FractionArithmeticTest : public BcdTest {};

// Operands go in W0 and W1, and the result is read from W1 while W0 must end at 0. The first case
// matches the remainder chain 1071, 462, 147, 21, 0. Signs are dropped: -12 and 18 give 6.
TEST_F(FractionArithmeticTest, GreatestCommonDivisorOfMagnitudes) {
  struct Case {
    const char* a;
    const char* b;
    const char* gcd;
  };
  const Case cases[] = {
      {"1071", "462", "21"},
      {"462", "1071", "21"},
      {"-12", "18", "6"},
      {"12", "-18", "6"},
      {"0.3", "0.2", "0.1"},  // finite decimals reduce too
      {"1.5", "2", "0.5"},
      {"1e20", "1e-20", "1e-20"},
      {"99999999999999999999999", "3", "3"},
      {"17", "17", "17"},
      {"0", "7", "7"},
      // A zero divisor would never reduce the remainder: gcd(x, 0) = |x|, gcd(0, 0) = 0.
      {"-7", "0", "7"},
      {"0", "0", "0"},
  };
  // Each case sets both slots afresh, so nothing from the previous case is left in them.
  for (const Case& c : cases) {
    fw::SlotW0.Set(Num(c.a));
    fw::SlotW1.Set(Num(c.b));
    fw::BcdGcd();
    EXPECT_TRUE(SameNumber(fw::SlotW1.ToNumber(), Num(c.gcd))) << c.a << ", " << c.b;
    EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num("0"))) << c.a << ", " << c.b;
  }
  // A special value in either position must make W0 the invalid value; W1 is not checked for these
  // two pairs.
  for (const auto& [a, b] : {std::pair{"special:F3", "3"}, std::pair{"3", "special:F1"}}) {
    fw::SlotW0.Set(Num(a));
    fw::SlotW1.Set(Num(b));
    fw::BcdGcd();
    EXPECT_EQ(fw::SlotW0.ToNumber(), fw::BcdInvalidValue) << a << ", " << b;
  }
  // Checked once after all cases, so an imbalance left by any single call fails the test.
  ExpectStackBalanced();
}

// The dividend goes in W0 and the divisor in W1. The quotient is read from W2, the remainder from
// W0, and W1 must still hold the divisor. Worked case: 100 / 0.3 gives quotient 333 and remainder
// 100 − 333 × 0.3 = 0.1.
TEST_F(FractionArithmeticTest, WholeNumberDivisionKeepsTheRemainderExact) {
  struct Case {
    const char* dividend;
    const char* divisor;
    const char* quotient;
    const char* remainder;
  };
  // The remainder takes the dividend's sign: -17 / 5 gives -3 and -2. For 1e30 / 3, the 23 threes
  // kept in the quotient times 3 make 1e30 − 1e7, which leaves a remainder of 1e7.
  const Case cases[] = {
      {"17", "5", "3", "2"},
      {"-17", "5", "-3", "-2"},
      {"1000", "256", "3", "232"},
      {"100", "0.3", "333", "0.1"},
      {"2.5", "1", "2", "0.5"},
      // 23 quotient digits at most; the remainder is exact for the quotient kept.
      {"1e30", "3", "3.3333333333333333333333e29", "1e7"},
      {"9e29", "1", "9e29", "0"},
      {"2", "5", "0", "2"},
      {"0", "5", "0", "0"},
      {"17", "-5", "0", "17"},  // a negative divisor develops no digit
      {"1e99", "1e-99", "INVALID", "0"},
      // A zero divisor would never end the subtractions: the division has no result.
      {"17", "0", "INVALID", "INVALID"},
      {"0", "0", "INVALID", "INVALID"},
      {"17", "special:F2", "INVALID", "INVALID"},
  };
  for (const Case& c : cases) {
    fw::SlotW0.Set(Num(c.dividend));
    fw::SlotW1.Set(Num(c.divisor));
    // W2 is preset to a value that no case expects, so a call that left W2 unwritten fails the
    // check.
    fw::SlotW2.Set(Num("12345"));
    fw::BcdIntDivRem();
    EXPECT_TRUE(SameNumber(fw::SlotW2.ToNumber(), ExactValue(c.quotient)))
        << c.dividend << " / " << c.divisor;
    EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), ExactValue(c.remainder)))
        << c.dividend << " / " << c.divisor;
    EXPECT_TRUE(SameNumber(fw::SlotW1.ToNumber(), Num(c.divisor))) << "the divisor is kept";
  }
  // A special dividend comes back unchanged in W0, unlike a special divisor, which makes the
  // result the invalid value.
  fw::SlotW0.Set(Num("special:F1"));
  fw::SlotW1.Set(Num("3"));
  fw::BcdIntDivRem();
  EXPECT_EQ(fw::SlotW0.ToNumber(), Num("special:F1"));
  ExpectStackBalanced();
}

// The score and the operand pairs: first W0/W1, second W3/T2.
TEST_F(FractionArithmeticTest, OperandsAreScoredAndUnpacked) {
  // Each case runs one preparation routine on W0 and W1. It then checks the score left in
  // FractionPartCode and the two operand pairs, W0/W1 and W3/T2.
  struct Case {
    void (*prepare)();
    BcdNumber a;
    BcdNumber b;
    uint8_t score;
    const char* w0;
    const char* w1;
    const char* w3;
    const char* t2;
  };
  // In the shown cases a score of 11 or more goes with numerator/denominator pairs. For example, 1
  // 2/3 with -3/4 gives 5 over 3 and -3 over 4, and BcdQuotientAsFraction on 2 and 3 puts each
  // operand over 1.
  const Case cases[] = {
      // Two plain operands: the dispatcher's preparation only copies the second to W3.
      {fw::BcdPrepareExactOperands, Num("2"), Num("3"), 5, "2", "3", "3", "9"},
      {fw::BcdQuotientAsFraction, Num("2"), Num("3"), 11, "2", "1", "3", "1"},
      {fw::BcdQuotientAsFraction, Num("2.5"), Num("1.5"), 5, "2.5", "1", "1.5", "1"},
      {fw::BcdQuotientAsFraction, Num("2"), Num("1.5"), 8, "2", "1", "1.5", "1"},
      // Below 11 a fraction is its decimal value over 1.
      {fw::BcdPrepareExactOperands, Fraction("1/2"), Num("1.5"), 10, "0.5", "1", "1.5", "1"},
      {fw::BcdPrepareExactOperands, Fraction("1/2"), Num("-3"), 13, "1", "2", "-3", "1"},
      {fw::BcdPrepareExactOperands, Num("0"), Fraction("1/2"), 13, "0", "1", "1", "2"},
      {fw::BcdPrepareExactOperands, Fraction("1 2/3"), Fraction("-3/4"), 15, "5", "3", "-3", "4"},
  };
  for (const Case& c : cases) {
    fw::SlotW0.Set(c.a);
    fw::SlotW1.Set(c.b);
    // T2 is preset to 9, so the first case shows that BcdPrepareExactOperands leaves T2 alone for
    // two plain operands.
    fw::SlotT2.Set(Num("9"));
    c.prepare();
    const std::string what = BcdText(c.a) + ", " + BcdText(c.b);
    EXPECT_EQ(fw::FractionPartCode, c.score) << what;
    EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num(c.w0))) << what;
    EXPECT_TRUE(SameNumber(fw::SlotW1.ToNumber(), Num(c.w1))) << what;
    EXPECT_TRUE(SameNumber(fw::SlotW3.ToNumber(), Num(c.w3))) << what;
    EXPECT_TRUE(SameNumber(fw::SlotT2.ToNumber(), Num(c.t2))) << what;
  }
  ExpectStackBalanced();
}

// Finish loads the numerator into W0 and the denominator into W1, fills T0 and T1 with markers and
// sets R0 to 0xEE before running the finisher. It then requires T0 and T1 unchanged and returns
// W0. With R0 preset, the value BcdPackFractionManual leaves in R0 is known to be its own.
class FinishingTest : public FractionArithmeticTest {
 protected:
  BcdNumber Finish(void (*finisher)(), const char* numerator, const char* denominator) {
    fw::SlotW0.Set(Num(numerator));
    fw::SlotW1.Set(Num(denominator));
    fw::SlotT0.Set(Num("4"));
    fw::SlotT1.Set(Num("5"));
    Regs.R[0] = 0xEE;
    finisher();
    EXPECT_TRUE(SameNumber(fw::SlotT0.ToNumber(), Num("4")));
    EXPECT_TRUE(SameNumber(fw::SlotT1.ToNumber(), Num("5")));
    return fw::SlotW0.ToNumber();
  }
};

// Worked cases: 10/4 has gcd 2, which gives 5/2 and then 2 1/2, and -16/60 has gcd 4, which gives
// -4/15. For 999999/1000 the result needs 11 nibbles, so the decimal 999.999 comes back.
// BcdReduceFractionImproper stops at 5/2 without splitting off the whole part.
TEST_F(FinishingTest, ReductionSplitsOffTheWholePartOrKeepsTheFractionImproper) {
  struct Case {
    void (*finisher)();
    const char* numerator;
    const char* denominator;
    const char* expected;
  };
  const Case cases[] = {
      {fw::BcdReduceFraction, "14", "7", "2"},
      {fw::BcdReduceFraction, "7", "14", "1/2"},
      {fw::BcdReduceFraction, "10", "4", "2 1/2"},
      {fw::BcdReduceFraction, "-10", "4", "-2 1/2"},
      {fw::BcdReduceFraction, "100", "7", "14 2/7"},
      {fw::BcdReduceFraction, "1e6", "3", "333333 1/3"},     // 10 nibbles
      {fw::BcdReduceFraction, "999999", "1000", "999.999"},  // 11 nibbles
      {fw::BcdReduceFraction, "1.5", "2", "3/4"},
      {fw::BcdReduceFraction, "-16", "60", "-4/15"},
      {fw::BcdReduceFraction, "0", "7", "0"},
      {fw::BcdReduceFraction, "5", "0", "INVALID"},
      {fw::BcdReduceFraction, "special:F2", "3", "special:F2"},
      {fw::BcdReduceFractionImproper, "10", "4", "5/2"},
      {fw::BcdReduceFractionImproper, "100", "7", "100/7"},
      {fw::BcdReduceFractionImproper, "-14", "7", "-2"},
      {fw::BcdReduceFractionImproper, "123456789", "10", "12345678.9"},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(SameNumber(Finish(c.finisher, c.numerator, c.denominator), ExactValue(c.expected)))
        << c.numerator << "/" << c.denominator;
  ExpectStackBalanced();
}

// The pair is packed unreduced, and R0 is 1 exactly where the numerator and denominator share a
// factor above 1. For example 6/8 (gcd 2) is marked and 3/4 is not. Where the pair does not fit,
// the decimal comes back with R0 at 0.
TEST_F(FinishingTest, ManualPackingKeepsThePairAndMarksWhatCouldBeReduced) {
  struct Case {
    const char* numerator;
    const char* denominator;
    const char* expected;
    uint8_t r0;
  };
  const Case cases[] = {
      {"6", "8", "6/8 marked", 1},
      {"3", "4", "3/4", 0},
      {"14", "7", "14/7 marked", 1},
      {"3", "3", "3/3 marked", 1},
      {"1", "1", "1/1", 0},
      {"-8", "30", "-8/30 marked", 1},
      {"100", "7", "100/7", 0},
      // Too long for the form: the decimal value, and no mark.
      {"123456789", "2", "61728394.5", 0},
      {"0", "3", "0", 0},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(
        SameNumber(Finish(fw::BcdPackFractionManual, c.numerator, c.denominator), ExactValue(c.expected)))
        << c.numerator << "/" << c.denominator;
    EXPECT_EQ(Regs.R[0], c.r0) << c.numerator << "/" << c.denominator;
  }
  ExpectStackBalanced();
}

// BcdIntDivRem leaves quotient and remainder, and BcdFractionStep packs them as a mixed number
// without reducing. For example, 12 / 8 gives quotient 1 and remainder 4, hence 1 4/8. A result
// too long for the form, such as 1e9 / 7, comes back as a decimal.
TEST_F(FinishingTest, TheQuotientStepMakesAnUnreducedMixedNumber) {
  struct Case {
    const char* dividend;
    const char* divisor;
    const char* expected;
  };
  const Case cases[] = {
      {"12", "8", "1 4/8"},
      {"-12", "8", "-1 4/8"},
      {"3", "8", "3/8"},
      {"12", "6", "2"},
      {"1e9", "7", "142857142.85714285714285"},
  };
  for (const Case& c : cases) {
    fw::SlotW0.Set(Num(c.dividend));
    fw::SlotW1.Set(Num(c.divisor));
    fw::BcdIntDivRem();
    fw::BcdFractionStep();
    EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), ExactValue(c.expected)))
        << c.dividend << " / " << c.divisor;
  }
  ExpectStackBalanced();
}

}  // namespace
