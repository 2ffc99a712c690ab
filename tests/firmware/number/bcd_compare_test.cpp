/*
 * Checks the engine's comparisons and a few small helpers: the relation of W0 and W1 with and
 * without the user tolerance, the size of |W0| against 10^7, the single-digit test on W1, the
 * constant loaders and the byte/BCD conversions. Each slot-based call is prepared by writing W0,
 * W1 and BcdUserCompareFlag first, because the compare routines read the flag as an input and
 * leave results in R0. Most cases also confirm which slots the routine leaves unchanged, and most
 * tests end by checking that SP came back to where it started.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "firmware/number/bcd_byte_convert.h"
#include "firmware/number/bcd_compare.h"
#include "firmware/number/bcd_const_loaders.h"
#include "firmware/number/bcd_work_slot.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;

class CompareTest : public BcdTest {
 protected:
  // Sets the flag on every call so that one case's user setting, or a routine that clears it,
  // cannot carry into the next case.
  uint8_t CompareSlots(const fw::BcdNumber& a, const fw::BcdNumber& b, uint8_t user) {
    fw::SlotW0.Set(a);
    fw::SlotW1.Set(b);
    fw::BcdUserCompareFlag = user;
    fw::BcdCompareW0W1();
    return Regs.R[0];
  }
};

TEST_F(CompareTest, RelationOfW0AndW1) {
  struct Case {
    const char* w0;
    const char* w1;
    uint8_t user;
    uint8_t relation;
  };
  // With user set to 1, values close enough count as equal: 1 against 1.0000000000000000000001 is
  // equal, and 5 against 4.9999999999999999999 (nineteen nines) is equal, but with eighteen nines
  // it is greater. With user 0 the same pairs stay unequal. A special operand on either side gives
  // BcdNotComparable whatever the flag is.
  const Case cases[] = {
      {"0", "0", 0, fw::BcdEqual},
      {"0", "-5", 0, fw::BcdGreater},
      {"-5", "0", 0, fw::BcdLess},
      {"0", "5", 0, fw::BcdLess},
      {"-2", "-3", 0, fw::BcdGreater},
      {"1", "1.0000000000000000000001", 1, fw::BcdEqual},
      {"5", "4.9999999999999999999", 1, fw::BcdEqual},
      {"5", "4.999999999999999999", 1, fw::BcdGreater},
      {"1", "1.0000000000000000000001", 0, fw::BcdLess},
      {"5", "4.9999999999999999999", 0, fw::BcdGreater},
      {"special:23", "1", 0, fw::BcdNotComparable},
      {"1", "special:80", 0, fw::BcdNotComparable},
      {"special:41", "1", 1, fw::BcdNotComparable},
      {"1", "special:F3", 0, fw::BcdNotComparable},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareSlots(Num(c.w0), Num(c.w1), c.user), c.relation)
        << c.w0 << " , " << c.w1 << " user " << int{c.user};
  }
  ExpectStackBalanced();
}

// Opposite signs give the relation without touching W0, so 0 stays 0. Equal signs subtract, so 7
// against 5 leaves 2 in W0, and a caller cannot count on W0 surviving a compare.
TEST_F(CompareTest, OppositeSignsDecideWithoutASubtraction) {
  CompareSlots(Num("0"), Num("-5"), 0);
  EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num("0")));
  // Equal signs leave the difference in W0.
  CompareSlots(Num("7"), Num("5"), 0);
  EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num("2")));
}

// Both -1e7 and 1e7 are equal in size to 10^7, and 0 is less. W0 is kept, and the flag reads 0
// afterwards, so the flag must be set again before each user compare.
TEST_F(CompareTest, MagnitudeAgainstTenToTheSeven) {
  struct Case {
    const char* w0;
    uint8_t relation;
  };
  const Case cases[] = {{"-1e7", fw::BcdEqual}, {"9.9999999e6", fw::BcdLess},
                        {"-3", fw::BcdLess},    {"1.5e7", fw::BcdGreater},
                        {"0", fw::BcdLess},     {"special:F3", fw::BcdNotComparable}};
  for (const Case& c : cases) {
    fw::SlotW0.Set(Num(c.w0));
    fw::BcdUserCompareFlag = 1;
    fw::BcdCompareAbsW0With1E7();
    EXPECT_EQ(Regs.R[0], c.relation) << c.w0;
    EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num(c.w0)));
    EXPECT_EQ(fw::BcdUserCompareFlag, 0);
  }
  ExpectStackBalanced();
}

// R0 gets 7 for 7, 2 for 2 and 1 for -1. It gets 0 for 1, 0, -7, 70, 0.7, 7.5 and a special value.
// Neither W0 nor W1 changes.
TEST_F(CompareTest, SingleDigitW1) {
  struct Case {
    const char* w1;
    uint8_t answer;
  };
  const Case cases[] = {{"-1", 1},  {"1", 0},   {"7", 7}, {"-7", 0}, {"70", 0},
                        {"0.7", 0}, {"7.5", 0}, {"0", 0}, {"2", 2},  {"special:42", 0}};
  for (const Case& c : cases) {
    fw::SlotW0.Set(Num("123"));
    fw::SlotW1.Set(Num(c.w1));
    fw::BcdIsSingleDigitW1();
    EXPECT_EQ(Regs.R[0], c.answer) << c.w1;
    EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num("123")));
    EXPECT_TRUE(SameNumber(fw::SlotW1.ToNumber(), Num(c.w1)));
  }
  ExpectStackBalanced();
}

TEST_F(CompareTest, ConstantLoadersFillOneSlot) {
  struct Case {
    void (*load)();
    const fw::WorkSlot* slot;
    const char* value;
  };
  const Case cases[] = {
      {fw::BcdLoadOneW1, &fw::SlotW1, "1"},
      {fw::BcdLoadTenNinthsW1, &fw::SlotW1, "1.1111111111111111111111"},
      {fw::BcdLoadNineTenthsW1, &fw::SlotW1, "0.9"},
      {fw::BcdLoad200W1, &fw::SlotW1, "200"},
      {fw::BcdLoad180W1, &fw::SlotW1, "180"},
      {fw::BcdLoadPiW0, &fw::SlotW0, "3.1415926535897932384626"},
  };
  for (const Case& c : cases) {
    // Fills 200 bytes from W0 onward with 0xEE. After the load, every byte outside the 14 of the
    // target slot must still be 0xEE, which shows that the loader wrote only its own slot. This
    // relies on the target slot lying inside those 200 bytes.
    uint8_t before[200];
    std::memset(fw::SlotW0.Bytes(), 0xEE, 200);
    c.load();
    EXPECT_TRUE(SameNumber(c.slot->ToNumber(), Num(c.value))) << c.value;
    std::memcpy(before, fw::SlotW0.Bytes(), 200);
    // This is the byte offset of the target slot from W0; it is 0 when the target is W0 itself.
    const unsigned first = c.slot->Address() - fw::SlotW0.Address();
    for (unsigned i = 0; i < 200; ++i) {
      if (i < first || i >= first + 14) {
        EXPECT_EQ(before[i], 0xEE) << c.value << " byte " << i;
      }
    }
  }
  // The slot form of pi.
  const uint8_t pi[14] = {0x00, 0x01, 0x26, 0x46, 0x38, 0x32, 0x79, 0x89, 0x35, 0x65, 0x92, 0x15, 0x14, 0x03};
  // Compares raw bytes instead of using SameNumber, so the stored layout of the slot is pinned
  // down, not only the value it reads back as.
  fw::BcdLoadPiW0();
  EXPECT_EQ(std::memcmp(fw::SlotW0.Bytes(), pi, 14), 0);
}

TEST_F(CompareTest, ByteConversions) {
  // Packs R0 into BCD in ER0, so 255 becomes 0x0255.
  const std::pair<uint8_t, uint16_t> to_bcd[] = {{0, 0x0000},  {9, 0x0009},   {10, 0x0010},
                                                 {16, 0x0016}, {100, 0x0100}, {255, 0x0255}};
  for (const auto& [value, bcd] : to_bcd) {
    Regs.R[0] = value;
    fw::BcdByteToBcd();
    EXPECT_EQ(Regs.ER(0), bcd) << int{value};
  }
  // Values above 255 wrap modulo 256: 0x0256 gives 0 and 0x0300 gives 300 - 256 = 44. Carry is set
  // before each call, so the check shows that the routine clears it. Z and S follow the resulting
  // byte.
  const std::pair<uint16_t, uint8_t> to_byte[] = {
      {0x0255, 255}, {0x0015, 15}, {0x0256, 0}, {0x0300, 44}, {0x0000, 0}};
  for (const auto& [bcd, value] : to_byte) {
    Regs.SetER(0, bcd);
    Regs.SetFlag(emu::FlagC, true);
    fw::BcdBcdToByte();
    EXPECT_EQ(Regs.R[0], value) << std::hex << bcd;
    EXPECT_FALSE(Regs.Flag(emu::FlagC));
    EXPECT_EQ(Regs.Flag(emu::FlagZ), value == 0);
    EXPECT_EQ(Regs.Flag(emu::FlagS), value >= 0x80);
  }
}

}  // namespace
