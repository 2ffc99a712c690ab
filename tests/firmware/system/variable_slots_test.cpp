/*
 * Checks where the calculator's variable slots sit in memory: each slot is 14 bytes, real parts in
 * one area and imaginary parts in another, in the same slot order. PreAns is the last slot and
 * ends both areas, so the real area is exactly VariableSlotCount slots long. The access test
 * writes through a slot and reads the same byte back from the emulated RAM.
 */
#include "firmware/system/calc/variable_slots.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/emu_memory.h"
#include "tests/support/machine_fixture.h"

namespace {

using fw::VariableSlot;

TEST(VariableSlotsTest, SlotsSitFourteenBytesApartInBothParts) {
  const struct {
    VariableSlot slot;
    uint16_t re;
    uint16_t im;
  } cases[] = {
      {VariableSlot::Ans, 0x965E, 0x96F8}, {VariableSlot::A, 0x966C, 0x9706},
      {VariableSlot::F, 0x96B2, 0x974C},   {VariableSlot::X, 0x96C0, 0x975A},
      {VariableSlot::Z, 0x96DC, 0x9776},   {VariableSlot::PreAns, 0x96EA, 0x9784},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fw::VariableSlotRe(c.slot).Address(), c.re) << int(c.slot);
    EXPECT_EQ(fw::VariableSlotIm(c.slot).Address(), c.im) << int(c.slot);
    EXPECT_EQ(fw::VariableSlotRe(c.slot).Size(), 14);
    EXPECT_EQ(fw::VariableSlotIm(c.slot).Size(), 14);
  }
  // The last slot fills each area to its end.
  EXPECT_EQ(fw::VariableSlotRe(VariableSlot::PreAns).End(), emu::OBCD_RE.End());
  EXPECT_EQ(fw::VariableSlotIm(VariableSlot::PreAns).End(), emu::OBCD_IM.End());
  EXPECT_EQ(emu::OBCD_RE.Size(), fw::VariableSlotCount * 14);
}

class VariableSlotAccessTest : public dorvelle::test::MachineTest {};

TEST_F(VariableSlotAccessTest, SlotBytesAreTheRamBytes) {
  fw::VariableSlotIm(VariableSlot::Y)[13] = 0x05;
  // Y is the eighth slot after Ans, so its last imaginary byte is at 0x96F8 + 8 * 14 + 13; EmuRam
  // is indexed from address 0x9000, hence the subtraction.
  EXPECT_EQ(emu::EmuRam[0x96F8 + 8 * 14 + 13 - 0x9000], 0x05);
}

}  // namespace
