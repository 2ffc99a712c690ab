#include "firmware/number/bcd_normalise.h"

#include <cstring>

#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

// The bytes over T0, T1 and the first 8 bytes of T2 that the shift may use as scratch.
constexpr uint16_t kScratchStart = SlotT0.Address();
constexpr unsigned kScratchBytes = 2 * BcdSlotBytes + 8;

enum class Range { InRange, Zero, Overflow };

// The hundreds digit modulo 5 tells the range whatever the sign: 1 is 0..99, 0 is
// -100..-1, 2 is 100..199, and 3 or 4 a word that wrapped below -100.
Range ClassifyExponentWord(uint16_t word) {
  switch (((word >> 8) & 0x0F) % 5) {
    case 1:
      return Range::InRange;
    case 0:
      return (word & 0xFF) == 0 ? Range::Zero : Range::InRange;
    case 2:
      return Range::Overflow;
    default:
      return Range::Zero;
  }
}

}  // namespace

void BcdNormalise() {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) return;
  {
    SavedRamBlock scratch(kScratchStart, kScratchBytes);
    PackedDigits m = SlotW0.ReadPackedMantissa();
    uint16_t word = SlotW0.ExponentWord();
    Range range;
    const int top = TopNonZeroDigit(m);
    if (top == 23) {
      m = ShiftPackedDown<24>(m, 1);
      word = BcdWordAdd(word, 1);
      range = ClassifyExponentWord(word);
    } else if (top < 0) {
      range = Range::Zero;
    } else {
      const unsigned zeros = static_cast<unsigned>(22 - top);
      BcdShiftCount = static_cast<uint8_t>(zeros);
      m = ShiftPackedUp<24>(m, zeros);
      word = BcdWordSubtract(word, ToBcdByte(zeros));
      range = ClassifyExponentWord(word);
    }
    SlotW0.WritePackedMantissa(m);
    SlotW0.SetExponentWord(word);
    if (range == Range::Overflow) BcdSetInvalidW0();
    if (range == Range::Zero) SlotW0.Clear();
  }
  std::memcpy(emu::Regs.R, &emu::EmuRam[kScratchStart - emu::RamStart], 8);
}

}  // namespace fw
