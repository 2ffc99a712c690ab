/*
 * Drives the BCD add and subtract routines through the work slots. Each run loads SlotW0 and
 * SlotW1, calls one routine with no arguments and reads the result back from W0. Besides the
 * values, the tests check several things left behind by a run: the work bytes BcdUserSumFlag,
 * BcdSignsDiffer and BcdCancelKeepDigits, the aligned state of W1, and that SlotT0 is untouched.
 * BcdCompareMagnitude is checked through R0, the Z flag and the same slots.
 */
#include <gtest/gtest.h>

#include "firmware/number/bcd_add_sub.h"
#include "firmware/number/bcd_work_slot.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;

class AddSubTest : public BcdTest {
 protected:
  // W0 is loaded before W1; the routine reads both slots and leaves its result in W0.
  fw::BcdNumber Run(void (*member)(), const char* w0, const char* w1) {
    fw::SlotW0.Set(Num(w0));
    fw::SlotW1.Set(Num(w1));
    member();
    return fw::SlotW0.ToNumber();
  }
};

struct Case {
  void (*member)();
  const char* name;
  const char* w0;
  const char* w1;
  const char* expected;
};

// Fills two Case fields at once: the routine pointer and its name for failure messages.
#define MEMBER(m) fw::m, #m

// In the listed cases, BcdSubtractWorker gives 0 when the difference lies 19 or more decades below
// the first operand. For example, 123.45 − 123.44999999999999999 = 1e-17 becomes 0, while 1e-16
// survives. BcdSubtractInternal keeps such differences, for example 1e-22 for
// 1.0000000000000000000001 − 1.
TEST_F(AddSubTest, SumsAndDifferences) {
  // BcdReverseSubtract gives W1 − W0, so 1 and 2 give 1. Increment and decrement ignore W1. 1e22 +
  // 1 is exact, while 1e23 + 1 stays 1e23. In subtraction one extra digit survives: 1 − 1e-23
  // gives 0.99999999999999999999999, whereas 1 + 1e-23 stays 1.
  const Case cases[] = {
      {MEMBER(BcdAddWorker), "1", "2", "3"},
      {MEMBER(BcdAddWorker), "5", "-3", "2"},
      {MEMBER(BcdAddWorker), "-5", "3", "-2"},
      {MEMBER(BcdAddWorker), "1.5", "-1.5", "0"},
      {MEMBER(BcdAddWorker), "0.5", "-0.25", "0.25"},
      {MEMBER(BcdAddWorker), "0", "0", "0"},
      {MEMBER(BcdAddWorker), "0", "-3", "-3"},
      {MEMBER(BcdAddWorker), "-3", "0", "-3"},
      {MEMBER(BcdSubtractWorker), "1", "2", "-1"},
      {MEMBER(BcdSubtractWorker), "5", "-3", "8"},
      {MEMBER(BcdSubtractWorker), "-5", "3", "-8"},
      {MEMBER(BcdSubtractWorker), "0", "0", "0"},
      {MEMBER(BcdSubtractWorker), "0", "5", "-5"},
      {MEMBER(BcdSubtractWorker), "5", "0", "5"},
      {MEMBER(BcdSubtractWorker), "-5", "-5", "0"},
      {MEMBER(BcdReverseSubtract), "1", "2", "1"},
      {MEMBER(BcdReverseSubtract), "5", "-3", "-8"},
      {MEMBER(BcdReverseSubtract), "5", "0", "-5"},
      {MEMBER(BcdIncrement), "1", "0", "2"},
      {MEMBER(BcdIncrement), "-5", "0", "-4"},
      {MEMBER(BcdIncrement), "1.5", "0", "2.5"},
      {MEMBER(BcdIncrement), "-1", "0", "0"},
      {MEMBER(BcdIncrement), "1e22", "0", "1.0000000000000000000001e22"},
      {MEMBER(BcdIncrement), "1e23", "0", "1e23"},
      {MEMBER(BcdIncrement), "9.9999999999999999999999e99", "0", "9.9999999999999999999999e99"},
      {MEMBER(BcdIncrement), "7", "special:F3", "8"},  // W1 is ignored
      {MEMBER(BcdDecrement), "1", "0", "0"},
      {MEMBER(BcdDecrement), "5", "0", "4"},
      {MEMBER(BcdDecrement), "-5", "0", "-6"},
      {MEMBER(BcdDecrement), "1.5", "0", "0.5"},
      {MEMBER(BcdDecrement), "1e-50", "0", "-1"},
      // Truncation, the guard digit and the operand that shifts out.
      {MEMBER(BcdAddWorker), "1", "1e-22", "1.0000000000000000000001"},
      {MEMBER(BcdAddWorker), "1", "1e-23", "1"},
      {MEMBER(BcdAddWorker), "1", "9.9e-23", "1"},
      {MEMBER(BcdAddWorker), "9.9999999999999999999999", "9.9999999999999999999999",
       "19.999999999999999999999"},
      {MEMBER(BcdSubtractInternal), "1", "1e-22", "0.9999999999999999999999"},
      {MEMBER(BcdSubtractInternal), "1", "1e-23", "0.99999999999999999999999"},
      {MEMBER(BcdSubtractInternal), "1", "1.5e-23", "0.99999999999999999999999"},
      {MEMBER(BcdSubtractInternal), "1", "5e-24", "1"},
      {MEMBER(BcdSubtractInternal), "1", "1e-31", "1"},
      // The ends of the range.
      {MEMBER(BcdAddWorker), "1e99", "9e99", "special:F3"},
      {MEMBER(BcdAddWorker), "-9e99", "-1e99", "special:F3"},
      {MEMBER(BcdAddWorker), "1e-99", "1e-99", "2e-99"},
      {MEMBER(BcdAddWorker), "1e-99", "-1.1e-99", "0"},
      // The cancellation rule belongs to the user level only.
      {MEMBER(BcdSubtractWorker), "1.0000000000000000000001", "1", "0"},
      {MEMBER(BcdSubtractInternal), "1.0000000000000000000001", "1", "1e-22"},
      {MEMBER(BcdSubtractWorker), "5", "4.999999999999999999", "1e-18"},
      {MEMBER(BcdSubtractInternal), "5", "4.999999999999999999", "1e-18"},
      {MEMBER(BcdSubtractWorker), "5", "4.9999999999999999999", "0"},
      {MEMBER(BcdSubtractWorker), "1", "0.999999999999999999", "1e-18"},
      {MEMBER(BcdSubtractWorker), "1", "0.9999999999999999999", "0"},
      {MEMBER(BcdSubtractInternal), "1", "0.9999999999999999999", "1e-19"},
      {MEMBER(BcdSubtractWorker), "123.45", "123.4499999999999999", "1e-16"},
      {MEMBER(BcdSubtractWorker), "123.45", "123.44999999999999999", "0"},
      {MEMBER(BcdSubtractInternal), "123.45", "123.44999999999999999", "1e-17"},
      // Special operands: the first wins, else the second is the result.
      {MEMBER(BcdAddWorker), "special:F3", "2", "special:F3"},
      {MEMBER(BcdAddWorker), "2", "special:F5", "special:F5"},
      {MEMBER(BcdSubtractWorker), "special:F1", "special:F5", "special:F1"},
      {MEMBER(BcdDecrement), "special:F2", "0", "special:F2"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameNumber(Run(c.member, c.w0, c.w1), Num(c.expected)))
        << c.name << " " << c.w0 << " , " << c.w1;
  }
  // Checked once, after all cases have run, so any imbalance left by any routine shows here.
  ExpectStackBalanced();
}

