// The public one-argument entries through their protocol: the operand in RAM, replaced by
// the result, its kind in R0, R4-R15 and SP kept.
#include <gtest/gtest.h>

#include <string>

#include "firmware/number/bcd_angle_unit_entry.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_pair_entries.h"
#include "firmware/number/bcd_rounding_entries.h"
#include "firmware/number/bcd_function_workers.h"
#include "firmware/number/bcd_work_slot.h"
#include "firmware/system/admin_mcs.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;
using fw::BcdNumber;

// Every entry takes its operand at this one address and writes its result back there; pair entries
// also use the BcdBytes that follow.
constexpr uint16_t kOperand = NumberAddressA;
// Every refused operand in the tables below must become this value, together with kind 3.
const BcdNumber kInvalid = fw::BcdInvalidValue;

// A compact root form whose first term is negative and whose second term is empty.
BcdNumber NegativeRootForm() {
  BcdNumber n{};
  n[0] = 0x81;
  n[3] = 0x02;
  n[12] = 0x00;
  n[13] = 0x05;
  return n;
}

// An exact fraction (flag nibble 0x2).
BcdNumber Fraction() {
  BcdNumber n{};
  n[0] = 0x21;
  n[13] = 0x01;
  return n;
}

// r2 is loaded into R2 before the call. The rounding entries read it as a digit count, and the
// other entries in these tables get 0.
struct Case {
  void (*entry)();
  const char* name;
  BcdNumber operand;
  uint8_t r2;
  BcdNumber expected;
  uint8_t kind;
};

// ENTRY fills a Case's first two fields with the function and its own name, so failure messages
// show which entry ran.
#define ENTRY(e) fw::e, #e

class OneArgumentEntriesTest : public BcdTest {
 protected:
  // Each case rewrites the operand and R2 before its call, so no case depends on what an earlier
  // case left.
  void RunCases(const Case* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const Case& c = cases[i];
      PutNumber(kOperand, c.operand);
      Regs.R[2] = c.r2;
      // CallEntry returns the kind the entry leaves in R0, which is checked below together with
      // the value left in RAM.
      const uint8_t kind = CallEntry(c.entry, kOperand, static_cast<uint16_t>(Regs.ER(2)));
      const std::string what =
          std::string(c.name) + "(" + BcdText(c.operand) + ", R2 = " + std::to_string(c.r2) + ")";
      EXPECT_TRUE(SameNumber(NumberAt(kOperand), c.expected)) << what;
      EXPECT_EQ(kind, c.kind) << what;
    }
  }
};

TEST_F(OneArgumentEntriesTest, SquareRootReciprocalAndSquare) {
  // Traced limits: 1/2e99 = 5e-100 falls below the range and becomes 0 with kind 0. (1e50)^2 =
  // 1e100 is past it, so it is refused with kind 3, as are sqrt(-4) and 1/0.
  const Case cases[] = {
      {ENTRY(BcdSqrt), Num("4"), 0, Num("2"), 0},
      {ENTRY(BcdSqrt), Num("2"), 0, Num("1.4142135623730950488016"), 0},
      {ENTRY(BcdSqrt), Marked("4"), 0, Num("2"), 0},
      {ENTRY(BcdSqrt), Num("-4"), 0, kInvalid, 3},
      {ENTRY(BcdReciprocal), Num("4"), 0, Num("0.25"), 0},
      {ENTRY(BcdReciprocal), Num("0"), 0, kInvalid, 3},
      {ENTRY(BcdReciprocal), Num("2e99"), 0, Num("0"), 0},
      {ENTRY(BcdSquare), Num("1.5"), 0, Num("2.25"), 0},
      {ENTRY(BcdSquare), Num("1e50"), 0, kInvalid, 3},
      // Special operands, and root forms, which these three do not prepare.
      {ENTRY(BcdSquare), Num("special:F1"), 0, kInvalid, 3},
      {ENTRY(BcdSqrt), NegativeRootForm(), 0, kInvalid, 3},
      {ENTRY(BcdSquare), NegativeRootForm(), 0, kInvalid, 3},
      {ENTRY(BcdReciprocal), Num("special:A1"), 0, kInvalid, 3},
  };
  RunCases(cases, std::size(cases));
}

