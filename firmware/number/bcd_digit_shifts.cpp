#include "firmware/number/bcd_digit_shifts.h"

#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

// The counted shifts borrow the bytes of T0 and T1 as a shift buffer, so they keep them on
// the emulated stack meanwhile.
constexpr uint16_t kShiftBufferStart = SlotT0.Address();
constexpr unsigned kShiftBufferBytes = 2 * BcdSlotBytes;

// Reads the count, clamps it in place; 0 means there is nothing to do.
unsigned TakeShiftCount(unsigned clamp) {
  unsigned n = BcdShiftCount;
  if (n > clamp) {
    n = clamp;
    BcdShiftCount = static_cast<uint8_t>(n);
  }
  return n;
}

void ShiftWideDown(const WorkSlot& slot) {
  ReturnSlot frame;
  const unsigned n = TakeShiftCount(26);
  if (n == 0) return;
  SavedRamBlock buffer(kShiftBufferStart, kShiftBufferBytes);
  slot.WritePackedWide(ShiftPackedDown<26>(slot.ReadPackedWide(), n));
}

}  // namespace

void BcdMantissaDivTen() {
  StorePacked<24>(&Regs.R[0], ShiftPackedDown<24>(LoadPacked<24>(&Regs.R[0]), 1));
}

void BcdWideDivTen() {
  StorePacked<26>(&Regs.R[1], ShiftPackedDown<26>(LoadPacked<26>(&Regs.R[1]), 1));
}

void BcdMantissaTimesTen() {
  StorePacked<24>(&Regs.R[0], ShiftPackedUp<24>(LoadPacked<24>(&Regs.R[0]), 1));
}

void BcdWideTimesTen() {
  StorePacked<26>(&Regs.R[1], ShiftPackedUp<26>(LoadPacked<26>(&Regs.R[1]), 1));
}

void BcdAlignOperand() {
  ShiftWideDown(SlotW1);
}

void BcdAlignOperandW3() {
  ShiftWideDown(SlotW3);
}

void BcdShiftLeftW3() {
  ReturnSlot frame;
  const unsigned n = TakeShiftCount(26);
  if (n == 0) return;
  SavedRamBlock buffer(kShiftBufferStart, kShiftBufferBytes);
  SlotW3.WritePackedWide(ShiftPackedUp<26>(SlotW3.ReadPackedWide(), n));
  SlotW3.Bytes()[0] = 0;
}

void BcdDenormaliseW0() {
  ReturnSlot frame;
  const unsigned n = TakeShiftCount(24);
  if (n == 0) return;
  {
    SavedRamBlock buffer(kShiftBufferStart, kShiftBufferBytes);
    SlotW0.WritePackedMantissa(ShiftPackedDown<24>(SlotW0.ReadPackedMantissa(), n));
  }
  SlotW0.SetExponentWord(BcdWordAdd(SlotW0.ExponentWord(), ToBcdByte(n)));
}

}  // namespace fw
