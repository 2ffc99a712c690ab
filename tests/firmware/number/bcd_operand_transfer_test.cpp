/*
 * Tests the firmware routines that move 14-byte BCD numbers between RAM and the work slots W0 and
 * W1, plus the flag, kind and decimal-chain helpers around them. Loads take their source address
 * in ER0 (W0) or ER2 (W1). Stores write a slot to the address held in BcdResultAddress or
 * BcdResult2Address. Each test checks the registers, EA, flags and stack a routine must leave
 * behind. The chain tests treat R0 upward and R8 upward as packed decimal numbers, lowest digit
 * pair in the first register, and compare them with ordinary integer arithmetic.
 */
#include <gtest/gtest.h>

#include <random>

#include "firmware/number/bcd_constants.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_work_slot.h"
#include "runtime/code_tables.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;
using fw::BcdNumber;

// Adds nothing to BcdTest, so every test here starts from the shared fixture state.
class OperandTransferTest : public BcdTest {};

TEST_F(OperandTransferTest, LoadThenStoreGivesBackAnyFourteenBytes) {
  // A fixed seed keeps every round, and so any failing round number, repeatable.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    BcdNumber bytes{};
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    // Every fourth round forces the lead byte into 0xF0 to 0xFF, so values marked special must
    // also survive a load and a store unchanged.
    if (round % 4 == 0) bytes[0] = static_cast<uint8_t>(0xF0 | (round & 0x0F));  // special values
    PutNumber(NumberAddressA, bytes);
    Regs.SetER(0, NumberAddressA);
    fw::BcdLoadW0();
    // The store reads its destination from this variable, not from a register, so ER0 can stay
    // pointing at the source.
    fw::BcdResultAddress = NumberAddressB;
    fw::BcdStoreResult();
    ASSERT_EQ(NumberAt(NumberAddressB), bytes) << "round " << round;
  }
  // Load and store together must pop everything they push.
  ExpectStackBalanced();
}

TEST_F(OperandTransferTest, UnpacksIntoWorkOrder) {
  PutNumber(NumberAddressA, Num("-1234.5678901234567890123"));
  Regs.SetER(0, NumberAddressA);
  fw::BcdLoadW0();
  // Bytes 2 to 13 hold the mantissa two digits per byte, lowest pair first. Read backwards they
  // give 01 23 45 67 89 01 23 45 67 89 01 23, which is the 23 digits with a leading zero. The
  // first two bytes carry the rest of the slot's layout.
  const uint8_t expected[] = {0x03, 0x06, 0x23, 0x01, 0x89, 0x67, 0x45,
                              0x23, 0x01, 0x89, 0x67, 0x45, 0x23, 0x01};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(fw::SlotW0.Bytes()[i], expected[i]) << "slot byte +" << i;
}

TEST_F(OperandTransferTest, LoadPairKeepsAddressRegistersAndLeavesTheFirstNumberInR6ToR15) {
  const BcdNumber first = Num("-1234.5678901234567890123");
  PutNumber(NumberAddressA, first);
  PutNumber(NumberAddressB, Num("2.5"));
  Regs.SetER(0, NumberAddressA);
  Regs.SetER(2, NumberAddressB);
  Regs.SetER(4, 0xBEEF);
  fw::BcdLoadW0W1();
  EXPECT_EQ(fw::SlotW0.ToNumber(), first);
  EXPECT_EQ(fw::SlotW1.ToNumber(), Num("2.5"));
  EXPECT_EQ(Regs.ER(0), NumberAddressA);
  EXPECT_EQ(Regs.ER(2), NumberAddressB);
  EXPECT_EQ(Regs.ER(4), 0xBEEF);
  // Here R[i + 2] == first[i], so R6 gets byte 4 of the first number and R15 gets byte 13.
  for (int i = 4; i < 14; ++i) EXPECT_EQ(Regs.R[i + 2], first[i]) << "R" << i + 2;
  EXPECT_EQ(Regs.EA, 0x900E);
  EXPECT_FALSE(Regs.Flag(emu::FlagZ));
  EXPECT_FALSE(Regs.Flag(emu::FlagS));
  ExpectStackBalanced();
}

// The same address for both operands must give equal slots, so the first load must not disturb its
// source.
TEST_F(OperandTransferTest, OneNumberNamedTwiceFillsBothSlots) {
  PutNumber(NumberAddressA, Num("7"));
  Regs.SetER(0, NumberAddressA);
  Regs.SetER(2, NumberAddressA);
  fw::BcdLoadW0W1();
  EXPECT_EQ(fw::SlotW0.ToNumber(), Num("7"));
  EXPECT_EQ(fw::SlotW1.ToNumber(), Num("7"));
}