// A fraction operand counts as its decimal value.
TEST_F(OneArgumentEntriesTest, FractionOperandsAreTheirDecimals) {
  // FracPart of 1 2/3 ends in 6, not 7, so the fraction's decimal is not rounded up at its last
  // place before the entry uses it.
  const Case cases[] = {
      {ENTRY(BcdSqrt), dorvelle::test::Fraction("1/4"), 0, Num("0.5"), 0},
      {ENTRY(BcdSquare), dorvelle::test::Fraction("1 2/3"), 0, Num("2.7777777777777777777775"), 0},
      {ENTRY(BcdReciprocal), dorvelle::test::Fraction("-2/5"), 0, Num("-2.5"), 0},
      {ENTRY(BcdIntPart), dorvelle::test::Fraction("-1 2/3"), 0, Num("-1"), 0},
      {ENTRY(BcdFracPart), dorvelle::test::Fraction("1 2/3"), 0, Num("0.6666666666666666666666"), 0},
  };
  RunCases(cases, std::size(cases));
}

TEST_F(OneArgumentEntriesTest, CodesReachTheWorkers) {
  struct Code {
    void (*entry)();
    const char* name;
    uint8_t code;
    uint8_t group;  // 0xFF: not written
  };
  // The factorial counts its passes in the group byte, down to 0.
  const Code codes[] = {{ENTRY(BcdLog10), 0, 0xFF},         {ENTRY(BcdLn), 1, 0xFF},
                        {ENTRY(BcdExp), 6, 0x0A},           {ENTRY(BcdPow10), 6, 0x09},
                        {ENTRY(BcdFactorial), 4, 0x00},     {ENTRY(BcdSqrt), 0x11, 0xFF},
                        {ENTRY(BcdReciprocal), 0x12, 0xFF}, {ENTRY(BcdSquare), 0x13, 0xFF}};
  for (const Code& c : codes) {
    PutNumber(kOperand, Num("2"));
    fw::BcdFunctionGroup = 0xFF;
    fw::BcdResultSign = 5;
    CallEntry(c.entry, kOperand);
    EXPECT_EQ(fw::BcdFunctionCode, c.code) << c.name;
    EXPECT_EQ(fw::BcdFunctionGroup, c.group) << c.name;
    EXPECT_EQ(fw::BcdResultSign, 0) << c.name;
  }
}

TEST_F(OneArgumentEntriesTest, AbsoluteValueAndParts) {
  // Abs of the negative root form turns each term's sign and leaves the value in root form.
  BcdNumber positive_root_form = NegativeRootForm();
  positive_root_form[12] = 0x05;  // each term's sign turned: the empty second term's too
  positive_root_form[13] = 0x00;
  // IntPart cuts toward zero (-2.5 → -2, -0.3 → 0), while FracPart keeps the sign (-2.5 → -0.5).
  // Abs and IntPart of a marked operand give a plain result, and values with no fraction digits
  // pass unchanged.
  const Case cases[] = {
      {ENTRY(BcdAbs), Num("-2"), 0, Num("2"), 0},
      {ENTRY(BcdAbs), Num("3.5e-7"), 0, Num("3.5e-7"), 0},
      {ENTRY(BcdAbs), Num("0"), 0, Num("0"), 0},
      {ENTRY(BcdAbs), Marked("-5"), 0, Num("5"), 0},
      {ENTRY(BcdAbs), Marked("5"), 0, Num("5"), 0},
      {ENTRY(BcdAbs), Num("special:F1"), 0, kInvalid, 3},
      {ENTRY(BcdAbs), NegativeRootForm(), 0, positive_root_form, 0},
      {ENTRY(BcdIntPart), Num("-2.5"), 0, Num("-2"), 0},
      {ENTRY(BcdIntPart), Num("7.99"), 0, Num("7"), 0},
      {ENTRY(BcdIntPart), Num("-0.3"), 0, Num("0"), 0},
      {ENTRY(BcdIntPart), Num("1.2345678901234567890123e30"), 0, Num("1.2345678901234567890123e30"), 0},
      {ENTRY(BcdIntPart), Marked("2.5"), 0, Num("2"), 0},
      {ENTRY(BcdIntPart), Num("special:F2"), 0, kInvalid, 3},
      {ENTRY(BcdFracPart), Num("-2.5"), 0, Num("-0.5"), 0},
      {ENTRY(BcdFracPart), Num("7.25"), 0, Num("0.25"), 0},
      {ENTRY(BcdFracPart), Num("-0.3"), 0, Num("-0.3"), 0},
      {ENTRY(BcdFracPart), Num("1e30"), 0, Num("0"), 0},
      {ENTRY(BcdFracPart), Num("special:F2"), 0, kInvalid, 3},
  };
  RunCases(cases, std::size(cases));
}

