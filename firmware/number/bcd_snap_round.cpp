#include "firmware/number/bcd_snap_round.h"

#include "firmware/number/bcd_digit_shifts.h"
#include "firmware/number/bcd_normalise.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

// Reads the four digits from position `low` up as one number 0..9999.
unsigned FourDigits(const Mantissa& m, unsigned low) {
  return m[low + 3] * 1000u + m[low + 2] * 100u + m[low + 1] * 10u + m[low];
}

// Snaps on the four digits from `low` up and clears every position below low + 4.
void Snap(unsigned low) {
  if (SlotW0.IsSpecial()) return;
  Mantissa m = SlotW0.ReadMantissa();
  const unsigned t = FourDigits(m, low);
  if (t >= 9991 || t <= 9) {
    if (t >= 9991) {
      Mantissa unit{};
      unit[low + 4] = 1;
      AddDigits(m, unit);
    }
    for (unsigned p = 0; p < low + 4; ++p) m[p] = 0;
    SlotW0.WriteMantissa(m);
  }
  BcdNormalise();
}

// Rounds on the digit in position 0 after moving the kept digits up to position 1.
void RoundAtDigit(unsigned threshold) {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) return;
  BcdDenormaliseW0();
  Mantissa m = SlotW0.ReadMantissa();
  const bool up = m[0] != 0 && m[0] >= threshold;
  m[0] = 0;
  if (up) {
    Mantissa unit{};
    unit[1] = 1;
    AddDigits(m, unit);
  }
  SlotW0.WriteMantissa(m);
  BcdNormalise();
}

}  // namespace

void BcdSnapLastDigits() {
  ReturnSlot frame;
  Snap(0);
}

void BcdSnapCoarse() {
  ReturnSlot frame;
  SavedRegisters xr4(4, 4);
  SavedRegisters qr8(8, 8);
  Snap(4);
}

void BcdSnapEntry() {
  ReturnSlot frame;
  SavedRegisters xr4(4, 4);
  SavedRegisters qr8(8, 8);
  BcdResultAddress = Regs.ER(0);
  BcdResult2Address = Regs.ER(2);
  BcdLoadW0();
  if (BcdFlagNibble(SlotW0.Lead()) == 0) {
    BcdSnapCoarse();
    BcdStoreResult();
  }
  BcdKindOfW0();
}

void BcdRoundUpAtDigit() {
  RoundAtDigit(1);
}

void BcdRoundHalfAtDigit() {
  RoundAtDigit(5);
}

void BcdTruncateAtDigit() {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) return;
  BcdDenormaliseW0();
  Mantissa m = SlotW0.ReadMantissa();
  m[0] = 0;
  m[1] = 0;
  SlotW0.WriteMantissa(m);
  BcdNormalise();
}

}  // namespace fw