TEST_F(OperandTransferTest, LoadsReadTheDataImageAndSetZFromTheHighBytes) {
  // The source here is an entry of the firmware's constant image, not RAM, so loads must reach
  // that data too.
  Regs.SetER(2, emu::DataObjectAddress(&fw::BcdConstImage[7]));  // 256
  fw::BcdLoadW1();
  EXPECT_EQ(fw::SlotW1.ToNumber(), Num("256"));
  EXPECT_EQ(Regs.EA, 0x9022);
  Regs.SetER(2, emu::DataObjectAddress(&fw::BcdConstImage[0]));  // zero
  fw::BcdLoadW1();
  // Loading the zero constant must leave Z set.
  EXPECT_TRUE(Regs.Flag(emu::FlagZ));
}

TEST_F(OperandTransferTest, StoreKeepsR10ToR15AndDropsBytesOutsideRam) {
  fw::SlotW0.Set(Num("3.25"));
  for (int i = 10; i < 16; ++i) Regs.R[i] = static_cast<uint8_t>(0xA0 + i);
  // Moving SP well below the destination keeps the registers the store saves on the stack from
  // overlapping the bytes being checked.
  Regs.SP = 0xE000;               // keep the saved registers clear of the destination
  fw::BcdResultAddress = 0xEFF8;  // the last 8 bytes of RAM, then the unmapped top
  fw::BcdStoreResult();
  // Only the first 8 bytes are checked, because the other 6 addresses lie above the end of RAM and
  // are dropped.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(emu::EmuRam[0xEFF8 - emu::RamStart + i], Num("3.25")[i]);
  for (int i = 10; i < 16; ++i) EXPECT_EQ(Regs.R[i], 0xA0 + i);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Regs.R[i], fw::SlotW0.Bytes()[i]);
  // EA ends 14 past the destination even though part of the write was dropped: 0xEFF8 + 14 =
  // 0xF006.
  EXPECT_EQ(Regs.EA, static_cast<uint16_t>(0xEFF8 + 14));
  EXPECT_EQ(Regs.SP, 0xE000);
}

TEST_F(OperandTransferTest, SecondResultComesFromW1) {
  fw::SlotW1.Set(Num("-8"));
  fw::BcdResult2Address = NumberAddressB;
  fw::BcdStoreResult2();
  EXPECT_EQ(NumberAt(NumberAddressB), Num("-8"));
}

TEST_F(OperandTransferTest, KindOfW0) {
  struct Case {
    uint8_t lead, kind;
    bool carry;
  };
  // A lead byte below 0xF0 gives kind 0 with C set. From 0xF0 up, the kind is the low nibble with
  // C clear, so 0xF0 gives kind 0 but is told apart from an ordinary number by C.
  const Case cases[] = {{0x00, 0, true},  {0x45, 0, true},  {0xEF, 0, true},
                        {0xF0, 0, false}, {0xF3, 3, false}, {0xFF, 0x0F, false}};
  for (const Case& c : cases) {
    fw::SlotW0.SetLead(c.lead);
    // Seeding R1 with a marker shows the routine leaves it untouched.
    Regs.R[1] = 0x5A;
    fw::BcdKindOfW0();
    EXPECT_EQ(Regs.R[0], c.kind) << std::hex << int{c.lead};
    EXPECT_EQ(Regs.Flag(emu::FlagZ), c.kind == 0) << std::hex << int{c.lead};
    EXPECT_EQ(Regs.Flag(emu::FlagC), c.carry) << std::hex << int{c.lead};
    EXPECT_EQ(Regs.R[1], 0x5A);
  }
  ExpectStackBalanced();
}

