/*
 * Tests of the firmware's digit snapping, rounding at a digit, operand checks, lead-byte flag
 * tests, absolute value, whole-number tests and units-digit parity. Each test loads a work slot
 * (W0, W1 or W3) or a number in memory, calls one routine, then compares the slot, R0 or the Z
 * flag against a table of cases. Most tests end with ExpectStackBalanced.
 */
#include <gtest/gtest.h>

#include "firmware/number/bcd_operand_checks.h"
#include "firmware/number/bcd_snap_round.h"
#include "firmware/number/bcd_whole_tests.h"
#include "firmware/number/bcd_work_slot.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;

class SnapAndCheckTest : public BcdTest {};

// Each case pairs a snap routine with an input and the number it must leave in W0.
// BcdSnapLastDigits clears a tail of zeros ending in a small digit, as in ...0009 becoming
// ...0000. It rounds a tail of nines up, so 9.999...91 becomes 10. Values without such a tail, and
// specials, pass through unchanged. BcdSnapCoarse acts at about 15 significant digits, so
// ...4500009876 becomes ...45 and ...4599991234 becomes ...46.
TEST_F(SnapAndCheckTest, SnapLastDigitsAndCoarse) {
  struct Case {
    void (*snap)();
    const char* value;
    const char* expected;
  };
  const Case cases[] = {
      {fw::BcdSnapLastDigits, "1.2345678901234567890009", "1.2345678901234567890000"},
      {fw::BcdSnapLastDigits, "1.234567890123456789001", "1.234567890123456789001"},
      {fw::BcdSnapLastDigits, "1.234567890123456789999", "1.234567890123456789999"},
      {fw::BcdSnapLastDigits, "1.2345678901234567899991", "1.23456789012345679"},
      {fw::BcdSnapLastDigits, "9.9999999999999999999991", "10"},
      {fw::BcdSnapLastDigits, "-3.0000000000000000000005", "-3"},
      {fw::BcdSnapLastDigits, "4.9999999999999999999999e-1", "0.5"},
      {fw::BcdSnapLastDigits, "2.0000000000000000000001", "2"},
      {fw::BcdSnapLastDigits, "special:F3", "special:F3"},
      {fw::BcdSnapCoarse, "1.2345678901234500009876", "1.23456789012345"},
      {fw::BcdSnapCoarse, "1.2345678901234599991234", "1.23456789012346"},
      {fw::BcdSnapCoarse, "1.234567890123456789", "1.234567890123456789"},
  };
  for (const Case& c : cases) {
    // W0 is reloaded for every case, so no case depends on what the previous one left behind.
    fw::SlotW0.Set(Num(c.value));
    c.snap();
    EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num(c.expected))) << c.value;
  }
  ExpectStackBalanced();
}

// BcdSnapEntry works on the number whose address is in ER0. It returns in R0 3 for special:F3 and
// 0 for special:40 and for plain numbers. It records ER0 and ER2 in BcdResultAddress and
// BcdResult2Address.
TEST_F(SnapAndCheckTest, SnapEntryWorksInMemoryOnPlainNumbersOnly) {
  struct Case {
    const char* value;
    const char* expected;
    uint8_t kind;
  };
  const Case cases[] = {
      {"1.2345678901234599991234", "1.23456789012346", 0},
      {"special:F3", "special:F3", 3},
      {"special:40", "special:40", 0},
  };
  for (const Case& c : cases) {
    PutNumber(NumberAddressA, Num(c.value));
    Regs.SetER(0, NumberAddressA);
    // ER2, QR8 and XR4 get distinctive values so that any register the entry clobbers shows up in
    // the checks below.
    Regs.SetER(2, 0x1234);
    Regs.SetQR(8, 0x0123456789ABCDEFULL);
    Regs.SetXR(4, 0xCAFEF00D);
    fw::BcdSnapEntry();
    EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), Num(c.expected))) << c.value;
    EXPECT_EQ(Regs.R[0], c.kind) << c.value;
    EXPECT_EQ(fw::BcdResultAddress, NumberAddressA);
    EXPECT_EQ(fw::BcdResult2Address, 0x1234);
    EXPECT_EQ(Regs.QR(8), 0x0123456789ABCDEFULL);
    EXPECT_EQ(Regs.XR(4), 0xCAFEF00DU);
  }
  ExpectStackBalanced();
}