TEST_F(AddSubTest, WorkBytesTellWhatTheRunDid) {
  // The preset 0x55 survives both special-operand runs, so the flag is written only when both
  // operands are numbers. Then a worker sum sets it to 1 and an internal sum sets it to 0.
  fw::BcdUserSumFlag = 0x55;
  Run(fw::BcdAddWorker, "special:F3", "2");
  EXPECT_EQ(fw::BcdUserSumFlag, 0x55);
  Run(fw::BcdAddWorker, "2", "special:F5");
  EXPECT_EQ(fw::BcdUserSumFlag, 0x55);

  Run(fw::BcdAddWorker, "1", "2");
  EXPECT_EQ(fw::BcdUserSumFlag, 1);
  EXPECT_EQ(fw::BcdSignsDiffer, 0);
  Run(fw::BcdAddInternal, "5", "-3");
  EXPECT_EQ(fw::BcdUserSumFlag, 0);
  // BcdSignsDiffer is 6 when the operands' signs differ and 0 when they match.
  EXPECT_EQ(fw::BcdSignsDiffer, 6);

  fw::BcdCancelKeepDigits = 0;
  Run(fw::BcdAddWorker, "1", "2");
  EXPECT_EQ(fw::BcdCancelKeepDigits, 0);  // only a user-level subtraction of magnitudes sets it
  Run(fw::BcdSubtractWorker, "1", "0.5");
  // After the worker subtraction 1 − 0.5, BcdCancelKeepDigits reads 4.
  EXPECT_EQ(fw::BcdCancelKeepDigits, 4);
}

