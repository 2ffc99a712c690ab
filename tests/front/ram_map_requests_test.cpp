// Serving the RAM map's requests: fills before the snapshot that answers them, the stack
// fill below the stack pointer only, and the snapshot images and count.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "front/devtools/ram_map_state.h"

namespace {

// Fixture for ServeRamMapRequests. Each test starts with the three request flags cleared, both
// images and the snapshot count zeroed, and a RAM snapshot filled with 0x11, so any byte that a
// fill writes stands out.
class RamMapRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The flags and images are shared globals, so they are reset under RamMapLock.
    std::lock_guard lock(RamMapLock);
    RamMapRefreshRequest = RamMapMemsetRequest = RamMapFillStackRequest = 0;
    RamImageCurrent.fill(0);
    RamImagePrevious.fill(0);
    RamSnapshotCount = 0;
    ram_->fill(0x11);
  }
  // The snapshot starts at address 0x9000, so Ram(0x91A0) is element 0x1A0; Current maps addresses
  // the same way.
  uint8_t& Ram(unsigned address) { return (*ram_)[address - 0x9000]; }
  static uint8_t Current(unsigned address) { return RamImageCurrent[address - 0x9000]; }

  std::unique_ptr<RamSnapshot> ram_ = std::make_unique<RamSnapshot>();
};

TEST_F(RamMapRequestsTest, NothingHappensWithoutARequest) {
  EXPECT_FALSE(ServeRamMapRequests(*ram_, 0xE800));
  EXPECT_EQ(RamSnapshotCount, 0);
  EXPECT_EQ(Current(0x9000), 0);
}

// The first refresh copies the all-0x11 RAM into Current. After 0x91A0 becomes 0x01, the second
// refresh moves that first image to Previous, so Previous still holds 0x11 there, the count is 2
// and the flag is cleared.
TEST_F(RamMapRequestsTest, SnapshotsKeepTheOneBefore) {
  RamMapRefreshRequest = 1;
  EXPECT_TRUE(ServeRamMapRequests(*ram_, 0xE800));
  Ram(0x91A0) = 0x01;
  RamMapRefreshRequest = 1;
  EXPECT_TRUE(ServeRamMapRequests(*ram_, 0xE800));
  EXPECT_EQ(RamSnapshotCount, 2);
  EXPECT_EQ(RamMapRefreshRequest, 0);
  EXPECT_TRUE(std::equal(ram_->begin(), ram_->end(), RamImageCurrent.begin()));
  EXPECT_EQ(RamImagePrevious[0x91A0 - 0x9000], 0x11);
}

// 14 bytes from 0x965E cover 0x965E to 0x966B (0x965E + 13), and the neighbours keep 0x11. Both
// flags are raised together, yet Current already shows 0xFF, so the fill is applied before the
// snapshot is taken.
TEST_F(RamMapRequestsTest, AFillShowsInTheSnapshotThatAnswersIt) {
  MemsetAddress = 0x965E;
  MemsetValue = 0xFF;
  MemsetSize = 14;
  RamMapMemsetRequest = RamMapRefreshRequest = 1;
  EXPECT_TRUE(ServeRamMapRequests(*ram_, 0xE800));
  EXPECT_EQ(RamMapMemsetRequest, 0);
  EXPECT_EQ(Ram(0x965D), 0x11);
  EXPECT_EQ(Ram(0x965E), 0xFF);
  EXPECT_EQ(Ram(0x966B), 0xFF);
  EXPECT_EQ(Ram(0x966C), 0x11);
  EXPECT_EQ(Current(0x966B), 0xFF);
}

// RAM ends at 0xEFFF, so of the 0x100 bytes asked from 0xEFFE only 0xEFFE and 0xEFFF change. With
// no refresh request the call returns false.
TEST_F(RamMapRequestsTest, AFillThatWouldLeaveRamIsCutAtItsEnd) {
  MemsetAddress = 0xEFFE;
  MemsetValue = 0x22;
  MemsetSize = 0x100;
  RamMapMemsetRequest = 1;
  EXPECT_FALSE(ServeRamMapRequests(*ram_, 0xE800));
  EXPECT_EQ(Ram(0xEFFD), 0x11);
  EXPECT_EQ(Ram(0xEFFF), 0x22);
}

// Each case expects 0xCC from 0xE254 up to one byte below the stack pointer. Pointer 0xE300 fills
// 0xAC bytes and 0xF000 fills 0xDAC. A pointer of 0xE254, or of 0xD000 below it, fills nothing.
TEST_F(RamMapRequestsTest, TheStackFillStopsBelowTheStackPointer) {
  struct Case {
    uint16_t stackPointer;
    unsigned filledUpTo;  // one past the last byte filled
  };
  for (const Case c :
       {Case{0xE300, 0xE300}, Case{0xF000, 0xF000}, Case{0xE254, 0xE254}, Case{0xD000, 0xE254}}) {
    // Refilling stops one case's 0xCC bytes from being counted in the next.
    ram_->fill(0x11);
    RamMapFillStackRequest = RamMapRefreshRequest = 1;
    ServeRamMapRequests(*ram_, c.stackPointer);
    EXPECT_EQ(Ram(0xE253), 0x11) << c.stackPointer;
    if (c.filledUpTo > 0xE254) {
      EXPECT_EQ(Ram(0xE254), 0xCC) << c.stackPointer;
      EXPECT_EQ(Ram(c.filledUpTo - 1), 0xCC) << c.stackPointer;
    }
    // At 0xF000 the byte past the fill would lie outside RAM, so that check is skipped.
    if (c.filledUpTo < 0xF000) {
      EXPECT_EQ(Ram(c.filledUpTo), 0x11) << c.stackPointer;
    }
    EXPECT_EQ(std::count(ram_->begin(), ram_->end(), 0xCC), c.filledUpTo - 0xE254) << c.stackPointer;
    EXPECT_EQ(RamMapFillStackRequest, 0);
  }
}

}  // namespace