TEST_F(OneArgumentEntriesTest, Rounding) {
  // With R2 = n, the result keeps n - 1 significant digits and decides on the nth. For 1.2355 with
  // R2 = 4, the digits 1, 2, 3 are kept and the 5 carries, giving 1.24, with the same digits for a
  // negative. In these cases RoundUp goes up whenever the nth digit is non-zero (1.2310 → 1.24)
  // and ignores later digits (1.2305 → 1.23). IntegerOpA rounds halves away from zero.
  const Case cases[] = {
      {ENTRY(BcdRoundDigits), Num("1.2345"), 4, Num("1.23"), 0},
      {ENTRY(BcdRoundDigits), Num("1.2355"), 4, Num("1.24"), 0},
      {ENTRY(BcdRoundDigits), Num("-1.2355"), 4, Num("-1.24"), 0},
      {ENTRY(BcdRoundUpDigits), Num("1.2310"), 4, Num("1.24"), 0},
      {ENTRY(BcdRoundUpDigits), Num("1.2305"), 4, Num("1.23"), 0},
      {ENTRY(BcdRoundDigits), Num("9.996"), 4, Num("10"), 0},
      // Past 9.99...E99 the operand is cut at the same digit instead.
      {ENTRY(BcdRoundDigits), Num("9.996e99"), 4, Num("9.99e99"), 0},
      {ENTRY(BcdRoundUpDigits), Num("-9.991e99"), 4, Num("-9.99e99"), 0},
      // 24 and more keep 22 digits and decide on the 23rd.
      {ENTRY(BcdRoundDigits), Num("1.2345678901234567890125"), 24, Num("1.234567890123456789013"), 0},
      {ENTRY(BcdRoundDigits), Num("1.2345678901234567890125"), 200, Num("1.234567890123456789013"), 0},
      {ENTRY(BcdRoundUpDigits), Num("1.2345678901234567890121"), 23, Num("1.234567890123456789013"), 0},
      {ENTRY(BcdIntegerOpA), Num("2.5"), 0, Num("3"), 0},
      {ENTRY(BcdIntegerOpA), Num("-2.5"), 0, Num("-3"), 0},
      {ENTRY(BcdIntegerOpA), Num("2.4999"), 0, Num("2"), 0},
      // Every flagged operand is refused.
      {ENTRY(BcdRoundDigits), Marked("1.5"), 4, kInvalid, 3},
      {ENTRY(BcdRoundUpDigits), Fraction(), 4, kInvalid, 3},
      {ENTRY(BcdIntegerOpA), NegativeRootForm(), 0, kInvalid, 3},
      {ENTRY(BcdRoundDigits), Num("special:F1"), 4, kInvalid, 3},
  };
  RunCases(cases, std::size(cases));
}