TEST_F(AddSubTest, W1IsLeftAsTheAlignmentMadeIt) {
  // 1 - 1e-31: out of reach, nothing shifted; W1 carries the result's sign.
  Run(fw::BcdSubtractInternal, "1", "1e-31");
  EXPECT_TRUE(SameNumber(fw::SlotW1.ToNumber(), Num("1e-31")));
  // W1's digits move one place down; the last one lands in its exponent's high byte and
  // is lost to the sum.
  EXPECT_TRUE(SameNumber(Run(fw::BcdAddInternal, "3", "0.25000000000000000000007"), Num("3.25")));
  EXPECT_EQ(fw::SlotW1.Lead(), 0x00);
  EXPECT_EQ(fw::SlotW1.Bytes()[12], 0x25);
  EXPECT_EQ(fw::SlotW1.Bytes()[1], 0x70);
  EXPECT_EQ(fw::SlotW1.Bytes()[0], 0x99);  // byte +0 stays
  // The operands swap when the second is larger: W1 then holds the first.
  Run(fw::BcdAddInternal, "0.25", "3");
  EXPECT_EQ(fw::SlotW1.Bytes()[12], 0x25);
  EXPECT_EQ(fw::SlotW1.Bytes()[1], 0x00);
  EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num("3.25")));
}

TEST_F(AddSubTest, TemporariesSurvive) {
  // All 42 bytes of SlotT0 get distinct values so that any write by the subtraction shows.
  for (int i = 0; i < 42; ++i) fw::SlotT0.Bytes()[i] = static_cast<uint8_t>(i + 1);
  Run(fw::BcdSubtractWorker, "123.45", "0.0000000012345");
  for (int i = 0; i < 42; ++i) EXPECT_EQ(fw::SlotT0.Bytes()[i], i + 1);
}

// R0 is 1 only when |W0| < |W1|, with Z set when R0 is 0. When the signs differ, W1's sign is
// flipped, so -3 and 2 leave -2 in W1. W0 is never changed.
TEST_F(AddSubTest, CompareMagnitude) {
  struct MagnitudeCase {
    const char* w0;
    const char* w1;
    uint8_t less;
    uint8_t signs_differ;
    const char* w1_after;
  };
  const MagnitudeCase cases[] = {
      {"1", "2", 1, 0, "2"},       {"2", "1", 0, 0, "1"},        {"-3", "2", 0, 6, "-2"},
      {"2", "-3", 1, 6, "3"},      {"-3", "-3", 0, 0, "-3"},     {"0", "1e-99", 1, 0, "1e-99"},
      {"1.5", "1.4", 0, 0, "1.4"}, {"1.4", "-1.5", 1, 6, "1.5"}, {"0.5", "5", 1, 0, "5"},
  };
  for (const MagnitudeCase& c : cases) {
    fw::SlotW0.Set(Num(c.w0));
    fw::SlotW1.Set(Num(c.w1));
    fw::BcdCompareMagnitude();
    EXPECT_EQ(Regs.R[0], c.less) << c.w0 << " , " << c.w1;
    EXPECT_EQ(Regs.Flag(emu::FlagZ), c.less == 0) << c.w0 << " , " << c.w1;
    EXPECT_EQ(fw::BcdSignsDiffer, c.signs_differ) << c.w0 << " , " << c.w1;
    EXPECT_TRUE(SameNumber(fw::SlotW1.ToNumber(), Num(c.w1_after))) << c.w0 << " , " << c.w1;
    EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num(c.w0)));
  }
  // A special operand answers 0 and changes nothing.
  fw::BcdSignsDiffer = 0x33;
  fw::SlotW0.Set(Num("special:F3"));
  fw::SlotW1.Set(Num("-2"));
  fw::BcdCompareMagnitude();
  EXPECT_EQ(Regs.R[0], 0);
  EXPECT_EQ(fw::BcdSignsDiffer, 0x33);
  EXPECT_TRUE(SameNumber(fw::SlotW1.ToNumber(), Num("-2")));
  ExpectStackBalanced();
}

}  // namespace
