// The work frame every statistics entry builds on the emulated stack, and what its kernels
// share: the typed view of its twenty 14-byte slots, the list walk's geometry, the sum
// cache and the number moves between them.
//
// The frame: link and QR8 pushed, ER14 := SP, 280 bytes of slots below it, XR4 pushed, the
// entry's destination address in the word at ER14-2. Slot k lies at ER14-14k.
#pragma once

#include <cstdint>

#include "firmware/number/bcd_routine_frame.h"
#include "runtime/register_file.h"

namespace fw {

inline constexpr unsigned StatFrameSlots = 20;
inline constexpr uint16_t StatFrameBytes = StatFrameSlots * 14;

// Selector bits (R12) of the kernels.
inline constexpr uint8_t SelectY = 0x01;
inline constexpr uint8_t SelectBreakPoll = 0x02;
inline constexpr uint8_t SelectVariance = 0x08;
inline constexpr uint8_t SelectShift = 0x10;
inline constexpr uint8_t SelectReciprocal = 0x20;
inline constexpr uint8_t SelectLog = 0x40;
inline constexpr uint8_t SelectHigh = 0x80;  // ln y, the maximum, or just no cache

// Slot numbers with a fixed meaning.
inline constexpr unsigned SlotValue = 2;
inline constexpr unsigned SlotFrequency = 3;
inline constexpr unsigned SlotTemporary = 4;
inline constexpr unsigned SlotFirstSum = 5;
inline constexpr unsigned SlotSecondSum = 6;
inline constexpr unsigned SlotCount = 7;
inline constexpr unsigned SlotShiftX = 8;
inline constexpr unsigned SlotShiftY = 9;
inline constexpr unsigned SlotSumX = 10;
inline constexpr unsigned SlotSumX2 = 11;
inline constexpr unsigned SlotSumY = 12;
inline constexpr unsigned SlotSumY2 = 13;
inline constexpr unsigned SlotSumXY = 14;
inline constexpr unsigned SlotSumX3 = 15;
inline constexpr unsigned SlotSumX4 = 16;
inline constexpr unsigned SlotSumX2Y = 17;

// The entry's prologue on construction, its epilogue on destruction.
class StatWorkFrame {
 public:
  explicit StatWorkFrame(uint16_t destination);
  ~StatWorkFrame();
  StatWorkFrame(const StatWorkFrame&) = delete;
  StatWorkFrame& operator=(const StatWorkFrame&) = delete;

  uint16_t Destination() const;

 private:
  ReturnSlot link_;
  SavedRegisters qr8_{8, 8};
};

// Emulated address of slot k of the frame ER14 points at.
inline uint16_t StatSlot(unsigned k) {
  return static_cast<uint16_t>(emu::Regs.ER(14) - 14 * k);
}

// Number moves and tests on emulated addresses.
void StatCopyNumber(uint16_t to, uint16_t from);
void StatSetSpecial(uint16_t at, uint8_t kind);
bool StatIsSpecial(uint16_t at);
uint8_t StatKindOf(uint16_t at);  // low nibble of a special lead, else 0
// A list cell copied into a slot with its 0x40 mark dropped; the list is never changed.
void StatReadCell(unsigned slot, uint16_t cell);

// The walk of the list as the setup routines leave it.
struct StatWalk {
  uint8_t rows = 0;
  uint8_t stride = 0;
  uint16_t value = 0;      // row 1's value cell (x or y)
  uint16_t second = 0;     // row 1's y cell (pair walks)
  uint16_t frequency = 0;  // row 1's frequency cell, 0 without frequencies
  bool frequencies = false;
};

// The rows a walk may take: xListLine, cut to what the list holds at this stride, so that
// a damaged row count never leads a walk out of the list.
uint8_t StatRowsInList(uint8_t stride);
// 14 bytes per column: x [, y] [, frequency].
uint8_t StatRowStride();

// Converted routines over the frame (R12 selector, ER14 frame); see the walk above.
void StatListSetup();
void StatPairListSetup();
// The host form of the two setups, which they also leave in ER4 (value), ER10 (y), ER8
// (frequency), R6 (stride), R7 (rows) and the frame's small fields.
StatWalk StatSetupWalk(bool pair);

// R2 = cache offset, ER0 = slot address: [ER0] := cache[R2], and [ER0-14] := cache[R2+14]
// when R13 is not 0. StatCacheStore: R0 = offset, ER2 = slot address, the reverse.
void StatCacheLoad();
void StatCacheStore();
void StatCacheLoadSlots(uint8_t offset, unsigned slot, bool two);
void StatCacheStoreSlots(uint8_t offset, unsigned slot, bool two);

// The break key polled between rows: true when AC was pressed (LastKey set).
bool StatBreakPressed();

}  // namespace fw
