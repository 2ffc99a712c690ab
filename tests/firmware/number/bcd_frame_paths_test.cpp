// The inlined stack moves of the engine's frames against the emulated machine's own, and
// a load that the address map cuts short, where the engine leaves its quick path.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <utility>

#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_stack.h"
#include "firmware/number/bcd_work_slot.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;

class FramePathsTest : public BcdTest {
 protected:
  // RAM and the stack pointer after `moves`, from one starting state.
  template <typename Moves>
  std::pair<std::array<uint8_t, emu::RamSize>, uint16_t> After(uint16_t sp, Moves moves) {
    for (std::size_t i = 0; i < emu::RamSize; ++i) emu::EmuRam[i] = static_cast<uint8_t>(i * 7 + 3);
    Regs.SP = sp;
    moves();
    return {emu::EmuRam, Regs.SP};
  }
};

// Every stack pointer near the floor and the top, odd ones included: where a push or pop
// is refused, the quick forms refuse it too and move exactly what EmuPush/EmuPop move.
TEST_F(FramePathsTest, PushesAndPopsMatchTheMachinesOwnNearTheLimits) {
  std::array<uint8_t, 16> registers{};
  for (unsigned i = 0; i < registers.size(); ++i) registers[i] = static_cast<uint8_t>(0x51 + i);
  for (const unsigned edge : {unsigned{emu::StackFloor}, unsigned{emu::StackTop}}) {
    // Up to the top and no further: with SP above it, EmuPush copies past the end of RAM.
    for (unsigned sp = edge - 20; sp <= edge + 20 && sp <= emu::StackTop; ++sp) {
      const auto s = static_cast<uint16_t>(sp);
      for (const unsigned n : {1u, 2u, 4u, 7u, 8u}) {
        uint8_t quick_out[8] = {}, own_out[8] = {};
        unsigned quick_sizes[2] = {}, own_sizes[2] = {};
        const auto quick = After(s, [&] {
          quick_sizes[0] = fw::FramePush(registers.data(), n);
          quick_sizes[1] = fw::FramePop(quick_out, n);
          fw::FramePop(nullptr, n);
        });
        const auto own = After(s, [&] {
          own_sizes[0] = emu::EmuPush(registers.data(), n);
          own_sizes[1] = emu::EmuPop(own_out, n);
          emu::EmuPop(nullptr, n);
        });
        ASSERT_EQ(quick.second, own.second) << "SP " << sp << ", " << n << " bytes";
        ASSERT_TRUE(quick.first == own.first) << "SP " << sp << ", " << n << " bytes";
        ASSERT_EQ(quick_sizes[0], own_sizes[0]) << "SP " << sp;
        ASSERT_EQ(quick_sizes[1], own_sizes[1]) << "SP " << sp;
        ASSERT_EQ(0, std::memcmp(quick_out, own_out, n)) << "SP " << sp;
      }
      // A whole slot (the RAM pattern in it): at once where all three of its pushes fit,
      // else one by one.
      const auto quick = After(s, [] { fw::PushSlot(fw::SlotT1); });
      const auto own = After(s, [] {
        emu::EmuPush(fw::SlotT1.Bytes() + 6, 8);
        emu::EmuPush(fw::SlotT1.Bytes() + 2, 4);
        emu::EmuPush(fw::SlotT1.Bytes(), 2);
      });
      ASSERT_EQ(quick.second, own.second) << "push slot, SP " << sp;
      ASSERT_TRUE(quick.first == own.first) << "push slot, SP " << sp;
      const auto quick_pop = After(s, [] { fw::PopSlot(fw::SlotT1); });
      const auto own_pop = After(s, [] {
        emu::EmuPop(fw::SlotT1.Bytes(), 2);
        emu::EmuPop(fw::SlotT1.Bytes() + 2, 4);
        emu::EmuPop(fw::SlotT1.Bytes() + 6, 8);
      });
      ASSERT_EQ(quick_pop.second, own_pop.second) << "pop slot, SP " << sp;
      ASSERT_TRUE(quick_pop.first == own_pop.first) << "pop slot, SP " << sp;
    }
  }
}

// A number whose last group runs past the top of RAM: the first two groups load, the
// registers of the third keep what they held, and the slot is built from the registers.
TEST_F(FramePathsTest, LoadCutShortByTheTopOfRamKeepsTheUnloadedRegisters) {
  const fw::BcdNumber n = Num("-1234.5678901234567890123");
  std::memcpy(&emu::EmuRam[0xEFF8 - emu::RamStart], n.data(), 8);
  Regs.SP = 0xE000;
  for (unsigned i = 8; i < 16; ++i) Regs.R[i] = static_cast<uint8_t>(0x10 * (i - 8) + 1);
  Regs.SetER(0, 0xEFF8);
  fw::BcdLoadW0();
  fw::BcdNumber expected = n;
  for (unsigned i = 6; i < 14; ++i) expected[i] = Regs.R[i + 2];
  for (unsigned i = 8; i < 16; ++i) EXPECT_EQ(Regs.R[i], 0x10 * (i - 8) + 1) << "R" << i;
  EXPECT_EQ(fw::SlotW0.ToNumber(), expected);
  EXPECT_EQ(Regs.SP, 0xE000);
}

}  // namespace