// R2 = 11, as the number display passes it, against the decimal model's rounding.
TEST_F(OneArgumentEntriesTest, DisplayRoundingMatchesTheDecimalModel) {
  int rows = 0;
  // Field 1 of each row is the operand and field 2 the expected display result.
  for (const OracleRow& row : ReadOracleTable("bcd_display_rounding.txt")) {
    const std::string& x = row.fields.at(1);
    const std::string& expected = row.fields.at(2);
    PutNumber(kOperand, Num(x));
    Regs.R[2] = 11;
    EXPECT_EQ(CallEntry(fw::BcdRoundDigits, kOperand, Regs.ER(2)), 0) << x;
    EXPECT_TRUE(SameNumber(NumberAt(kOperand), Num(expected))) << x;
    ++rows;
  }
  // The row count makes an empty or cut-short table fail instead of passing with no checks.
  EXPECT_GT(rows, 1000);
}

TEST_F(OneArgumentEntriesTest, AngleUnitConversion) {
  struct Conversion {
    uint8_t setup;
    uint8_t unit;
    BcdNumber operand;
    BcdNumber expected;
  };
  const BcdNumber pi = Num("3.1415926535897932384626");
  // setup is the target unit and R2 the source unit. For example, 180 given in unit 4 becomes pi
  // under setup 5, and 100 in unit 6 becomes 90 under setup 4. Pi from unit 5 lands just short of
  // 180, because pi itself is cut at 23 digits.
  const Conversion conversions[] = {
      {4, 6, Num("100"), Num("90")},
      {4, 5, pi, Num("179.99999999999999999999")},
      {4, 5, Num("1"), Num("57.295779513082320876798")},
      {5, 4, Num("180"), pi},
      {5, 4, Num("45"), Num("0.78539816339744830961565")},
      {5, 6, Num("50"), Num("0.78539816339744830961565")},
      {6, 4, Num("90"), Num("99.999999999999999999999")},
      {6, 5, Num("1"), Num("63.661977236758134307554")},
      // Only the comparison with 5 counts.
      {0, 7, Num("100"), Num("90")},
      // A converted result loses the mark.
      {4, 6, Marked("100"), Num("90")},
      {4, 6, Num("special:F1"), kInvalid},
      {4, 4, Num("special:F1"), kInvalid},
  };
  for (const Conversion& c : conversions) {
    fw::SETUP_ANGLE = c.setup;
    PutNumber(kOperand, c.operand);
    Regs.R[2] = c.unit;
    const uint8_t kind = CallEntry(fw::BcdConvertAngleUnit, kOperand, Regs.ER(2));
    const std::string what =
        BcdText(c.operand) + " from unit " + std::to_string(c.unit) + " to " + std::to_string(c.setup);
    EXPECT_TRUE(SameNumber(NumberAt(kOperand), c.expected)) << what;
    EXPECT_EQ(kind, c.expected == kInvalid ? 3 : 0) << what;
    // The source unit in R2 is what ends up in BcdFunctionCode.
    EXPECT_EQ(fw::BcdFunctionCode, c.unit) << what;
  }
  // The same unit: nothing is written, so even a mark or a fraction stays.
  for (uint8_t unit : {4, 5, 6}) {
    for (const BcdNumber& operand : {Marked("100"), Fraction()}) {
      fw::SETUP_ANGLE = unit;
      PutNumber(kOperand, operand);
      Regs.R[2] = unit;
      EXPECT_EQ(CallEntry(fw::BcdConvertAngleUnit, kOperand, Regs.ER(2)), 0);
      EXPECT_EQ(NumberAt(kOperand), operand) << int{unit};
    }
  }
}

