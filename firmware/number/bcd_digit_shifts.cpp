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
  WideValue w = slot.ReadWide();
  ShiftDigitsDown(w, n);
  slot.WriteWide(w);
}

}  // namespace

void BcdMantissaDivTen() {
  Mantissa m = UnpackDigits<24>(&Regs.R[0]);
  ShiftDigitsDown(m, 1);
  PackDigits(&Regs.R[0], m);
}

void BcdWideDivTen() {
  WideValue w = UnpackDigits<26>(&Regs.R[1]);
  ShiftDigitsDown(w, 1);
  PackDigits(&Regs.R[1], w);
}

void BcdMantissaTimesTen() {
  Mantissa m = UnpackDigits<24>(&Regs.R[0]);
  ShiftDigitsUp(m, 1);
  PackDigits(&Regs.R[0], m);
}

void BcdWideTimesTen() {
  WideValue w = UnpackDigits<26>(&Regs.R[1]);
  ShiftDigitsUp(w, 1);
  PackDigits(&Regs.R[1], w);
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
  WideValue w = SlotW3.ReadWide();
  ShiftDigitsUp(w, n);
  SlotW3.WriteWide(w);
  SlotW3.Bytes()[0] = 0;
}

void BcdDenormaliseW0() {
  ReturnSlot frame;
  const unsigned n = TakeShiftCount(24);
  if (n == 0) return;
  {
    SavedRamBlock buffer(kShiftBufferStart, kShiftBufferBytes);
    Mantissa m = SlotW0.ReadMantissa();
    ShiftDigitsDown(m, n);
    SlotW0.WriteMantissa(m);
  }
  SlotW0.SetExponentWord(BcdWordAdd(SlotW0.ExponentWord(), ToBcdByte(n)));
}

}  // namespace fw
