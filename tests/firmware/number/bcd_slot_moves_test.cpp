/*
 * Checks the fixed work-slot moves and swaps against a copy of the work area from 0x9000. Each
 * move must leave the moved bytes in R, EA just past the destination, and Z and S set from the
 * data. The tests then check that operand preparation and root unpacking keep their result
 * pointers and saved registers, and how the one-digit whole test reads numbers.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "firmware/number/bcd_operand_prep.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_work_slot.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;
using fw::BcdSlot;

// Slot s gets bytes s*16+i+1, so no byte is zero and no two bytes in the seven slots are equal.
// For example, T2's first byte is 0x61.
class SlotMoveTest : public BcdTest {
 protected:
  // Gives every slot a different recognisable content.
  void FillSlots() {
    const fw::WorkSlot slots[] = {fw::SlotW0, fw::SlotW1, fw::SlotW2, fw::SlotW3,
                                  fw::SlotT0, fw::SlotT1, fw::SlotT2};
    for (int s = 0; s < 7; ++s)
      for (int i = 0; i < 14; ++i) slots[s].Bytes()[i] = static_cast<uint8_t>(s * 16 + i + 1);
  }
};

TEST_F(SlotMoveTest, EachMoveCopiesItsSourceToItsDestination) {
  struct Case {
    void (*move)();
    BcdSlot from, to;
  };
  const Case cases[] = {
      {fw::BcdMoveT1ToW1, BcdSlot::T1, BcdSlot::W1}, {fw::BcdMoveW1ToT1, BcdSlot::W1, BcdSlot::T1},
      {fw::BcdMoveW0ToT1, BcdSlot::W0, BcdSlot::T1}, {fw::BcdMoveT0ToW0, BcdSlot::T0, BcdSlot::W0},
      {fw::BcdMoveT0ToW1, BcdSlot::T0, BcdSlot::W1}, {fw::BcdMoveW0ToT0, BcdSlot::W0, BcdSlot::T0},
      {fw::BcdMoveT2ToW1, BcdSlot::T2, BcdSlot::W1}, {fw::BcdMoveW0ToT2, BcdSlot::W0, BcdSlot::T2},
      {fw::BcdMoveW3ToW1, BcdSlot::W3, BcdSlot::W1}, {fw::BcdMoveW0ToW3, BcdSlot::W0, BcdSlot::W3},
      {fw::BcdMoveW0ToW1, BcdSlot::W0, BcdSlot::W1}, {fw::BcdMoveW1ToW0, BcdSlot::W1, BcdSlot::W0},
      {fw::BcdMoveW1ToT2, BcdSlot::W1, BcdSlot::T2}, {fw::BcdMoveT2ToW0, BcdSlot::T2, BcdSlot::W0},
      {fw::BcdMoveW3ToW0, BcdSlot::W3, BcdSlot::W0}, {fw::BcdMoveW1ToW3, BcdSlot::W1, BcdSlot::W3},
  };
  for (const Case& c : cases) {
    FillSlots();
    uint8_t area[200];
    // The expected offsets are addresses minus 0x9000, so this snapshot from W0 takes W0 to start
    // at 0x9000 and every slot to lie within 200 bytes of it.
    std::memcpy(area, fw::SlotW0.Bytes(), 200);
    const fw::WorkSlot from(c.from), to(c.to);
    // The whole 200-byte area is compared, so a write to any slot other than the destination shows
    // up.
    std::memcpy(area + (to.Address() - 0x9000), from.Bytes(), 14);
    c.move();
    EXPECT_EQ(std::memcmp(area, fw::SlotW0.Bytes(), 200), 0) << std::hex << to.Address();
    EXPECT_EQ(std::memcmp(Regs.R, from.Bytes(), 14), 0);
    EXPECT_EQ(Regs.EA, to.Address() + 14);
  }
  // The stack pointer ends at 0xF000 after all sixteen moves.
  EXPECT_EQ(Regs.SP, 0xF000);
}

TEST_F(SlotMoveTest, MovesThereAndBackAndTheirFlags) {
  fw::SlotW0.Set(Num("-1234.5678901234567890123"));
  fw::BcdMoveW0ToW1();
  fw::BcdMoveW1ToW0();
  EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num("-1234.5678901234567890123")));
  EXPECT_EQ(std::memcmp(Regs.R, fw::SlotW0.Bytes(), 14), 0);
  // After the move back from W1, R holds the moved number, and Z is clear for a nonzero value.
  EXPECT_FALSE(Regs.Flag(emu::FlagZ));

  fw::SlotW0.Clear();
  fw::BcdMoveW0ToT2();
  // A cleared slot sets Z and leaves S clear. The special value does the opposite.
  EXPECT_TRUE(Regs.Flag(emu::FlagZ));
  EXPECT_FALSE(Regs.Flag(emu::FlagS));
  fw::SlotW0.Set(Num("special:F3"));
  fw::BcdMoveW0ToT2();
  EXPECT_FALSE(Regs.Flag(emu::FlagZ));
  EXPECT_TRUE(Regs.Flag(emu::FlagS));
}

TEST_F(SlotMoveTest, EachSwapExchangesItsTwoSlots) {
  struct Case {
    void (*swap)();
    BcdSlot first, second;
  };
  const Case cases[] = {
      {fw::BcdSwapW0W1, BcdSlot::W0, BcdSlot::W1}, {fw::BcdSwapW0W3, BcdSlot::W0, BcdSlot::W3},
      {fw::BcdSwapW0T2, BcdSlot::W0, BcdSlot::T2}, {fw::BcdSwapW0W2, BcdSlot::W0, BcdSlot::W2},
      {fw::BcdSwapW3W1, BcdSlot::W3, BcdSlot::W1}, {fw::BcdSwapT2W1, BcdSlot::T2, BcdSlot::W1},
      {fw::BcdSwapW0T0, BcdSlot::W0, BcdSlot::T0}, {fw::BcdSwapW0T1, BcdSlot::W0, BcdSlot::T1},
  };
  for (const Case& c : cases) {
    FillSlots();
    uint8_t area[200];
    std::memcpy(area, fw::SlotW0.Bytes(), 200);
    const fw::WorkSlot first(c.first), second(c.second);
    // The expected area has the two slots' 14 bytes exchanged.
    std::memcpy(area + (first.Address() - 0x9000), second.Bytes(), 14);
    std::memcpy(area + (second.Address() - 0x9000), first.Bytes(), 14);
    c.swap();
    EXPECT_EQ(std::memcmp(area, fw::SlotW0.Bytes(), 200), 0) << std::hex << first.Address();
  }
}

TEST_F(SlotMoveTest, SwapTwiceRestoresAndZFollowsTheNewFirstExponentWord) {
  fw::SlotW0.Set(Num("2.5"));
  fw::SlotT2.Set(Num("0"));
  fw::BcdSwapW0T2();
  EXPECT_TRUE(Regs.Flag(emu::FlagZ));  // W0 now holds the zero
  fw::BcdSwapW0T2();
  EXPECT_FALSE(Regs.Flag(emu::FlagZ));
  EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num("2.5")));
  EXPECT_TRUE(SameNumber(fw::SlotT2.ToNumber(), Num("0")));
  // An exact form whose sign bytes are zero reads like zero here.
  fw::SlotW1.Set(Num("special:23"));
  fw::BcdSwapW0W1();
  EXPECT_TRUE(Regs.Flag(emu::FlagZ));
}

// For a plain, a special and a fraction operand, preparation leaves all 256 bytes from
// NumberAddressA as they were. It takes the result addresses from ER0 and ER2 and keeps QR8.
TEST_F(SlotMoveTest, PreparingPlainFractionAndSpecialOperandsChangesNothing) {
  const fw::BcdNumber operands[] = {Num("2.5"), Num("special:F3")};
  fw::BcdNumber fraction{0x23, 0xA4};  // 3/4
  fraction[12] = 0x03;
  fraction[13] = 0x01;
  for (const fw::BcdNumber& n : {operands[0], operands[1], fraction}) {
    PutNumber(NumberAddressA, n);
    uint8_t ram_before[256];
    std::memcpy(ram_before, &emu::EmuRam[NumberAddressA - emu::RamStart], 256);
    Regs.SetER(0, NumberAddressA);
    Regs.SetER(2, NumberAddressB);
    Regs.SetQR(8, 0x1122334455667788ULL);
    fw::BcdPrepareOperand();
    EXPECT_EQ(std::memcmp(ram_before, &emu::EmuRam[NumberAddressA - emu::RamStart], 256), 0) << BcdText(n);
    EXPECT_EQ(fw::BcdResultAddress, NumberAddressA);
    EXPECT_EQ(fw::BcdResult2Address, NumberAddressB);
    EXPECT_EQ(Regs.QR(8), 0x1122334455667788ULL);
  }
  ExpectStackBalanced();
}

// Both pointers and QR0 come back as set, while each operand's lead nibble stops being 8.
TEST_F(SlotMoveTest, UnpackingRootOperandsKeepsBothPointersAndR0ToR7) {
  fw::BcdNumber root{0x80, 0x03, 0x02, 0x05, 0x00, 0x01, 0x01, 0x02};  // 2*sqrt(3)/5 + 1/2
  root[12] = 0x01;
  root[13] = 0x01;
  PutNumber(NumberAddressA, root);
  PutNumber(NumberAddressB, root);
  fw::BcdResultAddress = NumberAddressA;
  fw::BcdResult2Address = NumberAddressB;
  Regs.SetQR(0, 0x0102030405060708ULL);
  fw::BcdUnpackRootOperands();
  EXPECT_EQ(fw::BcdResultAddress, NumberAddressA);
  EXPECT_EQ(fw::BcdResult2Address, NumberAddressB);
  EXPECT_EQ(Regs.QR(0), 0x0102030405060708ULL);
  // Neither operand is a root form any more.
  EXPECT_NE(NumberAt(NumberAddressA)[0] & 0xF0, 0x80);
  EXPECT_NE(NumberAt(NumberAddressB)[0] & 0xF0, 0x80);
  ExpectStackBalanced();
}

// R0 gets the digit of a one-digit whole number. A 1 gives 1 only with the 0x40 mark, as on the
// marked -1. An unmarked 1, 70 and a special value all give 0, and XR4 is kept.
TEST_F(SlotMoveTest, OneDigitWhole) {
  struct Case {
    const char* value;
    uint8_t mark;
    uint8_t answer;
  };
  const Case cases[] = {{"-1", 0x40, 1}, {"7", 0x40, 7}, {"7", 0, 7},
                        {"1", 0, 0},     {"70", 0, 0},   {"special:F3", 0, 0}};
  for (const Case& c : cases) {
    fw::BcdNumber n = Num(c.value);
    n[0] |= c.mark;
    PutNumber(NumberAddressA, n);
    Regs.SetER(0, NumberAddressA);
    Regs.SetXR(4, 0x44332211);
    fw::BcdIsOneDigitWhole();
    EXPECT_EQ(Regs.R[0], c.answer) << c.value;
    EXPECT_EQ(Regs.XR(4), 0x44332211u);
  }
  ExpectStackBalanced();
}

}  // namespace