TEST_F(OperandTransferTest, InvalidValueLeavesTheSpareBytesAndTheStack) {
  // Each spare byte holds the low byte of its own address, for example 0x0E at 0x900E, so any
  // overwrite shows up.
  for (uint16_t a = 0x900E; a <= 0x9013; ++a) emu::EmuRam[a - emu::RamStart] = static_cast<uint8_t>(a);
  fw::SlotW0.Set(Num("5"));
  Regs.SP = 0xE000;
  fw::BcdSetInvalidW0();
  EXPECT_EQ(fw::SlotW0.ToNumber(), fw::BcdInvalidValue);
  for (uint16_t a = 0x900E; a <= 0x9013; ++a)
    EXPECT_EQ(emu::EmuRam[a - emu::RamStart], static_cast<uint8_t>(a));
  EXPECT_EQ(Regs.ER(0), 0);
  EXPECT_EQ(Regs.R[2], 0xF3);
  EXPECT_EQ(Regs.EA, 0x900E);
  EXPECT_FALSE(Regs.Flag(emu::FlagZ));
  EXPECT_TRUE(Regs.Flag(emu::FlagS));
  EXPECT_EQ(Regs.SP, 0xE000);
}

// The register chains, checked against plain decimal arithmetic.
uint64_t RegisterValue(int first, int bytes) {
  uint64_t v = 0;
  // Reads from the last register down, so R[first] is the lowest pair. For example R0 = 0x34 and
  // R1 = 0x12 with bytes 2 give 1234.
  for (int i = first + bytes - 1; i >= first; --i) v = v * 100 + (Regs.R[i] >> 4) * 10 + (Regs.R[i] & 0x0F);
  return v;
}
void SetRegisterValue(int first, int bytes, uint64_t v) {
  // Writes the lowest two decimal digits into R[first] first, then moves on by dividing v by 100.
  for (int i = first; i < first + bytes; ++i, v /= 100)
    Regs.R[i] = static_cast<uint8_t>(((v % 100) / 10) << 4 | (v % 10));
}

TEST_F(OperandTransferTest, RegisterChainsAddAndSubtractInDecimal) {
  // k16 is 10^16, the modulus for 16 digits held in 8 registers.
  constexpr uint64_t k16 = 10000000000000000ULL;
  SetRegisterValue(0, 8, 9999999999999999ULL);
  SetRegisterValue(8, 8, 1);
  // 9999999999999999 + 1 wraps to 0 with C set, and R8 to R15 must still hold 1.
  fw::BcdAddQR0QR8();
  EXPECT_EQ(RegisterValue(0, 8), 0u);
  EXPECT_TRUE(Regs.Flag(emu::FlagC));
  EXPECT_EQ(RegisterValue(8, 8), 1u);

  SetRegisterValue(0, 8, 0);
  // This subtraction takes no carry in: 0 - 1 wraps to sixteen nines and sets C as a borrow.
  fw::BcdSubQR0QR8();
  EXPECT_EQ(RegisterValue(0, 8), 9999999999999999ULL);
  EXPECT_TRUE(Regs.Flag(emu::FlagC));

  std::mt19937_64 random(3);
  for (int round = 0; round < 500; ++round) {
    const uint64_t a = random() % k16, b = random() % k16;
    const bool carry = random() & 1;
    SetRegisterValue(0, 8, a);
    SetRegisterValue(8, 8, b);
    Regs.SetFlag(emu::FlagC, carry);
    // Even rounds test add with carry and odd rounds subtract with borrow, each taking the random
    // C as input.
    if (round % 2 == 0) {
      fw::BcdAddcQR0QR8();
      EXPECT_EQ(RegisterValue(0, 8), (a + b + carry) % k16);
      EXPECT_EQ(Regs.Flag(emu::FlagC), a + b + carry >= k16);
    } else {
      fw::BcdSubcQR0QR8();
      EXPECT_EQ(RegisterValue(0, 8), (a + k16 - b - carry) % k16);
      EXPECT_EQ(Regs.Flag(emu::FlagC), a < b + carry);
    }
    // The 4-register forms reuse the low 8 digits of the same operands.
    const uint64_t a8 = a % 100000000, b8 = b % 100000000;
    SetRegisterValue(0, 4, a8);
    SetRegisterValue(8, 4, b8);
    Regs.SetFlag(emu::FlagC, carry);
    if (round % 2 == 0) {
      fw::BcdAddcXR0XR8();
      EXPECT_EQ(RegisterValue(0, 4), (a8 + b8 + carry) % 100000000);
      EXPECT_EQ(Regs.Flag(emu::FlagC), a8 + b8 + carry >= 100000000);
    } else {
      fw::BcdSubcXR0XR8();
      EXPECT_EQ(RegisterValue(0, 4), (a8 + 100000000 - b8 - carry) % 100000000);
      EXPECT_EQ(Regs.Flag(emu::FlagC), a8 < b8 + carry);
    }
  }
  ExpectStackBalanced();
}

}  // namespace