// BcdShiftCount holds the digit position d before the call. count_after is the value it must hold
// afterwards. The carry in 9.96 to 10 lowers it from 20 to 19. Rounding 9.99...9e99 upward
// overflows to special:F3.
TEST_F(SnapAndCheckTest, RoundingAtADigit) {
  struct Case {
    void (*round)();
    uint8_t d;
    const char* value;
    const char* expected;
    uint8_t count_after;
  };
  const Case cases[] = {
      {fw::BcdRoundHalfAtDigit, 20, "1.25", "1.3", 20},
      {fw::BcdRoundHalfAtDigit, 20, "1.2345", "1.2", 20},
      {fw::BcdRoundUpAtDigit, 20, "1.2345", "1.3", 20},
      {fw::BcdRoundUpAtDigit, 20, "1.2034", "1.2", 20},
      {fw::BcdRoundUpAtDigit, 20, "-1.2034", "-1.2", 20},
      {fw::BcdRoundHalfAtDigit, 20, "9.96", "10", 19},
      {fw::BcdTruncateAtDigit, 19, "9.99e99", "9.9e99", 19},
      {fw::BcdRoundUpAtDigit, 20, "9.9999999999999999999999e99", "special:F3", 19},
      {fw::BcdRoundHalfAtDigit, 0, "1.2345678901234567890125", "1.234567890123456789013", 0},
      {fw::BcdRoundUpAtDigit, 23, "7", "0", 0x24},
  };
  for (const Case& c : cases) {
    fw::SlotW0.Set(Num(c.value));
    fw::BcdShiftCount = c.d;
    c.round();
    EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num(c.expected))) << c.value << " d=" << int{c.d};
    // 0x24 marks a case whose count afterwards is not checked.
    if (c.count_after != 0x24) {
      EXPECT_EQ(fw::BcdShiftCount, c.count_after) << c.value << " d=" << int{c.d};
    }
  }
  ExpectStackBalanced();
}

// A special lead such as 0xF3 gives R0 = 1 and stays as it is. A plain lead with the 0x40 mark
// gives R0 = 0 and Z set, and loses the mark, so 0x42 becomes 0x02.
TEST_F(SnapAndCheckTest, OperandChecks) {
  // One operand.
  fw::SlotW0.Set(Num("special:F3"));
  fw::BcdCheckW0();
  EXPECT_EQ(Regs.R[0], 1);
  EXPECT_EQ(fw::SlotW0.Lead(), 0xF3);
  fw::SlotW0.Set(Num("2.5"));
  fw::SlotW0.SetLead(0x42);
  fw::BcdCheckW0();
  EXPECT_EQ(Regs.R[0], 0);
  EXPECT_TRUE(Regs.Flag(emu::FlagZ));
  EXPECT_EQ(fw::SlotW0.Lead(), 0x02);

  // Two operands: W1 first, and the sum of the marks taken.
  struct Case {
    uint8_t w0_lead, w1_lead;
    uint8_t r0, r1;
    uint8_t w0_after, w1_after;
  };
  // Each 0x40 mark taken adds to R1, so 0x42 with 0x43 gives 0x80. A special W1 stops the check
  // before W0's mark is taken: W0 keeps 0x42 and R1 stays 0. A special W0 still lets W1's mark be
  // taken first, giving R1 = 0x40.
  const Case cases[] = {
      {0x42, 0x43, 0, 0x80, 0x02, 0x03}, {0x42, 0x03, 0, 0x40, 0x02, 0x03}, {0x02, 0x03, 0, 0x00, 0x02, 0x03},
      {0x42, 0xF3, 1, 0x00, 0x42, 0xF3}, {0xF3, 0x43, 1, 0x40, 0xF3, 0x03},
  };
  for (const Case& c : cases) {
    fw::SlotW0.SetLead(c.w0_lead);
    fw::SlotW1.SetLead(c.w1_lead);
    fw::BcdCheckW0W1();
    EXPECT_EQ(Regs.R[0], c.r0) << std::hex << int{c.w0_lead} << " " << int{c.w1_lead};
    EXPECT_EQ(Regs.R[1], c.r1) << std::hex << int{c.w0_lead} << " " << int{c.w1_lead};
    EXPECT_EQ(fw::SlotW0.Lead(), c.w0_after);
    EXPECT_EQ(fw::SlotW1.Lead(), c.w1_after);
    // R2 holds W0's own mark only when both operands were plain.
    if (c.r0 == 0) {
      EXPECT_EQ(Regs.R[2], c.w0_lead & 0x40);
    }
  }
  ExpectStackBalanced();
}

