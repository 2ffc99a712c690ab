// The slot and number transfers that move bytes in fixed pieces, against the byte-by-byte
// forms they replace: the same slot bytes, registers, EA and flags on random contents,
// nibbles above 9 included.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>

#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_work_slot.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;
using fw::WorkSlot;

using Slot = std::array<uint8_t, fw::BcdSlotBytes>;

// Z and S as a load of these bytes leaves them (S from the last byte).
uint8_t LoadFlags(uint8_t psw, const uint8_t* bytes, unsigned n) {
  bool zero = true;
  for (unsigned i = 0; i < n; ++i) zero = zero && bytes[i] == 0;
  psw = static_cast<uint8_t>(zero ? psw | emu::FlagZ : psw & ~emu::FlagZ);
  return static_cast<uint8_t>(bytes[n - 1] & 0x80 ? psw | emu::FlagS : psw & ~emu::FlagS);
}

// The registers and the work area (every slot lies in its first 0x80 bytes).
struct Machine {
  emu::RegisterFile regs;
  std::array<uint8_t, 0x80> work;
  friend bool operator==(const Machine& a, const Machine& b) {
    return std::memcmp(a.regs.R, b.regs.R, 16) == 0 && a.regs.SP == b.regs.SP && a.regs.EA == b.regs.EA &&
           a.regs.PSW == b.regs.PSW && a.work == b.work;
  }
};

Machine Now() {
  Machine m{Regs, {}};
  std::memcpy(m.work.data(), emu::EmuRam.data(), m.work.size());
  return m;
}

class SlotPiecesTest : public BcdTest {
 protected:
  std::mt19937 random_{0x5107};
  uint8_t Byte() { return static_cast<uint8_t>(random_()); }
  void Scramble(const WorkSlot& slot) {
    for (unsigned i = 0; i < fw::BcdSlotBytes; ++i) slot.Bytes()[i] = Byte();
  }
  void ScrambleRegisters() {
    for (uint8_t& r : Regs.R) r = Byte();
    Regs.PSW = Byte();
  }
};

// The swap as the machine's moves make it, through R0-R15 one group at a time.
void SwapByBytes(const WorkSlot& first, const WorkSlot& second) {
  uint8_t* a = first.Bytes();
  uint8_t* b = second.Bytes();
  uint8_t* r = Regs.R;
  for (unsigned i = 0; i < 8; ++i) r[i] = a[2 + i], r[8 + i] = b[2 + i];
  for (unsigned i = 0; i < 8; ++i) a[2 + i] = r[8 + i], b[2 + i] = r[i];
  for (unsigned i = 0; i < 4; ++i) r[i] = a[10 + i], r[8 + i] = b[10 + i];
  for (unsigned i = 0; i < 4; ++i) a[10 + i] = r[8 + i], b[10 + i] = r[i];
  r[2] = a[0], r[3] = a[1], r[0] = b[0], r[1] = b[1];
  a[0] = r[0], a[1] = r[1], b[0] = r[2], b[1] = r[3];
  Regs.EA = static_cast<uint16_t>(second.Address() + 2);
  Regs.PSW = LoadFlags(Regs.PSW, &r[0], 2);
}

TEST_F(SlotPiecesTest, SwapsMatchTheByteByByteForm) {
  struct Case {
    void (*swap)();
    WorkSlot first, second;
  };
  const Case cases[] = {
      {fw::BcdSwapW0W1, fw::SlotW0, fw::SlotW1}, {fw::BcdSwapW0W3, fw::SlotW0, fw::SlotW3},
      {fw::BcdSwapW0T2, fw::SlotW0, fw::SlotT2}, {fw::BcdSwapW0W2, fw::SlotW0, fw::SlotW2},
      {fw::BcdSwapW3W1, fw::SlotW3, fw::SlotW1}, {fw::BcdSwapT2W1, fw::SlotT2, fw::SlotW1},
      {fw::BcdSwapW0T0, fw::SlotW0, fw::SlotT0}, {fw::BcdSwapW0T1, fw::SlotW0, fw::SlotT1},
  };
  for (const Case& c : cases) {
    for (int round = 0; round < 20000; ++round) {
      Scramble(c.first);
      Scramble(c.second);
      if (round % 4 == 0) std::memset(c.second.Bytes(), 0, 2);  // Z from a zero exponent word
      ScrambleRegisters();
      const Machine before = Now();
      SwapByBytes(c.first, c.second);
      const Machine expected = Now();
      Regs = before.regs;
      std::memcpy(emu::EmuRam.data(), before.work.data(), before.work.size());
      c.swap();
      ASSERT_TRUE(Now() == expected) << "swap " << c.first.Address() << " " << c.second.Address() << ", round "
                                     << round;
    }
  }
}

