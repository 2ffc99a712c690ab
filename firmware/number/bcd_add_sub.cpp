/*
 * Implements addition, subtraction and the magnitude test on work slots W0 and W1. Each public
 * member calls AddBody with a Prepare choice and a user-level flag. AddBody writes ±1 into W1 or
 * flips one sign, and lets BcdCompareMagnitude put the larger magnitude in W0 and record in
 * BcdSignsDiffer whether the mantissas must be subtracted. It then aligns W1, adds or subtracts
 * the packed mantissas and normalises.
 */
#include "firmware/number/bcd_add_sub.h"

#include "firmware/number/bcd_digit_shifts.h"
#include "firmware/number/bcd_normalise.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

// Stored in BcdSignsDiffer; any nonzero value there makes AddBody subtract.
constexpr uint8_t kSignsDiffer = 6;
// An exponent difference of this much or more leaves nothing of the smaller operand
// within the 24 positions.
constexpr uint16_t kOutOfReach = 0x0030;
// The difference -1 (a subtraction of equal exponents after the guard step), modulo 1000.
constexpr uint16_t kMinusOne = 0x0999;

enum class Prepare { None, FlipW1, FlipW0, PlusOne, MinusOne };

void FlipSign(const WorkSlot& slot) {
  slot.SetExponentWord(FlipSignOfWord(slot.ExponentWord()));
}

// The exponent word carries the sign: 0x0600 for -1, 0x0100 for +1, as BcdIsSingleDigitW1 also
// reads it.
void WriteOne(bool negative) {
  SlotW1.Clear();
  SlotW1.SetExponentWord(negative ? 0x0600 : 0x0100);
  SlotW1.SetLead(0x01);
}

// When the signs differ, W1's sign is flipped first so that the two exponent words compare as
// magnitudes. A nonzero exponent difference decides, with a borrow meaning W0 is smaller; equal
// words fall through to the mantissas.
uint8_t MagnitudeLess() {
  if (SlotW0.IsSpecial() || SlotW1.IsSpecial()) return 0;
  const uint16_t w0 = SlotW0.ExponentWord();
  uint16_t w1 = SlotW1.ExponentWord();
  if (IsNegativeWord(w0) != IsNegativeWord(w1)) {
    w1 = FlipSignOfWord(w1);
    SlotW1.SetExponentWord(w1);
    BcdSignsDiffer = kSignsDiffer;
  } else {
    BcdSignsDiffer = 0;
  }
  bool borrow = false;
  if (BcdWordSubtract(w0, w1, &borrow) != 0 || borrow) return borrow ? 1 : 0;
  return LessPacked(SlotW0.ReadPackedMantissa(), SlotW1.ReadPackedMantissa()) ? 1 : 0;
}

// Counts leading zero digits of the difference from position 23 down.
unsigned LeadingZeros(const PackedDigits& m) {
  unsigned zeros = 0;
  while (zeros < 24 && (ShiftPackedDown<24>(m, 23 - zeros).low & 0x0F) == 0) ++zeros;
  return zeros;
}

// Positions 0..11: the low half of the mantissa.
constexpr uint64_t kLowTwelve = (uint64_t{1} << 48) - 1;

void AddBody(Prepare prepare, bool user_level) {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) return;
  // ±1 overwrites W1, so a special W1 is not checked for these two members.
  if (prepare == Prepare::PlusOne || prepare == Prepare::MinusOne) {
    WriteOne(prepare == Prepare::MinusOne);
  } else if (SlotW1.IsSpecial()) {
    BcdMoveW1ToW0();
    return;
  }
  if (prepare == Prepare::FlipW1) FlipSign(SlotW1);
  if (prepare == Prepare::FlipW0) FlipSign(SlotW0);
  BcdUserSumFlag = user_level ? 1 : 0;

  // Larger magnitude into W0 with its own sign, W1 with W0's sign.
  BcdCompareMagnitude();
  // After the swap, W0 holds the old W1 carrying W0's sign, so the flip restores its own sign. The
  // second compare then sets BcdSignsDiffer again and gives W1 the new W0's sign.
  if (Regs.R[0] == 1) {
    BcdSwapW0W1();
    if (BcdSignsDiffer != 0) FlipSign(SlotW0);
    BcdCompareMagnitude();
  }
  const bool subtract = BcdSignsDiffer != 0;

  // A subtraction keeps one guard digit below the larger operand's last digit.
  if (subtract) {
    // One less in the exponent and one digit up in the mantissa keeps the value and frees the
    // lowest position as the guard digit.
    SlotW0.SetExponentWord(BcdWordSubtract(SlotW0.ExponentWord(), 1) & 0x0FFF);
    SlotW0.WritePackedMantissa(ShiftPackedUp<24>(SlotW0.ReadPackedMantissa(), 1));
  }

  // The BCD difference modulo 1000: 0x0012 becomes a shift of 12, and anything from 0x0030 up
  // leaves W0 as the result.
  const uint16_t distance = BcdWordSubtract(SlotW0.ExponentWord(), SlotW1.ExponentWord()) & 0x0FFF;
  if (distance == kMinusOne || distance < kOutOfReach) {
    unsigned shift = 0;
    // Equal exponents in a subtraction give 0x0999 after the guard step, so W1 takes the same
    // one-digit shift instead of an alignment.
    if (distance == kMinusOne) {
      SlotW1.WritePackedMantissa(ShiftPackedUp<24>(SlotW1.ReadPackedMantissa(), 1));
    } else {
      shift = FromBcdByte(static_cast<uint8_t>(distance));
    }
    BcdShiftCount = static_cast<uint8_t>(shift);
    BcdAlignOperand();

    PackedDigits m0 = SlotW0.ReadPackedMantissa();
    const PackedDigits m1 = SlotW1.ReadPackedMantissa();
    if (subtract) {
      SubtractPacked<24>(m0, m1);
    } else {
      AddPacked<24>(m0, m1);
    }
    if (user_level && subtract) {
      BcdCancelKeepDigits = 4;
      // With 19 or more leading zeros only positions 0..4 can be nonzero, and all of them lie in
      // the low twelve, so clearing those gives exact zero.
      if (LeadingZeros(m0) >= 23u - BcdCancelKeepDigits) m0.low &= ~kLowTwelve;
    }
    SlotW0.WritePackedMantissa(m0);
  }
  // Also runs when W1 was out of reach, so W0 alone is normalised into the result.
  BcdNormalise();
}

}  // namespace

void BcdCompareMagnitude() {
  ReturnSlot frame;
  Regs.R[0] = MagnitudeLess();
  Regs.SetFlag(emu::FlagZ, Regs.R[0] == 0);
}

void BcdAddWorker() {
  AddBody(Prepare::None, true);
}
void BcdSubtractWorker() {
  AddBody(Prepare::FlipW1, true);
}
void BcdReverseSubtract() {
  AddBody(Prepare::FlipW0, true);
}
void BcdAddInternal() {
  AddBody(Prepare::None, false);
}
void BcdSubtractInternal() {
  AddBody(Prepare::FlipW1, false);
}
void BcdReverseSubtractInternal() {
  AddBody(Prepare::FlipW0, false);
}
void BcdIncrement() {
  AddBody(Prepare::PlusOne, false);
}
void BcdDecrement() {
  AddBody(Prepare::MinusOne, false);
}

}  // namespace fw