// log10(1 + x) adds the one only for |x| of 1 or more: only the addition writes W1.
TEST_F(OneArgumentEntriesTest, LogOfOnePlusChoosesItsWay) {
  // The sentinel 7 is left in W1 before each call, so any change to it shows that the addition
  // path ran.
  const BcdNumber sentinel = Num("7");
  for (const char* x : {"9", "-1", "1e5", "-2.5"}) {
    fw::SlotW1.Set(sentinel);
    PutNumber(kOperand, Num(x));
    CallEntry(fw::BcdLog10OnePlus, kOperand);
    EXPECT_NE(fw::SlotW1.ToNumber(), sentinel) << x;
  }
  // Below 1 in magnitude the helper that never forms 1 + x answers.
  for (const char* x : {"0.5", "-0.99", "0", "1e-50"}) {
    PutNumber(kOperand, Num(x));
    CallEntry(fw::BcdLog10OnePlus, kOperand);
    fw::SlotW0.Set(Num(x));
    fw::BcdLogNearOne();
    // The entry's result must match BcdLogNearOne applied directly to x in W0.
    EXPECT_TRUE(SameNumber(NumberAt(kOperand), fw::SlotW0.ToNumber())) << x;
  }
  // log10(1 + 9) is exactly 1.
  PutNumber(kOperand, Num("9"));
  EXPECT_EQ(CallEntry(fw::BcdLog10OnePlus, kOperand), 0);
  EXPECT_TRUE(SameNumber(NumberAt(kOperand), Num("1")));
  // A marked operand, a fraction and a special value are each refused with kind 3.
  for (const BcdNumber& flagged : {Marked("9"), Fraction(), Num("special:F2")}) {
    PutNumber(kOperand, flagged);
    EXPECT_EQ(CallEntry(fw::BcdLog10OnePlus, kOperand), 3);
    EXPECT_TRUE(SameNumber(NumberAt(kOperand), kInvalid));
  }
}

class PairEntriesTest : public OneArgumentEntriesTest {
 protected:
  // The two numbers sit back to back, with the second at kOperand + BcdBytes, as the pair entries
  // expect.
  uint8_t RunPair(void (*entry)(), const BcdNumber& a, const BcdNumber& b) {
    PutNumber(kOperand, a);
    PutNumber(kOperand + fw::BcdBytes, b);
    return CallEntry(entry, kOperand);
  }
  BcdNumber First() const { return NumberAt(kOperand); }
  BcdNumber Second() const { return NumberAt(kOperand + fw::BcdBytes); }
};

TEST_F(PairEntriesTest, MagnitudeOfAnAxisValue) {
  // The magnitude of (0, -7) is 7, and the second part is reset to 0. A marked -3 gives a plain 3.
  EXPECT_EQ(RunPair(fw::BcdPairMagnitude, Num("0"), Num("-7")), 0);
  EXPECT_TRUE(SameNumber(First(), Num("7")));
  EXPECT_TRUE(SameNumber(Second(), Num("0")));
  EXPECT_EQ(RunPair(fw::BcdPairMagnitude, Marked("-3"), Num("0")), 0);
  EXPECT_TRUE(SameNumber(First(), Num("3")));
  EXPECT_TRUE(SameNumber(Second(), Num("0")));
}

// A special part marks the first as the error value; R0 stays 0 for the caller to read
// the kind from the value, and the second part is left as it is.
TEST_F(PairEntriesTest, MagnitudeOfASpecialPart) {
  EXPECT_EQ(RunPair(fw::BcdPairMagnitude, Num("3"), Num("special:F1")), 0);
  EXPECT_TRUE(SameNumber(First(), kInvalid));
  EXPECT_TRUE(SameNumber(Second(), Num("special:F1")));
  EXPECT_EQ(RunPair(fw::BcdPairMagnitude, Num("special:F2"), Num("4")), 0);
  EXPECT_TRUE(SameNumber(First(), kInvalid));
  EXPECT_TRUE(SameNumber(Second(), Num("4")));
}

