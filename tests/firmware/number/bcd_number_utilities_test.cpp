/*
 * Tests the small helper routines that classify, convert, copy, scale and compare BCD numbers held
 * in emulated RAM. Most cases go through RunOn. It stores the operands at NumberAddressA and
 * NumberAddressB, points ER0 and ER2 at them, fills R4-R15 with a pattern that must survive, and
 * returns R0 as the routine's answer. The tests then read the operand back from RAM. Each case
 * therefore checks both the answer and what the routine left in memory, and most tests end by
 * requiring a balanced stack.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "firmware/number/bcd_constants.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_work_slot.h"
#include "runtime/code_tables.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;
using fw::BcdNumber;

// 2*sqrt(3)/5 + 1/2 in compact root form, with the two sign bytes given.
BcdNumber RootForm(uint8_t second_term_sign, uint8_t first_term_sign) {
  // Only bytes 12 and 13 come from the arguments, so the SignOf and Negate cases built from this
  // differ in their sign bytes alone.
  return {0x80, 0x03, 0x02, 0x05, 0x00, 0x01, 0x01, 0x02, 0, 0, 0, 0, second_term_sign, first_term_sign};
}

class NumberUtilityTest : public BcdTest {
 protected:
  // Runs a routine on [ER0] (and [ER2]) and checks that R4-R15 come back as they were.
  uint8_t RunOn(void (*routine)(), const BcdNumber& a, const BcdNumber& b = {}) {
    // Both slots are written on every call, so no value from an earlier case is left at B even for
    // one-operand routines.
    PutNumber(NumberAddressA, a);
    PutNumber(NumberAddressB, b);
    Regs.SetER(0, NumberAddressA);
    Regs.SetER(2, NumberAddressB);
    // R4-R15 get 0x74 to 0x7F. A routine that uses any of them without restoring it fails the loop
    // after the call.
    for (int i = 4; i < 16; ++i) Regs.R[i] = static_cast<uint8_t>(0x70 + i);
    routine();
    for (int i = 4; i < 16; ++i) EXPECT_EQ(Regs.R[i], 0x70 + i) << "R" << i;
    // R0 holds the routine's answer, which is a sign code, a kind or a byte, depending on the
    // routine.
    return Regs.R[0];
  }
};

TEST_F(NumberUtilityTest, SignOf) {
  struct Case {
    BcdNumber value;
    uint8_t sign;
  };
  BcdNumber marked = Num("-4");
  // OR-ing 0x40 into the lead byte marks the number, and the case below shows the mark does not
  // change the sign reported for -4.
  marked[0] |= 0x40;
  // In the root-form cases, the result follows the first-term sign in byte 13 whenever that byte
  // is non-zero, and the second-term sign in byte 12 only when byte 13 is 0. Special values answer
  // BcdSignUnclassified, and 1e-99, the smallest exponent, is still positive.
  const Case cases[] = {
      {Num("-0.356563782"), fw::BcdSignNegative},
      {Num("0"), fw::BcdSignZero},
      {marked, fw::BcdSignNegative},
      {BcdNumber{0x43, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x01}, fw::BcdSignPositive},
      {Num("special:F3"), fw::BcdSignUnclassified},
      {Num("special:60"), fw::BcdSignUnclassified},
      {BcdNumber{0x21, 0xA2, 0xA3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x05, 0x06}, fw::BcdSignNegative},  // -1 2/3
      {Num("1e-99"), fw::BcdSignPositive},
      // Root forms: byte 12 signs the second term, byte 13 the first (0 when absent).
      {RootForm(0x01, 0x01), fw::BcdSignPositive},
      {RootForm(0x06, 0x06), fw::BcdSignNegative},
      {RootForm(0x06, 0x00), fw::BcdSignNegative},
      {RootForm(0x01, 0x00), fw::BcdSignPositive},
      {RootForm(0x00, 0x06), fw::BcdSignNegative},
      {RootForm(0x05, 0x01), fw::BcdSignPositive},  // -(-2*sqrt(3)): the zero second term flipped too
      {RootForm(0x00, 0x01), fw::BcdSignPositive},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunOn(fw::BcdSignOf, c.value), c.sign) << BcdText(c.value);
    // The sign query must leave the operand exactly as stored.
    EXPECT_EQ(NumberAt(NumberAddressA), c.value);
  }
  ExpectStackBalanced();
}

TEST_F(NumberUtilityTest, Negate) {
  struct Case {
    BcdNumber value;
    BcdNumber expected;
    uint8_t kind;
  };
  // Negation changes root-form sign bytes as follows: 0x01 becomes 0x06 in either term, and an
  // absent first term (0x00) stays absent. A 0x06 first term with an empty second term becomes
  // 0x01 with 0x05. special:F3 is left as it is and reported as kind 3.
  const Case cases[] = {
      {BcdNumber{0x40}, BcdNumber{0x40}, 0},
      {Num("5"), BcdNumber{0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x06}, 0},
      {Num("-0.5"), Num("0.5"), 0},
      {Num("0"), Num("0"), 0},
      {Num("special:F3"), Num("special:F3"), 3},
      {RootForm(0x01, 0x01), RootForm(0x06, 0x06), 0},
      {RootForm(0x01, 0x00), RootForm(0x06, 0x00), 0},
      {RootForm(0x00, 0x06), RootForm(0x05, 0x01), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunOn(fw::BcdNegate, c.value), c.kind) << BcdText(c.value);
    EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), c.expected)) << BcdText(c.value);
    // Negating the result again must give back the starting value, so each sign-byte change above
    // has to be reversible.
    RunOn(fw::BcdNegate, NumberAt(NumberAddressA));
    EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), c.value)) << "twice " << BcdText(c.value);
  }
  ExpectStackBalanced();
}

TEST_F(NumberUtilityTest, SetKindAndSmallIntegers) {
  struct KindCase {
    uint8_t r2, lead;
  };
  // BcdSetKind replaces the whole number with one lead byte and zeros. R2 from 1 to 15 gives 0xF0
  // | R2 (1 → 0xF1, 15 → 0xFF), while 0 and 16 both give 0xF3. R0 is 0 in every case.
  for (const KindCase c : {KindCase{0, 0xF3}, KindCase{16, 0xF3}, KindCase{15, 0xFF}, KindCase{1, 0xF1}}) {
    PutNumber(NumberAddressA, Num("123"));
    Regs.SetER(0, NumberAddressA);
    Regs.R[2] = c.r2;
    fw::BcdSetKind();
    EXPECT_EQ(NumberAt(NumberAddressA), (BcdNumber{c.lead})) << int{c.r2};
    EXPECT_EQ(Regs.R[0], 0);
  }
  struct SmallCase {
    uint8_t r2;
    const char* expected;
    uint8_t r0;
  };
  // Digits 0 to 9 are written as that number with R0 = 0 and Z set. For 10 and 200 the routine
  // writes 0, returns 0xF0 and sets S.
  for (const SmallCase c :
       {SmallCase{7, "7", 0}, SmallCase{0, "0", 0}, SmallCase{10, "0", 0xF0}, SmallCase{200, "0", 0xF0}}) {
    PutNumber(NumberAddressA, Num("123"));
    Regs.SetER(0, NumberAddressA);
    Regs.R[2] = c.r2;
    fw::BcdSetSmallInt();
    EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), Num(c.expected))) << int{c.r2};
    EXPECT_EQ(Regs.R[0], c.r0);
    EXPECT_EQ(Regs.Flag(emu::FlagZ), c.r0 == 0);
    EXPECT_EQ(Regs.Flag(emu::FlagS), c.r0 == 0xF0);
  }
}

TEST_F(NumberUtilityTest, KindFlagsAndCopies) {
  PutNumber(NumberAddressA, Num("special:F5"));
  Regs.SetER(0, NumberAddressA);
  fw::BcdKind();
  EXPECT_EQ(Regs.R[0], 5);
  Regs.SetER(0, NumberAddressA);  // R0 held the answer
  fw::BcdFlags();
  // For a special value, BcdFlags answers 0xF0 and sets S, while BcdKind above gave its kind, 5.
  EXPECT_EQ(Regs.R[0], 0xF0);
  EXPECT_TRUE(Regs.Flag(emu::FlagS));
  PutNumber(NumberAddressA, Num("9"));
  Regs.SetER(0, NumberAddressA);
  fw::BcdKind();
  EXPECT_EQ(Regs.R[0], 0);
  EXPECT_TRUE(Regs.Flag(emu::FlagZ));

  // A copy from the data image; registers kept, flags from the last four bytes.
  Regs.SetER(0, NumberAddressA);
  // DataObjectAddress gives the emulated address of the image entry, so BcdCopy reads it as it
  // would any other source.
  Regs.SetER(2, emu::DataObjectAddress(&fw::BcdConstImage[8]));  // 1000
  // QR8 and ER6 hold distinct patterns, so a register the copy uses as scratch without restoring
  // it is caught.
  Regs.SetQR(8, 0x8877665544332211ULL);
  Regs.SetER(6, 0x6666);
  fw::BcdCopy();
  EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), Num("1000")));
  EXPECT_EQ(Regs.ER(0), NumberAddressA);
  EXPECT_EQ(Regs.QR(8), 0x8877665544332211ULL);
  EXPECT_EQ(Regs.ER(6), 0x6666);
  EXPECT_FALSE(Regs.Flag(emu::FlagZ));

  // Outside the RAM nothing is written (and nothing breaks).
  Regs.SetER(0, 0xF800);
  // No expectation follows; this case only needs the call to return.
  fw::BcdCopy();

  // A pair whose destination starts one number after its source: the second number moves first.
  PutNumber(NumberAddressA, Num("1"));
  PutNumber(NumberAddressA + 14, Num("2"));
  Regs.SetER(0, NumberAddressA + 14);
  Regs.SetER(2, NumberAddressA);
  fw::BcdCopyPair();
  EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA + 14), Num("1")));
  EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA + 28), Num("2")));
}

TEST_F(NumberUtilityTest, ByteAndExponentConversions) {
  struct ToByteCase {
    const char* value;
    uint8_t byte;
  };
  // For whole parts 0 to 255 the answer is that whole part (255.9 → 255, 42.5 → 42). Negatives,
  // values below 1 and values past 255 (1000) all answer 0.
  for (const ToByteCase c :
       {ToByteCase{"255.9", 255}, ToByteCase{"-3", 0}, ToByteCase{"0.7", 0}, ToByteCase{"1000", 0},
        ToByteCase{"1", 1}, ToByteCase{"42.5", 42}, ToByteCase{"0", 0}}) {
    EXPECT_EQ(RunOn(fw::BcdToByte, Num(c.value)), c.byte) << c.value;
  }
  BcdNumber marked = Num("12");
  marked[0] |= 0x40;
  EXPECT_EQ(RunOn(fw::BcdToByte, marked), 0);

  struct ExponentCase {
    BcdNumber value;
    uint16_t exponent;
  };
  // The exponent comes back in ER0 as a 16-bit two's-complement value, and the sign is ignored.
  // For example 0.5 gives -1 (0xFFFF), 256 gives 2, and 1e-99 gives -99.
  const ExponentCase exponents[] = {
      {Num("0.5"), 0xFFFF},
      {Num("256"), 2},
      {Num("-256"), 2},
      {Num("0"), 0},
      {Num("1e-99"), static_cast<uint16_t>(-99)},
      {Num("-9e99"), 99},
      {Num("special:23"), 0x5000},
  };
  for (const ExponentCase& c : exponents) {
    RunOn(fw::BcdExponentOf, c.value);
    EXPECT_EQ(Regs.ER(0), c.exponent) << BcdText(c.value);
  }

  // Every byte value is in the decimal-model table; here the frame.
  Regs.SetER(0, NumberAddressA);
  // Any byte would do for the value; this case checks the frame: 203 lands in RAM and QR8
  // survives.
  Regs.R[2] = 203;
  Regs.SetQR(8, 0x0807060504030201ULL);
  fw::BcdFromByte();
  EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), Num("203")));
  EXPECT_EQ(Regs.QR(8), 0x0807060504030201ULL);
  ExpectStackBalanced();
}

TEST_F(NumberUtilityTest, ScaleByPowerOfTen) {
  struct Case {
    BcdNumber value;
    int n;
    const char* expected;
    uint8_t kind;
  };
  BcdNumber marked = Num("5");
  marked[0] |= 0x40;
  // Traced cases: 5e98 × 10^2 = 5e100 is past the range, so the result is special:F3 with kind 3.
  // 5e-98 × 10^-3 and 1.5e-98 × 10^-2 fall below it and become 0. A count of 256 has low byte 0,
  // so 3 is unchanged.
  const Case cases[] = {
      {Num("5e98"), 2, "special:F3", 3},
      {Num("5e-98"), -3, "0", 0},
      {Num("2"), 0, "2", 0},
      {Num("2"), -1, "0.2", 0},
      {Num("-2.5"), 99, "-2.5e99", 0},
      {Num("1e-99"), -1, "0", 0},   // exponent -100: below the range
      {Num("-1e-99"), -1, "0", 0},  // the same for a negative number
      {Num("1.5e-98"), -2, "0", 0},
      {Num("3"), 256, "3", 0},  // only the low byte of the count
      {Num("0"), 50, "0", 0},
      {marked, 1, "special:F3", 3},
      {Num("special:F1"), 1, "special:F3", 3},
  };
  for (const Case& c : cases) {
    // A negative n reaches ER2 as its 16-bit two's complement, for example -1 as 0xFFFF.
    Regs.SetER(2, static_cast<uint16_t>(c.n));
    PutNumber(NumberAddressA, c.value);
    Regs.SetER(0, NumberAddressA);
    fw::BcdScaleByPowerOfTen();
    EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), Num(c.expected))) << BcdText(c.value) << " n=" << c.n;
    EXPECT_EQ(Regs.R[0], c.kind) << BcdText(c.value) << " n=" << c.n;
  }
  ExpectStackBalanced();
}

TEST_F(NumberUtilityTest, CompareAndApplySign) {
  // In the default mode, 1 and 1 + 1e-22 compare as less. BcdCompareMode1 calls them equal and
  // sets BcdUserCompareFlag to 1.
  EXPECT_EQ(RunOn(fw::BcdCompare, Num("1"), Num("1.0000000000000000000001")), fw::BcdLess);
  EXPECT_EQ(fw::BcdUserCompareFlag, 0);
  EXPECT_EQ(RunOn(fw::BcdCompareMode1, Num("1"), Num("1.0000000000000000000001")), fw::BcdEqual);
  EXPECT_EQ(fw::BcdUserCompareFlag, 1);
  EXPECT_EQ(RunOn(fw::BcdCompare, Num("special:F3"), Num("1")), fw::BcdNotComparable);
  // A lead byte of 0x0A makes the second operand not comparable, as a special first operand does.
  EXPECT_EQ(RunOn(fw::BcdCompare, Num("1"), (BcdNumber{0x0A})), fw::BcdNotComparable);
  EXPECT_EQ(RunOn(fw::BcdCompare, Num("-2"), Num("1")), fw::BcdLess);
  EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), Num("-2")));  // the operands stay in memory

  struct Case {
    const char* value;
    const char* sign_of;
    const char* expected;
    uint8_t kind;
  };
  // The result is |value| with the sign of sign_of, and a zero sign_of gives 0 (7 with 0 → 0). A
  // special sign_of gives special:F3 with kind 3, while a special value keeps itself and its own
  // kind, 5.
  const Case cases[] = {
      {"7", "-0.1", "-7", 0},
      {"7", "0", "0", 0},
      {"-7", "3", "-7", 0},
      {"-7", "-3", "7", 0},
      {"0", "-3", "0", 0},
      {"7", "special:F2", "special:F3", 3},
      {"special:F5", "-1", "special:F5", 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunOn(fw::BcdApplySignOf, Num(c.value), Num(c.sign_of)), c.kind)
        << c.value << " , " << c.sign_of;
    EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), Num(c.expected))) << c.value << " , " << c.sign_of;
  }
  ExpectStackBalanced();
}

TEST_F(NumberUtilityTest, FlagHandling) {
  BcdNumber marked = Num("2.0000000000000000000001");
  marked[0] |= 0x40;
  // The lead-byte flag nibble here is 0x2, not 0x4, so BcdDropFlag must leave this number
  // untouched.
  BcdNumber fraction = BcdNumber{0x23, 0xA4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x03, 0x01};

  // Dropping the mark: only a flag nibble of exactly 0x4.
  RunOn(fw::BcdDropFlag, marked);
  EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), Num("2.0000000000000000000001")));
  RunOn(fw::BcdDropFlag, fraction);
  EXPECT_EQ(NumberAt(NumberAddressA), fraction);

  // The snap keeps the mark while the value stays below 10^7.
  struct Case {
    BcdNumber value;
    BcdNumber expected;
  };
  BcdNumber marked_two = Num("2");
  marked_two[0] |= 0x40;
  BcdNumber marked_big = Num("9999999.9999999999999999");
  marked_big[0] |= 0x40;
  // The snap brings 2.0000000000000000000001 to 2 with or without the mark. Marked 9999999.999…
  // snaps to 1e7, which reaches 10^7 and so comes out unmarked. The fraction and the special value
  // pass unchanged.
  const Case cases[] = {
      {Num("2.0000000000000000000001"), Num("2")},
      {marked, marked_two},
      {marked_big, Num("1e7")},
      {fraction, fraction},
      {Num("special:F3"), Num("special:F3")},
  };
  for (const Case& c : cases) {
    RunOn(fw::BcdAdjustKeepFlag, c.value);
    EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), c.expected)) << BcdText(c.value);
  }

  // Clearing the mark and converting: Z alone answers; ER0 and ER2 are kept.
  BcdNumber marked_plain = Num("-2.5");
  marked_plain[0] |= 0x40;
  PutNumber(NumberAddressA, marked_plain);
  Regs.SetER(0, NumberAddressA);
  Regs.SetER(2, NumberAddressB);
  // The marked -2.5 loses its mark and keeps its value; Z is set and both pointers are preserved.
  fw::BcdClearFlagNormalize();
  EXPECT_TRUE(Regs.Flag(emu::FlagZ));
  EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), Num("-2.5")));
  EXPECT_EQ(Regs.ER(0), NumberAddressA);
  EXPECT_EQ(Regs.ER(2), NumberAddressB);
  // A lead byte of 0x60 is left as it is, and Z comes back clear.
  PutNumber(NumberAddressA, BcdNumber{0x60});
  fw::BcdClearFlagNormalize();
  EXPECT_FALSE(Regs.Flag(emu::FlagZ));
  EXPECT_EQ(NumberAt(NumberAddressA), (BcdNumber{0x60}));
  ExpectStackBalanced();
}

TEST_F(NumberUtilityTest, WholeNumberChecks) {
  struct Case {
    BcdNumber value;
    uint8_t in_range;  // BcdIsWholeInRange
    uint8_t below_1e10, below_1e23;
  };
  BcdNumber marked_five = Num("5");
  marked_five[0] |= 0x40;
  // BcdIsWholeInRange answers 0 only for 2, 9999999999 and the marked 5. The two bound checks
  // answer 0 for whole numbers below their bound, zero and negatives included. They answer 0xF0
  // for fractions, the marked 5, specials and values at the bound: 1e10 is 0xF0 for the first
  // check but 0 for the second.
  const Case cases[] = {
      {Num("2"), 0, 0, 0},          {Num("1"), 1, 0, 0},
      {Num("9999999999"), 0, 0, 0}, {Num("1e10"), 1, 0xF0, 0},
      {Num("2.5"), 1, 0xF0, 0xF0},  {marked_five, 0, 0xF0, 0xF0},
      {Num("-5"), 1, 0, 0},         {Num("0"), 1, 0, 0},
      {Num("1e23"), 1, 0xF0, 0xF0}, {Num("special:F3"), 1, 0xF0, 0xF0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunOn(fw::BcdIsWholeInRange, c.value), c.in_range) << BcdText(c.value);
    // The range check must not modify its operand.
    EXPECT_EQ(NumberAt(NumberAddressA), c.value);
    EXPECT_EQ(RunOn(fw::BcdIsWholeBelow1e10, c.value), c.below_1e10) << BcdText(c.value);
    EXPECT_EQ(RunOn(fw::BcdIsWholeBelow1e23, c.value), c.below_1e23) << BcdText(c.value);
  }
  EXPECT_EQ(RunOn(fw::BcdIsOdd, Num("13")), 1);
  EXPECT_EQ(RunOn(fw::BcdIsOdd, Num("4")), 0);
  // 2.5 is not whole, so it is reported as not odd.
  EXPECT_EQ(RunOn(fw::BcdIsOdd, Num("2.5")), 0);
  ExpectStackBalanced();
}

TEST_F(NumberUtilityTest, ConstantsEAndPi) {
  RunOn(fw::BcdLoadE, Num("1"));
  // Both constants are compared as exact 14-byte images, so the starting 1 has to be overwritten
  // completely.
  EXPECT_EQ(NumberAt(NumberAddressA),
            (BcdNumber{0x02, 0x71, 0x82, 0x81, 0x82, 0x84, 0x59, 0x04, 0x52, 0x35, 0x36, 0x02, 0x00, 0x01}));
  RunOn(fw::BcdLoadPi, Num("1"));
  EXPECT_EQ(NumberAt(NumberAddressA),
            (BcdNumber{0x03, 0x14, 0x15, 0x92, 0x65, 0x35, 0x89, 0x79, 0x32, 0x38, 0x46, 0x26, 0x00, 0x01}));
  ExpectStackBalanced();
}

}  // namespace
