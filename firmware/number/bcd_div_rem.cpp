// Division with a quotient and a remainder, for operands and results that the display can
// show as two whole-ish numbers: everything below 10^10, the remainder exact to 10^-3.
#include "firmware/number/bcd_add_sub.h"
#include "firmware/number/bcd_digits.h"
#include "firmware/number/bcd_divide.h"
#include "firmware/number/bcd_integer_part.h"
#include "firmware/number/bcd_multiply.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_function_workers.h"
#include "firmware/number/bcd_whole_tests.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

// The exponent word of 10^10.
constexpr uint16_t kTenToTheTen = 0x0110;
// Exponents this far apart or more are refused.
constexpr uint16_t kExponentSpread = 0x0010;
// The lowest nonzero digit of a remainder may stand at 10^-3: its exponent plus its count
// of trailing zero digits reaches this.
constexpr int kLowestRemainderPosition = 19;

constexpr uint8_t kDone = 0;
constexpr uint8_t kRefused = 1;

// A positive number below 10^10 (zero included).
bool BelowTenToTheTen(const WorkSlot& slot) {
  Regs.SetER(0, slot.ExponentWord());
  BcdExpWordMinus110();
  return Regs.Flag(emu::FlagC);
}

bool ExponentsClose() {
  Regs.SetER(0, SlotW0.ExponentWord());
  Regs.SetER(2, SlotW1.ExponentWord());
  BcdExpWordSubtract();
  if (Regs.Flag(emu::FlagC)) {
    Regs.SetER(0, SlotW1.ExponentWord());
    Regs.SetER(2, SlotW0.ExponentWord());
    BcdExpWordSubtract();
  }
  Regs.SetER(2, kExponentSpread);
  BcdExpWordSubtract();
  return Regs.Flag(emu::FlagC);
}

bool OperandsAccepted() {
  return BelowTenToTheTen(SlotW0) && BelowTenToTheTen(SlotW1) && SlotW0.Lead() != 0 && SlotW1.Lead() != 0 &&
         ExponentsClose();
}

// The remainder in W0 is zero, or below 10^10 with no digit below 10^-3.
bool RemainderShown() {
  if (SlotW0.Lead() == 0) return true;
  if (!BelowTenToTheTen(SlotW0)) return false;
  BcdTrailingZerosW0();
  return SlotW0.Exponent() + Regs.R[0] >= kLowestRemainderPosition;
}

uint8_t DivideWithRemainder() {
  if (!OperandsAccepted()) return kRefused;
  BcdMoveW0ToT2();
  BcdDivideWorker();
  BcdMoveW1ToW3();
  BcdTruncateToInteger();
  BcdMoveW3ToW1();
  BcdMoveW0ToW3();
  BcdMultiplyWorker();
  BcdMoveT2ToW1();
  BcdReverseSubtract();
  BcdMoveW3ToW1();
  // W0 = the remainder, W1 = the quotient.
  if (!SlotW1.IsSpecial()) {
    if (!BelowTenToTheTen(SlotW1) || !RemainderShown()) return kRefused;
  }
  BcdSwapW0W1();
  return kDone;
}

}  // namespace

void BcdExpWordMinus110() {
  Regs.SetER(2, kTenToTheTen);
  BcdExpWordSubtract();
}

void BcdExpWordSubtract() {
  bool borrow = false;
  Regs.SetER(0, BcdWordSubtract(Regs.ER(0), Regs.ER(2), &borrow));
  Regs.SetFlag(emu::FlagC, borrow);
}

void BcdDivRemWorker() {
  ReturnSlot frame;
  Regs.R[0] = DivideWithRemainder();
}

}  // namespace fw
