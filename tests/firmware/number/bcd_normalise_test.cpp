/*
 * Drives the firmware normaliser on the raw work slot W0. Each case writes a word and 24 mantissa
 * digits straight into the slot, runs BcdNormalise, and reads the slot back as a number. The table
 * checks several things: leading zeros are shifted out and counted in BcdShiftCount, a non-zero
 * digit in position 23 raises the exponent instead, and words past the range give special:F3 or 0.
 * Two further tests check that a special value passes through unchanged, and that the T0
 * temporaries and registers R0-R7 come back as the fill pattern.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "firmware/number/bcd_normalise.h"
#include "firmware/number/bcd_work_slot.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;

class NormaliseTest : public BcdTest {};

// The shift count stays untouched in some cases. Those cases use kUntouched, and the test detects
// them by the 0x77 planted before each run.
constexpr int kUntouched = -1;

TEST_F(NormaliseTest, RawResultsBecomeNumbersZeroOrTheErrorValue) {
  struct Case {
    uint16_t word;
    const char* digits;  // positions 23 down to 0
    const char* expected;
    int shift_count;  // BcdShiftCount afterwards, or kUntouched
  };
  // Worked shifts: "012345…" needs no shift and gives 1.2345. "000012345…" has three extra leading
  // zeros, so the count is 3 and the result is 1.2345e-3; a lone 1 at position 0 needs 22. A
  // non-zero position 23 (199… → 1.99…e1) leaves the count alone, and in the "100…009" case the
  // dropped 9 does not round the result up.
  const Case cases[] = {
      {0x0100, "012345000000000000000000", "1.2345", 0},
      {0x0100, "000012345000000000000000", "1.2345e-3", 3},
      {0x0100, "000000000000000000000001", "1e-22", 22},
      {0x0100, "199999999999999999999999", "1.9999999999999999999999e1", kUntouched},
      {0x0100, "100000000000000000000009", "10", kUntouched},
      {0x0600, "199999999999999999999999", "-1.9999999999999999999999e1", kUntouched},
      {0x0199, "099999999999999999999999", "9.9999999999999999999999e99", 0},
      {0x0199, "999999999999999999999999", "special:F3", kUntouched},
      {0x0699, "999999999999999999999999", "special:F3", kUntouched},
      {0x0001, "010000000000000000000000", "1e-99", 0},
      {0x0501, "010000000000000000000000", "-1e-99", 0},
      {0x0001, "001000000000000000000000", "0", 1},
      {0x0501, "001000000000000000000000", "0", 1},
      {0x0100, "000000000000000000000000", "0", kUntouched},
      {0x0500, "000000000000000000000000", "0", kUntouched},
      {0x0000, "012345000000000000000000", "0", 0},
      {0x0200, "012345000000000000000000", "special:F3", 0},
      {0x0700, "012345000000000000000000", "special:F3", 0},
      {0x0300, "012345000000000000000000", "0", 0},
      {0x0400, "012345000000000000000000", "0", 0},
      {0x0800, "012345000000000000000000", "0", 0},
      {0x0900, "012345000000000000000000", "0", 0},
      {0x0002, "000012345000000000000000", "0", 3},  // wraps below 0x0000
      {0x0503, "000012345000000000000000", "0", 3},  // a negative word falls to 0x04xx
  };
  for (const Case& c : cases) {
    SetRawSlot(fw::SlotW0, c.word, c.digits);
    // 0x77 is a count that no case expects, so a run that wrongly writes BcdShiftCount cannot go
    // unnoticed.
    fw::BcdShiftCount = 0x77;
    fw::BcdNormalise();
    EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num(c.expected)))
        << c.digits << " word " << std::hex << c.word;
    EXPECT_EQ(fw::BcdShiftCount, c.shift_count == kUntouched ? 0x77 : c.shift_count) << c.digits;
  }
  ExpectStackBalanced();
}

// An operand whose lead byte is a special code must come out byte-identical, not be reinterpreted
// as raw digits.
TEST_F(NormaliseTest, SpecialValuesPassUnchanged) {
  fw::SlotW0.Set(Num("special:F5"));
  fw::BcdNormalise();
  EXPECT_EQ(fw::SlotW0.ToNumber(), Num("special:F5"));
  ExpectStackBalanced();
}

TEST_F(NormaliseTest, TemporariesAndTheirScratchSurvive) {
  uint8_t* temporaries = fw::SlotT0.Bytes();
  // The 42 bytes from T0 get the distinct pattern 0x30 + i, so any byte the normaliser writes
  // shows up as a wrong value at that index.
  for (int i = 0; i < 42; ++i) temporaries[i] = static_cast<uint8_t>(0x30 + i);
  SetRawSlot(fw::SlotW0, 0x0100, "000000000000000000012345");
  fw::BcdNormalise();
  // Eighteen leading zeros are shifted out here, so the normaliser has to do real work while the
  // scratch bytes are watched.
  EXPECT_EQ(fw::SlotW0.ToNumber(), Num("1.2345e-18"));
  for (int i = 0; i < 42; ++i) EXPECT_EQ(temporaries[i], 0x30 + i) << i;
  // R0-R7 must end holding the first eight pattern values, 0x30 to 0x37.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(emu::Regs.R[i], 0x30 + i);  // restored bytes 0x904C..
  ExpectStackBalanced();
}

}  // namespace
