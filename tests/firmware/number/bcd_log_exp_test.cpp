/*
 * Drives the decimal and natural logarithm, 10^x, e^x, power and root code in two ways. The public
 * entries take their operands at fixture addresses and write the result back there. The workers
 * are called directly, with operands in work slots W0 and W1 and the result read from W0. Where a
 * test depends on them, the globals a worker reads (BcdFunctionCode, BcdFunctionGroup,
 * BcdResultSign) are set before the call. Several tests then inspect the state it leaves, such as
 * BcdIntExponent and BcdLogExpMode.
 */
#include "firmware/number/bcd_log_exp.h"

#include <gtest/gtest.h>

#include <string>

#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_work_slot.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

// Text that Num turns into the error value, expected from domain errors and overflow.
const char* const kInvalid = "special:F3";

class LogExpTest : public BcdTest {
 protected:
  // An entry finds its operand through the address passed to it and leaves the result at that same
  // address.
  BcdNumber OneArgument(void (*entry)(), const BcdNumber& x) {
    PutNumber(NumberAddressA, x);
    CallEntry(entry, NumberAddressA);
    return NumberAt(NumberAddressA);
  }
  BcdNumber Power(const char* x, const char* y) {
    PutNumber(NumberAddressA, Num(x));
    PutNumber(NumberAddressB, Num(y));
    CallEntry(fw::BcdPairOpF, NumberAddressA, NumberAddressB);
    return NumberAt(NumberAddressA);
  }
  // At worker level W0 carries the index and W1 the radicand. Code 0x0E selects the root, and the
  // result sign is cleared so that no stale sign carries over from an earlier test.
  BcdNumber Root(const char* x, const char* index) {
    fw::SlotW0.Set(Num(index));
    fw::SlotW1.Set(Num(x));
    fw::BcdFunctionCode = 0x0E;
    fw::BcdResultSign = 0;
    fw::BcdPowerRootWorker();
    return fw::SlotW0.ToNumber();
  }
};

// Exact results, domain errors and the range limits, through the public entries.
TEST_F(LogExpTest, OneArgumentEntriesAtTheirLimits) {
  struct Case {
    void (*entry)();
    const char* name;
    const char* x;
    const char* expected;
  };
  // Overflow gives the error value (10^100, e^231), while the matching underflow (10^-100, e^-231)
  // gives zero. e^230 is about 7.7e99, just inside the largest exponent, 99.
  const Case cases[] = {
      {fw::BcdLog10, "log10", "1000", "3"},
      {fw::BcdLog10, "log10", "1", "0"},
      {fw::BcdLn, "ln", "1", "0"},
      {fw::BcdLog10, "log10", "0.5", "-3.0102999566398119521374e-1"},
      {fw::BcdLog10, "log10", "1e-99", "-99"},
      {fw::BcdLog10, "log10", "-2", kInvalid},
      {fw::BcdLn, "ln", "0", kInvalid},
      {fw::BcdLog10, "log10", "0", kInvalid},
      {fw::BcdPow10, "10^", "2.5", "316.22776601683793319989"},
      {fw::BcdPow10, "10^", "0", "1"},
      {fw::BcdPow10, "10^", "99.9", "7.9432823472428150206592e99"},
      {fw::BcdPow10, "10^", "100", kInvalid},
      {fw::BcdPow10, "10^", "123.4", kInvalid},
      {fw::BcdPow10, "10^", "-100", "0"},
      {fw::BcdPow10, "10^", "-123.4", "0"},
      {fw::BcdExp, "e^", "230", "7.7220184999838357175619e99"},
      {fw::BcdExp, "e^", "231", kInvalid},
      {fw::BcdExp, "e^", "-231", "0"},
      {fw::BcdExp, "e^", "1", "2.7182818284590452353602"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameNumber(OneArgument(c.entry, Num(c.x)), Num(c.expected))) << c.name << " " << c.x;
  }
}

// The mark of a degree-minute-second value is dropped; log10(1 + 9) goes through the
// decimal logarithm.
TEST_F(LogExpTest, EntriesDropTheMarkAndServeLogOfOnePlus) {
  BcdNumber marked = Num("100");
  marked[0] |= fw::BcdCarriedFlag;
  EXPECT_TRUE(SameNumber(OneArgument(fw::BcdLog10, marked), Num("2")));
  EXPECT_TRUE(SameNumber(OneArgument(fw::BcdLog10OnePlus, Num("9")), Num("1")));
}

