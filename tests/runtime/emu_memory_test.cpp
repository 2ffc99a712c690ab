/*
 * Checks the emulated memory map, the stack helpers and the register file layout. The address
 * cases show RAM at 0x9000–0xEFFF and two data-image windows, 0x0400–0x0BFF and 0x1000–0x4FFF,
 * where an emulated address is also the index into DataImage. Every other address maps to null.
 * The reverse mapping knows only RAM pointers. Pushes and pops move SP in even steps and are
 * refused, with SP unchanged, outside the floor and the top. The fixture-based cases expect SP to
 * start at 0xF000 and RAM to start zeroed.
 */
#include "runtime/emu_memory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "runtime/register_file.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;
using emu::Regs;

// Each mapped range is probed at its first and last byte, and each gap at its own first and last
// byte, so an off-by-one at any boundary fails.
TEST(EmuHostAddressTest, MapsRamAndTheTwoDataWindowsOnly) {
  struct Case {
    uint16_t address;
    const uint8_t* expected;
  };
  const Case cases[] = {
      {0x9000, &emu::EmuRam[0]},          {0xEFFF, &emu::EmuRam[0x5FFF]},
      {0x0400, &emu::DataImage[0x0400]},  {0x0BFF, &emu::DataImage[0x0BFF]},
      {0x1000, &emu::DataImage[0x1000]},  {0x4FFF, &emu::DataImage[0x4FFF]},
      {0x0000, nullptr}, {0x03FF, nullptr}, {0x0C00, nullptr}, {0x0FFF, nullptr},
      {0x5000, nullptr}, {0x8FFF, nullptr}, {0xF000, nullptr}, {0xF800, nullptr},
      {0xFFFF, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(emu::EmuHostAddress(c.address), c.expected) << std::hex << c.address;
}

TEST(EmuAddressOfTest, KnowsRamPointersOnly) {
  EXPECT_EQ(emu::EmuAddressOf(&emu::EmuRam[0]), 0x9000);
  EXPECT_EQ(emu::EmuAddressOf(&emu::EmuRam[emu::RamSize - 1]), 0xEFFF);
  // One past the end of EmuRam gives 0, as does the data-image pointer below it, even though that
  // address is mapped forward.
  EXPECT_EQ(emu::EmuAddressOf(emu::EmuRam.data() + emu::RamSize), 0);
  EXPECT_EQ(emu::EmuAddressOf(&emu::DataImage[0x1000]), 0);
  int local = 0;
  EXPECT_EQ(emu::EmuAddressOf(&local), 0);
}

class EmuStackTest : public MachineTest {};

// A 3-byte push uses 4 bytes and moves SP from 0xF000 to 0xEFFC. The data goes at the lowest
// addresses, so 0xEFFF is the pad byte. The return value is the number of bytes SP moved, not n.
TEST_F(EmuStackTest, OddPushRoundsUpAndPopRestores) {
  const uint8_t in[3] = {0x11, 0x22, 0x33};
  EXPECT_EQ(emu::EmuPush(in, 3), 4u);
  EXPECT_EQ(Regs.SP, 0xEFFC);
  EXPECT_EQ(emu::EmuRam[0xEFFC - 0x9000], 0x11);
  EXPECT_EQ(emu::EmuRam[0xEFFF - 0x9000], 0x00) << "the pad byte is left as it was";
  uint8_t out[3] = {};
  EXPECT_EQ(emu::EmuPop(out, 3), 4u);
  EXPECT_EQ(Regs.SP, 0xF000);
  EXPECT_EQ(out[0], 0x11);
  EXPECT_EQ(out[2], 0x33);
}

// Refused operations return 0 and leave SP as it was. The push rows put the lowest reachable SP at
// 0xD69C: a 2-byte push from 0xD69E reaches it, but one from 0xD69D does not. The pop rows stop at
// 0xF000. The data pointers are null because only the count and SP are checked.
TEST_F(EmuStackTest, LimitsAtFloorAndTop) {
  struct Case {
    const char* what;
    uint16_t sp;
    bool push;
    unsigned n;
    unsigned result;
    uint16_t sp_after;
  };
  const Case cases[] = {
      {"push below the floor", 0xD69D, true, 2, 0, 0xD69D},
      {"push down to the floor", 0xD69E, true, 2, 2, 0xD69C},
      {"8-byte push at the floor", 0xD6A2, true, 8, 0, 0xD6A2},
      {"8-byte push just above", 0xD6A4, true, 8, 8, 0xD69C},
      {"push with SP outside RAM", 0x0004, true, 2, 0, 0x0004},
      {"push with SP above the top", 0xF005, true, 8, 0, 0xF005},
      {"push with SP just above the top", 0xF002, true, 2, 0, 0xF002},
      {"pop past the top", 0xEFFE, false, 4, 0, 0xEFFE},
      {"pop up to the top", 0xEFFC, false, 4, 4, 0xF000},
      {"pop with SP outside RAM", 0x8000, false, 2, 0, 0x8000},
      {"zero-byte push", 0xF000, true, 0, 0, 0xF000},
  };
  for (const Case& c : cases) {
    Regs.SP = c.sp;
    const unsigned r = c.push ? emu::EmuPush(nullptr, c.n) : emu::EmuPop(nullptr, c.n);
    EXPECT_EQ(r, c.result) << c.what;
    EXPECT_EQ(Regs.SP, c.sp_after) << c.what;
  }
}

// A refused pop must not write any byte: all four 9s survive.
TEST_F(EmuStackTest, RefusedPopLeavesDestinationUntouched) {
  Regs.SP = 0xEFFE;
  std::array<uint8_t, 4> out{9, 9, 9, 9};
  EXPECT_EQ(emu::EmuPop(out.data(), 4), 0u);
  EXPECT_EQ(out, (std::array<uint8_t, 4>{9, 9, 9, 9}));
}

// A buffer already in RAM is passed in place. ER0 gets its emulated address, 0x9000 + 0x100 =
// 0x9100, and nothing is pushed, so the result is 0. A host buffer is pushed instead (14 bytes,
// even, so no pad), and ER2 is set to the new SP where the copy lies.
TEST_F(EmuStackTest, PassBufferInPlaceOrAsACopy) {
  uint8_t* in_ram = &emu::EmuRam[0x0100];
  EXPECT_EQ(emu::EmuPassBuffer(0, in_ram, 14), 0u);
  EXPECT_EQ(Regs.ER(0), 0x9100);
  EXPECT_EQ(Regs.SP, 0xF000);

  std::array<uint8_t, 14> number{};
  number[0] = 0x42;
  EXPECT_EQ(emu::EmuPassBuffer(2, number.data(), 14), 14u);
  EXPECT_EQ(Regs.ER(2), Regs.SP);
  EXPECT_EQ(Regs.SP, 0xF000 - 14);
  EXPECT_EQ(*emu::EmuHostAddress(Regs.ER(2)), 0x42);
}

// When the copy cannot be pushed, the register is cleared to 0 rather than left at its old 0x1234.
TEST_F(EmuStackTest, PassBufferRefusedAtTheFloorCopiesNothing) {
  Regs.SP = emu::StackFloor;
  Regs.SetER(0, 0x1234);
  std::array<uint8_t, 14> number{};
  EXPECT_EQ(emu::EmuPassBuffer(0, number.data(), 14), 0u);
  EXPECT_EQ(Regs.SP, emu::StackFloor);
  EXPECT_EQ(Regs.ER(0), 0) << "no address rather than whatever lies on the stack";
}

// Adds 4 to SP with no limit check, so 0xEFFE becomes 0xF002, above the top that pops respect.
TEST_F(EmuStackTest, DropReturnSlotIsUnchecked) {
  Regs.SP = 0xEFFE;
  emu::EmuDropReturnSlot();
  EXPECT_EQ(Regs.SP, 0xF002);
}

// 0xF800 lies outside RAM, so the store changes nothing there, LcdArea included. A null source
// writes nothing, and the earlier 0xAB stays.
TEST_F(MachineTest, StoreWritesRamOnly) {
  const uint8_t bytes[2] = {0xAB, 0xCD};
  emu::EmuStore(0x9184, bytes, 2);
  EXPECT_EQ(emu::EmuRam[0x184], 0xAB);
  EXPECT_EQ(emu::EmuRam[0x185], 0xCD);
  emu::EmuStore(0xF800, bytes, 2);
  EXPECT_EQ(emu::LcdArea[0], 0);
  emu::EmuStore(0x9184, nullptr, 2);
  EXPECT_EQ(emu::EmuRam[0x184], 0xAB);
}

// ER(n) reads bytes n and n+1, XR(n) four bytes and QR(n) eight, low byte first. For example,
// XR(4) = 0xA1B2C3D4 puts 0xD4 in R4 and 0xA1B2 in ER(6).
TEST(RegisterFileTest, GroupsOverlayBytesLittleEndian) {
  emu::RegisterFile r;
  r.SetER(0, 0x1234);
  EXPECT_EQ(r.R[0], 0x34);
  EXPECT_EQ(r.R[1], 0x12);
  r.SetXR(4, 0xA1B2C3D4);
  EXPECT_EQ(r.R[4], 0xD4);
  EXPECT_EQ(r.ER(6), 0xA1B2);
  r.SetQR(8, 0x0102030405060708ull);
  EXPECT_EQ(r.R[8], 0x08);
  EXPECT_EQ(r.R[15], 0x01);
  EXPECT_EQ(r.QR(8), 0x0102030405060708ull);
}

}  // namespace
