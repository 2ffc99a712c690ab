#include "firmware/number/bcd_integer_part.h"

#include "firmware/number/bcd_digit_shifts.h"
#include "firmware/number/bcd_normalise.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

// Moves W0 to exponent 21, so that the units digit sits in position 1 and the first
// fraction digit in position 0, then rounds on that digit (or not) and clears it.
void ToInteger(bool truncate) {
  ReturnSlot frame;
  BcdUserCompareFlag = truncate ? 1 : 0;
  if (SlotW0.IsSpecial()) {
    Regs.R[0] = SlotW0.Lead();
    return;
  }
  const uint16_t units_at_21 = SlotW0.IsNegative() ? 0x0621 : 0x0121;
  bool borrow = false;
  const uint16_t distance = BcdWordSubtract(units_at_21, SlotW0.ExponentWord(), &borrow);
  if (borrow) return;  // exponent 22 or more: every digit is a whole-number digit
  BcdShiftCount =
      static_cast<uint8_t>(FromBcdByte(static_cast<uint8_t>(distance)) + 100 * ((distance >> 8) & 0x0F));
  BcdDenormaliseW0();
  Mantissa m = SlotW0.ReadMantissa();
  if (!truncate && m[0] >= 5) {
    Mantissa unit{};
    unit[1] = 1;
    AddDigits(m, unit);
  }
  m[0] = 0;
  SlotW0.WriteMantissa(m);
  BcdNormalise();
}

// Whether the `count` lowest mantissa positions are all zero.
bool LowDigitsZero(const Mantissa& m, int count) {
  for (int p = 0; p < count && p < 24; ++p)
    if (m[p] != 0) return false;
  return true;
}

// The digits below the units position: 22 - e of them for -1 <= e <= 21, all 23 for a
// smaller exponent, none from 22 on. `at_least` raises the count for the fraction test.
void WholeTest(int at_least) {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) {
    Regs.R[0] = SlotW0.Lead();
    return;
  }
  BcdUnitsDigit = 0;
  const int e = SlotW0.Exponent();
  const Mantissa m = SlotW0.ReadMantissa();
  int below_units = e >= 22 ? 0 : (e >= -1 ? 22 - e : 23);
  if (below_units < at_least) below_units = at_least;
  if (!LowDigitsZero(m, below_units)) {
    Regs.R[0] = 1;
    return;
  }
  if (e >= 0 && e <= 22) BcdUnitsDigit = m[22 - e];
  Regs.R[0] = 0;
}

}  // namespace

void BcdRoundToInteger() {
  ToInteger(false);
}

void BcdTruncateToInteger() {
  ToInteger(true);
}

void BcdWholeNumberTest() {
  ReturnSlot frame;
  if (!SlotW0.IsSpecial() && SlotW0.Exponent() >= 20) {
    WholeTest(0);
    return;
  }
  BcdFractionTest();
}

void BcdFractionTest() {
  WholeTest(2);
}

}  // namespace fw
