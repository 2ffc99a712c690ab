// The finishing routines: a numerator/denominator pair becomes a reduced fraction, a whole
// number, an unreduced fraction with its simplifiable mark, or a decimal.
#include "firmware/number/bcd_divide.h"
#include "firmware/number/bcd_fraction_arithmetic.h"
#include "firmware/number/bcd_fraction_form.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_snap_round.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

// A whole number of one digit whose lead byte is below 2: 1 (or 0).
bool IsOneOrLess(const WorkSlot& slot) {
  return slot.Bytes()[0] == 0 && slot.Lead() < 2;
}
bool IsOne(const BcdNumber& n) {
  return n[BcdExponentLow] == 0 && n[0] == 1;
}

// A zero numerator or denominator: the quotient decides (0, or the error value).
bool FinishedByZero() {
  if (SlotW0.Lead() != 0 && SlotW1.Lead() != 0) return false;
  BcdDivideWorker();
  BcdSnapLastDigits();
  return true;
}

void Reduce(bool split_whole_part) {
  ReturnSlot frame;
  if (SlotW0.IsSpecial() || FinishedByZero()) return;
  BcdMoveW0ToW3();
  BcdMoveW1ToT2();
  BcdGcd();
  BcdMoveT2ToW0();
  BcdDivideWorker();  // the reduced denominator
  BcdSwapW0W3();
  BcdDivideWorker();  // the reduced numerator
  BcdSwapW3W1();      // W1 the reduced denominator, W3 the divisor
  if (IsOneOrLess(SlotW1)) {
    BcdDivideWorker();
    BcdSnapLastDigits();
    return;
  }
  if (split_whole_part) {
    BcdIntDivRem();
  } else {
    SlotW2.Clear();
  }
  BcdPackFraction();
}

}  // namespace

void BcdReduceFraction() {
  Reduce(true);
}

void BcdReduceFractionImproper() {
  Reduce(false);
}

void BcdPackFractionManual() {
  ReturnSlot frame;
  Regs.R[0] = 0;
  if (SlotW0.IsSpecial() || FinishedByZero()) return;
  BcdMoveW0ToW3();
  BcdMoveW1ToT2();
  BcdGcd();
  const BcdNumber divisor = SlotW1.ToNumber();
  BcdMoveW3ToW0();
  BcdMoveT2ToW1();
  SlotW2.Clear();
  BcdPackFraction();
  if (!IsOne(divisor) && BcdFlagNibble(SlotW0.Lead()) == BcdFractionForm) {
    SlotW0.Bytes()[FractionMarkSlotByte] = FractionSimplifiableMark;
    Regs.R[0] = 1;
  }
}

void BcdFractionStep() {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) return;
  if (SlotW0.Lead() == 0) {
    BcdSwapW0W2();  // nothing remains: the quotient is the value
    return;
  }
  BcdPackFraction();
}

}  // namespace fw
