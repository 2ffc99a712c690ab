// What the matrix handlers share: room for their numbers on the emulated stack, element
// addresses of the slot layout, the break poll and the error end.
#pragma once

#include <cstdint>

#include "firmware/eval/matrix/matrix_copies.h"
#include "firmware/number/bcd_number.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace fw {

// Status of a handler whose frame the emulated stack cannot hold: no work is done below a
// refused reservation.
inline constexpr uint8_t FrameRefused = 7;

// Reserves `bytes` below SP for the lifetime of the object (an even count, as the stack
// moves in words). When the stack cannot hold them nothing is reserved and Held() is false.
class FrameCells {
 public:
  explicit FrameCells(unsigned bytes) : bytes_(static_cast<uint16_t>((bytes + 1) & ~1u)) {
    held_ = emu::Regs.SP >= emu::StackFloor + bytes_;
    if (held_) emu::Regs.SP = static_cast<uint16_t>(emu::Regs.SP - bytes_);
    base_ = emu::Regs.SP;
  }
  ~FrameCells() {
    if (held_) emu::Regs.SP = static_cast<uint16_t>(emu::Regs.SP + bytes_);
  }
  FrameCells(const FrameCells&) = delete;
  FrameCells& operator=(const FrameCells&) = delete;

  bool Held() const { return held_; }
  // Emulated address of the byte `offset` into the reserved room.
  uint16_t At(unsigned offset) const { return static_cast<uint16_t>(base_ + offset); }

 private:
  uint16_t bytes_;
  uint16_t base_ = 0;
  bool held_ = false;
};

// The slot layout: 4 elements to a row.
inline uint16_t SlotElement(uint16_t block, unsigned row, unsigned column) {
  return static_cast<uint16_t>(block + BcdBytes * (4 * row + column));
}

// The kinds a reference's lead byte names in its high nibble.
inline constexpr uint8_t MatrixRefKind = 0x6;
inline constexpr uint8_t VectorRefKind = 0x9;

// One number of emulated memory.
BcdNumber NumberAt(uint16_t address);
void PutNumberAt(uint16_t address, const BcdNumber& number);
void ZeroNumberAt(uint16_t address);
void OneNumberAt(uint16_t address);
// Zero bytes at an emulated RAM address (nothing outside the RAM is written).
void ClearBytesAt(uint16_t address, unsigned count);
// Copies between emulated RAM addresses; the two areas may overlap.
void CopyBytesAt(uint16_t to, uint16_t from, unsigned count);
// BcdSignOf's answer of one element: exactly zero when 1.
bool IsExactZero(uint16_t address);

// The break key, asked through the mailbox: true after AC.
bool BreakPressed();

// The error end of a handler: [value] := the special value of `kind`; answers the kind.
uint8_t MarkError(uint16_t value, uint8_t kind);

// A reference's size record; rows and columns 0 when the slot nibble names no slot.
struct SlotSize {
  uint8_t slot = 0;
  uint8_t rows = 0;
  uint8_t columns = 0;
};
SlotSize SizeOfReference(uint8_t lead);

}  // namespace fw