TEST_F(SlotPiecesTest, LoadAndStoreMatchTheByteByByteForm) {
  for (int round = 0; round < 100000; ++round) {
    fw::BcdNumber n;
    for (uint8_t& b : n) b = Byte();
    if (round % 4 == 0) std::memset(n.data() + 6, 0, 8);  // Z from zero high bytes
    PutNumber(NumberAddressA, n);
    ScrambleRegisters();
    Scramble(fw::SlotW0);
    const Machine before = Now();

    // The load: the number into R2-R15 (R2-R5 then popped back), the slot in work order.
    Regs.SetER(0, NumberAddressA);
    uint8_t r[16];
    std::memcpy(r, Regs.R, 16);
    std::memcpy(&r[2], n.data(), 14);
    Slot slot;
    slot[0] = r[14], slot[1] = r[15];
    for (unsigned i = 0; i < 12; ++i) slot[2 + i] = r[13 - i];
    const uint8_t psw = LoadFlags(Regs.PSW, &r[8], 8);
    std::memcpy(&r[2], &Regs.R[2], 4);
    fw::BcdLoadW0();
    ASSERT_EQ(0, std::memcmp(Regs.R, r, 16)) << "round " << round;
    ASSERT_EQ(0, std::memcmp(fw::SlotW0.Bytes(), slot.data(), slot.size())) << "round " << round;
    ASSERT_EQ(Regs.PSW, psw) << "round " << round;
    ASSERT_EQ(Regs.EA, fw::SlotW0.Address() + 14);
    ASSERT_EQ(Regs.SP, before.regs.SP);

    // The store: R0-R9 hold the slot's first ten bytes, R10-R15 are kept.
    Scramble(fw::SlotW0);
    std::memcpy(slot.data(), fw::SlotW0.Bytes(), slot.size());
    std::memcpy(r, Regs.R, 16);
    std::memcpy(r, slot.data(), 10);
    fw::BcdResultAddress = NumberAddressB;
    fw::BcdStoreResult();
    fw::BcdNumber stored;
    for (unsigned i = 0; i < 12; ++i) stored[i] = slot[13 - i];
    stored[12] = slot[0], stored[13] = slot[1];
    ASSERT_EQ(NumberAt(NumberAddressB), stored) << "round " << round;
    ASSERT_EQ(0, std::memcmp(Regs.R, r, 16)) << "round " << round;
    ASSERT_EQ(Regs.EA, NumberAddressB + 14);
    ASSERT_EQ(Regs.SP, before.regs.SP);
  }
}

TEST_F(SlotPiecesTest, WideValueMatchesTheDigitForm) {
  for (int round = 0; round < 100000; ++round) {
    Scramble(fw::SlotW1);
    const Slot before = [] {
      Slot s;
      std::memcpy(s.data(), fw::SlotW1.Bytes(), s.size());
      return s;
    }();
    const fw::WideValue digits = fw::SlotW1.ReadWide();
    const fw::PackedDigits packed = fw::SlotW1.ReadPackedWide();
    for (unsigned k = 0; k < 26; ++k) ASSERT_EQ(fw::DigitAt(packed, k), digits[k]) << "round " << round;
    ASSERT_EQ(packed.high >> 40, 0u);

    // Written back, either way: the same bytes, and byte +0 untouched.
    fw::WideValue changed = digits;
    changed[round % 26] = static_cast<uint8_t>(random_() % 16);
    fw::SlotW1.WriteWide(changed);
    Slot expected;
    std::memcpy(expected.data(), fw::SlotW1.Bytes(), expected.size());
    std::memcpy(fw::SlotW1.Bytes(), before.data(), before.size());
    fw::PackedDigits packed_changed = packed;
    fw::SetDigit(packed_changed, round % 26, changed[round % 26]);
    fw::SlotW1.WritePackedWide(packed_changed);
    ASSERT_EQ(0, std::memcmp(fw::SlotW1.Bytes(), expected.data(), expected.size())) << "round " << round;
    ASSERT_EQ(fw::SlotW1.Bytes()[0], before[0]);
  }
}

}  // namespace