// The range reduction of the logarithm: x >= 1 subtracts 1 from the mantissa, x < 1 takes
// 10 / m and the negative integer e + 1.
TEST_F(LogExpTest, LogarithmSplitsTheArgument) {
  struct Case {
    const char* x;
    uint16_t int_exponent;
  };
  // Worked: 0.5 = 5e-1, so e + 1 = 0 and the word is 0x0500, with the high byte 0x05 marking the
  // negative side. 0.05 has e + 1 = -1, giving 0x0501. 123 has e = 2, giving 0x0002.
  for (const Case& c : {Case{"0.5", 0x0500}, Case{"0.05", 0x0501}, Case{"123", 0x0002}}) {
    fw::SlotW0.Set(Num(c.x));
    fw::BcdLog10Worker();
    EXPECT_EQ(fw::BcdIntExponent, c.int_exponent) << c.x;
    EXPECT_EQ(fw::BcdLogExpMode, 3);
  }
  // Feeding back the 10^2.5 result gives exactly 2.5, so the two workers round-trip at full width.
  fw::SlotW0.Set(Num("316.22776601683793319989"));
  fw::BcdLog10Worker();
  EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num("2.5")));
}

// The natural logarithm takes BcdResultSign into its sign before the division (ln 2 =
// 0.693147180559945309417232..., one unit high from the rounded log10 2 over the cut
// log10(e)).
TEST_F(LogExpTest, NaturalLogarithmTakesTheResultSign) {
  // 5 is the sign value of a negative number, so with it the logarithm comes out negated.
  for (const uint8_t sign : {0, 5}) {
    fw::SlotW0.Set(Num("2"));
    fw::BcdResultSign = sign;
    fw::BcdLnWorker();
    EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(),
                           Num(sign == 0 ? "0.69314718055994530941724" : "-0.69314718055994530941724")))
        << int{sign};
    EXPECT_EQ(fw::BcdLogExpMode, 2);
  }
}

TEST_F(LogExpTest, TenToTheXSplitsIntegerAndFraction) {
  fw::SlotW0.Set(Num("2.5"));
  // The worker reads the code and group, so both are set first. The integer part of 2.5, which is
  // 2, ends in the low byte of BcdIntExponent.
  fw::BcdFunctionCode = 6;
  fw::BcdFunctionGroup = 9;
  fw::BcdTenToXWorker();
  EXPECT_EQ(fw::BcdIntExponent & 0xFF, 0x02);
  EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num("316.22776601683793319989")));
}

// Only tanh's code word skips the overflow check: the caller takes the unchecked value.
TEST_F(LogExpTest, OverflowCheckSkippedOnlyForTanh) {
  // e^300 is far beyond the range, since e^231 already overflows. Code 6 yields the error value;
  // with code 3, W0 holds some other value, which the test does not pin.
  for (const uint8_t member : {6, 3}) {
    fw::SlotW0.Set(Num("300"));
    fw::BcdFunctionCode = member;
    fw::BcdFunctionGroup = 0x0A;
    fw::BcdExpWorker();
    if (member == 6) {
      EXPECT_EQ(fw::SlotW0.ToNumber(), fw::BcdInvalidValue);
    } else {
      EXPECT_NE(fw::SlotW0.ToNumber(), fw::BcdInvalidValue);
    }
  }
}

