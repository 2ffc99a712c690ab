/*
 * Checks the firmware's digit shifts and integer-part routines on the emulated registers and work
 * slots. Each test loads a fixed byte pattern or a number, sets the count or flag globals the
 * routine reads, calls it with no arguments, and then compares registers, slot bytes and those
 * globals. The register results show that R0 holds the lowest digit pair. Tests that reach the
 * stack end with ExpectStackBalanced.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "firmware/number/bcd_digit_shifts.h"
#include "firmware/number/bcd_integer_part.h"
#include "firmware/number/bcd_work_slot.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;

class DigitShiftTest : public BcdTest {};

TEST_F(DigitShiftTest, RegisterGroupsMoveOneDigit) {
  const uint8_t start[14] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE,
                             0xF0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
  struct Case {
    void (*shift)();
    const char* name;
    uint8_t expected[14];
  };
  // The mantissa shifts cover R0–R11 only. DivTen builds each byte from the next byte's low nibble
  // and its own high nibble, so R0 becomes 0x41 from 0x34 and 0x12, and R11 gets a zero top nibble
  // (0x04). TimesTen moves the other way, so R0 becomes 0x20. The wide shifts work the same way
  // over R1–R13 and leave R0 alone; WideDivTen, for example, ends R13 as 0x06.
  const Case cases[] = {
      {fw::BcdMantissaDivTen,
       "BcdMantissaDivTen",
       {0x41, 0x63, 0x85, 0xA7, 0xC9, 0xEB, 0x0D, 0x1F, 0x21, 0x32, 0x43, 0x04, 0x55, 0x66}},
      {fw::BcdMantissaTimesTen,
       "BcdMantissaTimesTen",
       {0x20, 0x41, 0x63, 0x85, 0xA7, 0xC9, 0xEB, 0x0D, 0x1F, 0x21, 0x32, 0x43, 0x55, 0x66}},
      {fw::BcdWideDivTen,
       "BcdWideDivTen",
       {0x12, 0x63, 0x85, 0xA7, 0xC9, 0xEB, 0x0D, 0x1F, 0x21, 0x32, 0x43, 0x54, 0x65, 0x06}},
      {fw::BcdWideTimesTen,
       "BcdWideTimesTen",
       {0x12, 0x40, 0x63, 0x85, 0xA7, 0xC9, 0xEB, 0x0D, 0x1F, 0x21, 0x32, 0x43, 0x54, 0x65}},
  };
  for (const Case& c : cases) {
    std::memcpy(Regs.R, start, 14);
    c.shift();
    for (int i = 0; i < 14; ++i) EXPECT_EQ(Regs.R[i], c.expected[i]) << c.name << " R" << i;
  }
}

TEST_F(DigitShiftTest, DenormaliseRaisesTheExponentByTheCount) {
  struct Case {
    uint16_t word;
    uint8_t count;
    uint16_t expected_word;
    uint8_t count_after;
    const char* digits_after;
  };
  // The count is added to the BCD exponent word and the mantissa moves down that many digits:
  // 0x0599 + 3 gives 0x0602, and 012345... becomes 000012345.... A count of 30 is cut to 24, the
  // number of mantissa digits. The exponent then rises only to 0x0124, the count reads 24
  // afterwards and every digit is zero.
  const Case cases[] = {
      {0x0599, 3, 0x0602, 3, "000012345000000000000000"},
      {0x0095, 13, 0x0108, 13, "000000000000001234500000"},
      {0x0100, 30, 0x0124, 24, "000000000000000000000000"},
      {0x0100, 0, 0x0100, 0, "012345000000000000000000"},
  };
  for (const Case& c : cases) {
    SetRawSlot(fw::SlotW0, c.word, "012345000000000000000000");
    fw::BcdShiftCount = c.count;
    fw::BcdDenormaliseW0();
    EXPECT_EQ(fw::SlotW0.ExponentWord(), c.expected_word) << int{c.count};
    EXPECT_EQ(fw::BcdShiftCount, c.count_after);
    EXPECT_EQ(fw::SlotW0.ReadMantissa(), MantissaOf(c.digits_after)) << int{c.count};
  }
  ExpectStackBalanced();
}

TEST_F(DigitShiftTest, CountedShiftsOfTheWideValue) {
  uint8_t* w3 = fw::SlotW3.Bytes();
  const uint8_t start[14] = {0xAB, 0x21, 0x43, 0x65, 0x87, 0x09, 0x21,
                             0x43, 0x65, 0x87, 0x09, 0x21, 0x43, 0x65};
  // SlotT0 gets a known pattern that the end of the test checks again, so a shift that writes into
  // that temporary fails.
  for (int i = 0; i < 42; ++i) fw::SlotT0.Bytes()[i] = static_cast<uint8_t>(0xC0 + i);

  std::memcpy(w3, start, 14);
  // Aligning by 1 shifts bytes 1–13 down one digit and keeps byte 0. Byte 1 becomes 0x32 from the
  // 3 of 0x43 and the 2 of 0x21, and byte 13 becomes 0x06.
  fw::BcdShiftCount = 1;
  fw::BcdAlignOperandW3();
  const uint8_t right_one[14] = {0xAB, 0x32, 0x54, 0x76, 0x98, 0x10, 0x32,
                                 0x54, 0x76, 0x98, 0x10, 0x32, 0x54, 0x06};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(w3[i], right_one[i]) << "align 1, byte +" << i;

  std::memcpy(w3, start, 14);
  // 27 is more than the 26 digits in bytes 1–13, so the count is left at 26 and all of those bytes
  // are cleared.
  fw::BcdShiftCount = 27;
  fw::BcdAlignOperandW3();
  EXPECT_EQ(fw::BcdShiftCount, 26);
  EXPECT_EQ(w3[0], 0xAB);
  for (int i = 1; i < 14; ++i) EXPECT_EQ(w3[i], 0) << "align 27, byte +" << i;

  std::memcpy(w3, start, 14);
  // A left shift by 2 moves whole bytes up one place. Bytes 2–13 take the byte below, bytes 0 and
  // 1 end zero, and start[13] is lost.
  fw::BcdShiftCount = 2;
  fw::BcdShiftLeftW3();
  EXPECT_EQ(w3[0], 0);
  EXPECT_EQ(w3[1], 0);
  for (int i = 2; i < 14; ++i) EXPECT_EQ(w3[i], start[i - 1]) << "left 2, byte +" << i;

  std::memcpy(w3, start, 14);
  fw::BcdShiftCount = 0;
  fw::BcdShiftLeftW3();
  for (int i = 0; i < 14; ++i) EXPECT_EQ(w3[i], start[i]) << "left 0, byte +" << i;

  // W1 is aligned the same way.
  std::memcpy(fw::SlotW1.Bytes(), start, 14);
  fw::BcdShiftCount = 2;
  fw::BcdAlignOperand();
  for (int i = 1; i < 13; ++i) EXPECT_EQ(fw::SlotW1.Bytes()[i], start[i + 1]) << "align W1, byte +" << i;
  EXPECT_EQ(fw::SlotW1.Bytes()[13], 0);

  for (int i = 0; i < 42; ++i) EXPECT_EQ(fw::SlotT0.Bytes()[i], 0xC0 + i) << "temporary byte " << i;
  ExpectStackBalanced();
}

TEST_F(DigitShiftTest, RoundAndTruncateToInteger) {
  struct Case {
    void (*routine)();
    uint8_t flag;
    const char* value;
    const char* expected;
  };
  constexpr auto Round = fw::BcdRoundToInteger;
  constexpr auto Trunc = fw::BcdTruncateToInteger;
  // Rounding takes halves away from zero (3.5 gives 4, -2.5 gives -3), while truncation goes
  // toward zero (-2.5 gives -2). With all 23 digits in the integer part (e22) nothing changes, but
  // at e21 truncation drops the last digit. Rounding leaves the compare flag at 0 and truncation
  // at 1, overwriting the 0x77.
  const Case cases[] = {
      {Round, 0, "3.2", "3"},
      {Round, 0, "3.5", "4"},
      {Round, 0, "3.4999999999999999999999", "3"},
      {Round, 0, "0.5", "1"},
      {Round, 0, "0.4999999999999999999999", "0"},
      {Round, 0, "0.05", "0"},
      {Round, 0, "-2.5", "-3"},
      {Round, 0, "-0.6", "-1"},
      {Round, 0, "9.5", "10"},
      {Round, 0, "12.5", "13"},
      {Round, 0, "3e-50", "0"},
      {Round, 0, "1.2345678901234567890123e22", "1.2345678901234567890123e22"},
      {Trunc, 1, "3.7", "3"},
      {Trunc, 1, "-2.5", "-2"},
      {Trunc, 1, "0.5", "0"},
      {Trunc, 1, "0.9999999999999999999999", "0"},
      {Trunc, 1, "12.5", "12"},
      {Trunc, 1, "1.2345678901234567890123e21", "1.234567890123456789012e21"},
      {Trunc, 1, "1.2345678901234567890123e22", "1.2345678901234567890123e22"},
      {Trunc, 1, "0", "0"},
  };
  for (const Case& c : cases) {
    fw::SlotW0.Set(Num(c.value));
    fw::BcdUserCompareFlag = 0x77;
    c.routine();
    EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num(c.expected))) << c.value;
    EXPECT_EQ(fw::BcdUserCompareFlag, c.flag) << c.value;
  }
  fw::SlotW0.Set(Num("special:F3"));
  fw::BcdRoundToInteger();
  EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num("special:F3")));
  EXPECT_EQ(Regs.R[0], 0xF3);
  ExpectStackBalanced();
}

TEST_F(DigitShiftTest, WholeNumberAndFractionTests) {
  struct Case {
    const char* value;
    uint8_t whole;     // BcdWholeNumberTest's R0
    uint8_t fraction;  // BcdFractionTest's R0
    uint8_t units;     // BcdUnitsDigit after an acceptance
  };
  // The whole-number test answers 0 for a whole value and stores the units digit: 7 for
  // 1.0000000000000000000007e22, and 0 at e23, where the units place lies past the stored digits.
  // The fraction test disagrees near 10^22 and answers 1 for values the whole-number test accepts.
  const Case cases[] = {
      {"0", 0, 0, 0},
      {"3.7", 1, 1, 0},
      {"13", 0, 0, 3},
      {"-25", 0, 0, 5},
      {"1.0000000000000000000007e22", 0, 1, 7},
      {"1.0000000000000000000001e21", 1, 1, 0},
      {"1.0000000000000000000010e21", 0, 1, 1},
      {"1.0000000000000000000007e23", 0, 1, 0},
      {"1.0000000000000000000700e23", 0, 0, 0},
      {"5e-1", 1, 1, 0},
      {"1e-60", 1, 1, 0},
  };
  for (const Case& c : cases) {
    for (int test = 0; test < 2; ++test) {
      fw::SlotW0.Set(Num(c.value));
      fw::BcdUnitsDigit = 0x99;
      (test == 0 ? fw::BcdWholeNumberTest : fw::BcdFractionTest)();
      const uint8_t expected = test == 0 ? c.whole : c.fraction;
      EXPECT_EQ(Regs.R[0], expected) << c.value << (test == 0 ? " whole" : " fraction");
      if (expected == 0) {
        EXPECT_EQ(fw::BcdUnitsDigit, c.units) << c.value;
      }
      EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num(c.value)));
    }
  }
  // A special value comes back with its first byte in R0, and the units digit keeps its 0x99.
  fw::SlotW0.Set(Num("special:F4"));
  fw::BcdUnitsDigit = 0x99;
  fw::BcdWholeNumberTest();
  EXPECT_EQ(Regs.R[0], 0xF4);
  EXPECT_EQ(fw::BcdUnitsDigit, 0x99);
  ExpectStackBalanced();
}

}  // namespace
