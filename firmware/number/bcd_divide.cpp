#include "firmware/number/bcd_divide.h"

#include "firmware/number/bcd_normalise.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_packed_quotient.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

// Quotient digits still to develop, in W2 byte +0 below the quotient image. 26 are
// developed; the last is never kept.
constexpr emu::RamU8 QuotientDigitCount{static_cast<uint16_t>(BcdSlot::W2)};
constexpr uint8_t kQuotientDigits = 26;

// E0 - E1 - 1 with the hundreds digit kept to one BCD digit: the sign offsets of 5
// cancel (positive quotient) or leave 5 (negative quotient).
uint16_t QuotientExponentWord(uint16_t e0, uint16_t e1) {
  return BcdWordSubtract(BcdWordAdd(BcdWordSubtract(e0, e1), 0x0100) & 0x0FFF, 1) & 0x0FFF;
}

// Subtracts the divisor from the remainder's positions 0..23 while it fits; the count is
// the quotient digit (at most 9, since the remainder stays below ten divisors).
class DigitDeveloper {
  static constexpr uint8_t kNibbleCountLimit = 15;

 public:
  // On decimal digits with position 23 of the divisor free, its multiples up to nine
  // times fit in the group: the digit is the count of those not above the remainder, and
  // one subtraction takes them away. A group holding another nibble takes the repeated
  // subtraction and its undoing, as those need not give the group back unchanged.
  DigitDeveloper(const PackedDigits& divisor, bool decimal)
      : divisor_(divisor), by_multiples_(decimal && DigitAt(divisor, 23) == 0), decimal_(decimal) {
    if (!by_multiples_) return;
    multiples_[0] = divisor;
    for (unsigned k = 1; k < 9; ++k) {
      multiples_[k] = multiples_[k - 1];
      AddDecimal<24>(multiples_[k], divisor);
    }
  }

  uint8_t Develop(PackedDigits& remainder) const {
    uint8_t q = 0;
    if (by_multiples_) {
      while (q < 9 && !LessPacked(remainder, multiples_[q])) ++q;
      if (q == 0) return 0;
      SubtractDecimal<24>(remainder, multiples_[q - 1]);
    }
    if (decimal_) {
      for (; !LessPacked(remainder, divisor_); ++q) SubtractDecimal<24>(remainder, divisor_);
      return q;
    }
    // Digits that wrap need not ever borrow: the count stops where a quotient nibble ends,
    // so a damaged operand cannot keep the division going for good.
    while (q < kNibbleCountLimit && !SubtractPacked<24>(remainder, divisor_)) ++q;
    if (q < kNibbleCountLimit) AddPacked<24>(remainder, divisor_);
    return q;
  }

 private:
  PackedDigits divisor_;
  PackedDigits multiples_[9];  // divisor x 1 .. 9
  bool by_multiples_;
  bool decimal_;
};

// From the push of W3 on, with W0 = X (W0 byte +1 not yet taken), W1 = Y and W2's
// exponent word holding the dividend's extension digits in its high byte.
void DivideBody() {
  {
    SavedRamBlock keep_w3(SlotW3.Address(), BcdSlotBytes);
    if (SlotW1.Lead() == 0) {
      BcdSetInvalidW0();
      return;
    }
    const uint16_t exponent = QuotientExponentWord(SlotW0.ExponentWord(), SlotW1.ExponentWord());

    // The remainder is W0's 26-digit wide value: X with the extension digits in positions
    // -1 and -2, brought up into the mantissa by the shifts.
    SlotW0.SetExponentWord(SlotW2.ExponentWord());
    QuotientDigitCount = kQuotientDigits;
    BcdExtensionDigits = 0;

    // The remainder is kept as its positions 0..23 and the byte of positions -2 and -1,
    // which the shifts bring up.
    const PackedDigits divisor = SlotW1.ReadPackedMantissa();
    PackedDigits remainder = SlotW0.ReadPackedMantissa();
    uint8_t below = SlotW0.Bytes()[1];
    const bool decimal = !HasNonDigit(remainder) && !HasNonDigit(divisor) &&
                         !HasNonDigit(PackedDigits{below, 0});
    if (decimal && DigitAt(divisor, 23) == 0 && divisor != PackedDigits{} &&
        LessPacked(remainder, ShiftPackedUp<24>(divisor, 1))) {
      // Every step's digit is 0..9 and no remainder outgrows the group: the digits are
      // those of the exact quotient, which the limbs give at once.
      const PackedDigits quotient = LimbQuotient(remainder, below, divisor);
      QuotientDigitCount = 0;
      SlotW2.WritePackedWide(quotient);
      SlotW0.CopyFrom(SlotW2);
      BcdExtensionDigits = DigitsAfterResult(quotient);
    } else {
      // Each digit enters position 0 of the quotient image and moves up one place per
      // step: after the 25 kept ones, q1 is in position 25 and q25 in position 1.
      const DigitDeveloper developer(divisor, decimal);
      WideValue quotient{};
      for (unsigned developed = 1;; ++developed) {
        const uint8_t q = developer.Develop(remainder);
        QuotientDigitCount = static_cast<uint8_t>(QuotientDigitCount - 1);
        if (QuotientDigitCount == 0) break;
        quotient[quotient.size() - developed] = q;
        remainder = ShiftPackedUp<24>(remainder, 1);
        remainder.low |= below >> 4;
        below = static_cast<uint8_t>(below << 4);
      }
      SlotW2.WriteWide(quotient);
      SlotW0.CopyFrom(SlotW2);
      BcdExtensionDigits = DigitsAfterResult(quotient);
    }
    SlotW0.SetExponentWord(exponent);
  }
  BcdNormalise();
}

enum class Order { Plain, Wide, Reversed };

void Divide(Order order) {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) return;
  if (SlotW1.IsSpecial()) {
    BcdMoveW1ToW0();
    return;
  }
  if (order == Order::Reversed) BcdSwapW0W1();
  if (order != Order::Wide) SlotW2.SetExponentWord(0);
  DivideBody();
}

}  // namespace

void BcdDivideWorker() {
  Divide(Order::Plain);
}

void BcdDivideWideWorker() {
  Divide(Order::Wide);
}

void BcdDivideAltWorker() {
  Divide(Order::Reversed);
}

void BcdReciprocalWorker() {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) return;
  SlotW1.Set(BcdLiteral("1"));
  BcdSwapW0W1();
  SlotW2.SetExponentWord(0);
  DivideBody();
}

}  // namespace fw