TEST_F(PairEntriesTest, SquareRootOfAValueThatIsNotReal) {
  // A non-zero second part makes the value not real, so the first part becomes the error value and
  // the call returns kind 3.
  EXPECT_EQ(RunPair(fw::BcdSqrtToPair, Num("4"), Num("1")), 3);
  EXPECT_TRUE(SameNumber(First(), kInvalid));
  EXPECT_TRUE(SameNumber(Second(), Num("1")));
  EXPECT_EQ(RunPair(fw::BcdSqrtToPair, Num("4"), Num("special:F1")), 3);
  EXPECT_TRUE(SameNumber(First(), kInvalid));
  EXPECT_EQ(RunPair(fw::BcdSqrtToPair, Num("special:F1"), Num("0")), 3);
  EXPECT_TRUE(SameNumber(First(), kInvalid));
}

TEST_F(PairEntriesTest, MagnitudeOfAPoint) {
  struct Case {
    const char* re;
    const char* im;
    const char* magnitude;
  };
  // For (3e60, -4e60), squaring would give 1.6e121, past the range. The larger part 4e60 × sqrt(1
  // + (3/4)^2) = 4e60 × 1.25 = 5e60 instead.
  const Case cases[] = {
      {"3", "4", "5"},
      {"-0.3", "0.4", "0.5"},
      {"1", "1", "1.4142135623730950488016"},
      // Squares that would leave the range: the larger part times sqrt(1 + ratio^2).
      {"3e60", "-4e60", "5e60"},
      {"1e60", "1e60", "1.4142135623730950488016e60"},
      {"1e-60", "1e-60", "1.4142135623730950488016e-60"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunPair(fw::BcdPairMagnitude, Num(c.re), Num(c.im)), 0) << c.re << ", " << c.im;
    EXPECT_TRUE(SameNumber(First(), Num(c.magnitude))) << c.re << ", " << c.im;
    EXPECT_TRUE(SameNumber(Second(), Num("0"))) << c.re << ", " << c.im;
  }
}

TEST_F(PairEntriesTest, SquareRootOfARealValue) {
  struct Case {
    const char* re;
    const char* root_re;
    const char* root_im;
  };
  // A negative real's root moves to the second part: -4 gives (0, 2).
  const Case cases[] = {
      {"4", "2", "0"},
      {"-4", "0", "2"},
      {"-2", "0", "1.4142135623730950488016"},
      {"0", "0", "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunPair(fw::BcdSqrtToPair, Num(c.re), Num("0")), 0) << c.re;
    EXPECT_TRUE(SameNumber(First(), Num(c.root_re))) << c.re;
    EXPECT_TRUE(SameNumber(Second(), Num(c.root_im))) << c.re;
  }
}

TEST_F(PairEntriesTest, EveryEntryKeepsItsRegisters) {
  // This runs 18 entries × 4 × 3 operand pairs = 216 calls, and no result is compared in the loop.
  for (void (*entry)() :
       {fw::BcdLog10, fw::BcdLn, fw::BcdExp, fw::BcdPow10, fw::BcdFactorial, fw::BcdSqrt, fw::BcdReciprocal,
        fw::BcdSquare, fw::BcdAbs, fw::BcdIntPart, fw::BcdFracPart, fw::BcdIntegerOpA, fw::BcdRoundUpDigits,
        fw::BcdRoundDigits, fw::BcdConvertAngleUnit, fw::BcdLog10OnePlus, fw::BcdPairMagnitude,
        fw::BcdSqrtToPair}) {
    for (const char* a : {"-2.5", "0", "special:F3", "1e60"}) {
      for (const char* b : {"0", "4", "1e-70"}) {
        // SETUP_ANGLE 4 and R2 6 differ, so BcdConvertAngleUnit converts instead of taking its
        // same-unit path, which writes nothing.
        fw::SETUP_ANGLE = 4;
        Regs.R[2] = 6;
        RunPair(entry, Num(a), Num(b));
      }
    }
  }
}

}  // namespace