TEST_F(SnapAndCheckTest, FlagTests) {
  struct Case {
    uint8_t lead;
    uint8_t flagged;  // BcdIsFlaggedW0/W1
    uint8_t other;    // BcdIsOtherFlagW0
  };
  // In these cases leads 0x00 and 0x09 count as unflagged, and 0x0A and 0x23 as flagged but not
  // "other". 0x43 and every lead above it in the table count as both. Z is set exactly when the
  // lead is unflagged.
  const Case cases[] = {{0x00, 0, 0}, {0x09, 0, 0}, {0x0A, 1, 0}, {0x23, 1, 0},
                        {0x43, 1, 1}, {0x60, 1, 1}, {0x80, 1, 1}, {0xF3, 1, 1}};
  for (const Case& c : cases) {
    fw::SlotW0.SetLead(c.lead);
    fw::SlotW1.SetLead(c.lead);
    fw::BcdIsFlaggedW0();
    EXPECT_EQ(Regs.R[0], c.flagged) << std::hex << int{c.lead};
    EXPECT_EQ(Regs.Flag(emu::FlagZ), c.flagged == 0);
    fw::BcdIsFlaggedW1();
    EXPECT_EQ(Regs.R[0], c.flagged) << std::hex << int{c.lead};
    fw::BcdIsOtherFlagW0();
    EXPECT_EQ(Regs.R[0], c.other) << std::hex << int{c.lead};
  }
}

TEST_F(SnapAndCheckTest, AbsoluteValue) {
  struct Case {
    const char* value;
    const char* expected;
    uint16_t word;
  };
  // ER0 must hold the same word for -0.5 and 0.5, so the word does not depend on the sign.
  const Case cases[] = {
      {"-0.5", "0.5", 0x0099}, {"0.5", "0.5", 0x0099}, {"-12", "12", 0x0101}, {"0", "0", 0x0000}};
  for (const Case& c : cases) {
    fw::SlotW0.Set(Num(c.value));
    fw::BcdAbsW0();
    EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num(c.expected))) << c.value;
    EXPECT_EQ(Regs.ER(0), c.word) << c.value;
  }
}

TEST_F(SnapAndCheckTest, WholeNumberTestsOfTheExactRoutines) {
  struct Case {
    const char* value;
    uint8_t integer;  // BcdIsIntegerW0
    uint8_t small;    // BcdIsSmallIntegerW0
  };
  // In these cases BcdIsIntegerW0 gives 0 for whole numbers of up to 23 digits and 1 for
  // fractions, 1e23, tiny values and specials. BcdIsSmallIntegerW0 gives 0 only up to 9999999999,
  // so 1e10 gives 1.
  const Case cases[] = {
      {"99999999999999999999999", 0, 1},
      {"1e23", 1, 1},
      {"2.5", 1, 1},
      {"0", 0, 0},
      {"1e-78", 1, 1},
      {"9999999999", 0, 0},
      {"1e10", 0, 1},
      {"-42", 0, 0},
      {"0.5", 1, 1},
      {"special:F3", 1, 1},
      {"special:23", 1, 1},
  };
  for (const Case& c : cases) {
    fw::SlotW0.Set(Num(c.value));
    fw::BcdIsIntegerW0();
    EXPECT_EQ(Regs.R[0], c.integer) << c.value;
    EXPECT_EQ(Regs.Flag(emu::FlagZ), c.integer == 0) << c.value;
    fw::BcdIsSmallIntegerW0();
    EXPECT_EQ(Regs.R[0], c.small) << c.value;
    // Neither test may change W0.
    EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num(c.value)));
  }
  struct ZerosCase {
    const char* value;
    uint8_t zeros;
  };
  // The count is taken over a 24-digit field: 1 leaves 22 trailing zeros after its digit, 0 counts
  // all 24, and a full 23-digit mantissa counts 0.
  const ZerosCase zeros[] = {{"1", 22}, {"1.5", 21}, {"0", 24}, {"1.2345678901234567890123", 0}};
  for (const ZerosCase& c : zeros) {
    fw::SlotW0.Set(Num(c.value));
    fw::BcdTrailingZerosW0();
    EXPECT_EQ(Regs.R[0], c.zeros) << c.value;
  }
  ExpectStackBalanced();
}

TEST_F(SnapAndCheckTest, ParityOfTheUnitsDigit) {
  struct Case {
    const char* value;
    uint8_t odd;
  };
  // Only the units digit decides the result: -7 gives 1 because the sign is ignored, and 2.5 gives
  // 0 from its units digit 2.
  const Case cases[] = {
      {"13", 1}, {"10000000001", 1}, {"2.5", 0},     {"0.5", 0},  {"100000000000000000001", 0}, {"-7", 1},
      {"0", 0},  {"1.3e-99", 0},     {"3.5e-85", 0}, {"1e19", 0}, {"9999999999999999999", 1},
  };
  for (const Case& c : cases) {
    fw::SlotW3.Set(Num(c.value));
    fw::BcdIsOddW3();
    EXPECT_EQ(Regs.R[0], c.odd) << c.value;
  }
  ExpectStackBalanced();
}

}  // namespace