TEST_F(LogExpTest, LogAddExponentKeepsTheDigitsBelowTheSum) {
  struct Case {
    const char* w0;
    const char* w1;
    const char* sum;
    uint8_t below;
  };
  // The sum of the magnitudes takes W0's sign and ignores W1's, so -2 with 0.30103 gives -2.30103.
  // W0 keeps 23 digits, and W1 byte 1 gets the two digits cut off below them. For example, 2 +
  // 0.30102999566398119521373 keeps 2.3010299956639811952137 and drops 3 then 0, giving 0x30.
  // Adding 1.2345e-23 leaves 1, with the digits at 10^-23 and 10^-24 giving 0x12.
  const Case cases[] = {
      {"2", "0.30102999566398119521373", "2.3010299956639811952137", 0x30},
      {"1", "9.9999999999999999999999", "10.999999999999999999999", 0x90},
      {"1", "1.2345e-23", "1", 0x12},
      {"2", "3", "5", 0x00},
      {"-2", "0.30103", "-2.30103", 0x00},
      {"0.30103", "-2", "2.30103", 0x00},
  };
  for (const Case& c : cases) {
    fw::SlotW0.Set(Num(c.w0));
    fw::SlotW1.Set(Num(c.w1));
    fw::BcdLogAddExponent();
    ExpectStackBalanced();
    EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num(c.sum))) << c.w0 << " + " << c.w1;
    EXPECT_EQ(fw::SlotW1.Bytes()[1], c.below) << c.w0 << " + " << c.w1;
    EXPECT_EQ(fw::SlotW1.Bytes()[0], 0) << c.w0 << " + " << c.w1;
  }
}

// Powers through the two-argument entry (base at [ER0], exponent at [ER2]); which of power
// and root the worker ended with, and whether it rounded to a whole number.
TEST_F(LogExpTest, PowersExactWhereTheyPromise) {
  struct Case {
    const char* x;
    const char* y;
    const char* expected;
    uint8_t code_after;  // 0: not checked
  };
  // In these cases the exponents 0.5 and 0.333… leave code 0x0E, so the worker finished as a root.
  // That is how -8 to the 0.333… gives -2 while -2 to the 0.5 is an error. Integer and other
  // exponents leave 0x0F.
  const Case cases[] = {
      {"2", "10", "1024", 0x0F},
      {"-8", "0.33333333333333333333333", "-2", 0x0E},
      {"-2", "3", "-8", 0x0F},
      {"-2", "2", "4", 0x0F},
      {"-2", "0.5", kInvalid, 0},
      {"0", "2", "0", 0},
      {"0", "0", kInvalid, 0},
      {"0", "-1", kInvalid, 0},
      {"2", "-3", "0.125", 0x0F},
      {"2", "0.5", "1.4142135623730950488016", 0x0E},
      {"3", "2.5", "15.588457268119895641747", 0x0F},
      {"10", "-100", "0", 0},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameNumber(Power(c.x, c.y), Num(c.expected))) << c.x << " ^ " << c.y;
    if (c.code_after != 0) {
      EXPECT_EQ(fw::BcdFunctionCode, c.code_after) << c.x << " ^ " << c.y;
    }
  }
  // 2^10 = 1024 is whole and leaves mode 1; 2.5^2 = 6.25 is not whole and leaves mode 0.
  Power("2", "10");
  EXPECT_EQ(fw::BcdLogExpMode, 1);
  Power("2.5", "2");
  EXPECT_EQ(fw::BcdLogExpMode, 0);
}

TEST_F(LogExpTest, RootsOfNegativeAndZeroArguments) {
  struct Case {
    const char* x;
    const char* index;
    const char* expected;
  };
  // An odd index keeps a negative radicand's sign. An even index on a negative radicand, or an
  // index of zero, gives the error value.
  const Case cases[] = {
      {"-8", "3", "-2"},
      {"-4", "2", kInvalid},
      {"4", "0", kInvalid},
      {"0", "3", "0"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameNumber(Root(c.x, c.index), Num(c.expected))) << c.index << "th root of " << c.x;
  }
}

TEST_F(LogExpTest, SpecialOperandsPassThroughTheWorkers) {
  // Each of the four one-operand workers must hand a special value in W0 back unchanged.
  for (void (*worker)() : {fw::BcdLog10Worker, fw::BcdLnWorker, fw::BcdTenToXWorker, fw::BcdExpWorker}) {
    fw::SlotW0.Set(Num("special:F1"));
    worker();
    EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num("special:F1")));
  }
  fw::SlotW0.Set(Num("2"));
  // With a special value only in W1, that value is what W0 ends up holding.
  fw::SlotW1.Set(Num("special:F1"));
  fw::BcdFunctionCode = 0x0F;
  fw::BcdPowerRootWorker();
  EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num("special:F1")));
}

}  // namespace
