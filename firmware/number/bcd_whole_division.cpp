// Long division on the digits of two work slots: the quotient and remainder of
// BcdIntDivRem and the remainders of Euclid's algorithm in BcdGcd.
#include "firmware/number/bcd_fraction_arithmetic.h"
#include "firmware/number/bcd_normalise.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

constexpr unsigned kQuotientDigits = 23;
// Valid digits need at most nine subtractions per place (a little more in the first place
// when a flag nibble sits above the lead digit); the bound only keeps a corrupt nibble
// from looping for ever.
constexpr unsigned kMostSubtractions = 99;
// Euclid's algorithm takes at most five remainders per decimal digit of the smaller whole
// number (Lame), and a whole number below 10^100 has at most 100 digits. Damaged digits
// need not make the remainders shrink.
constexpr unsigned kMostRemainders = 5 * 100 + 1;

// The exponent word of a value whose mantissa position 22 has the given decimal place:
// BCD of place + 100 in three digits, plus 0x500 when negative. Places of 100 and more
// read as overflow and places of -100 and less as underflow in BcdNormalise.
uint16_t WordForPlace(int place, bool negative) {
  const unsigned biased = static_cast<unsigned>(place + 100);
  const uint16_t word = static_cast<uint16_t>((biased / 100) << 8 | ToBcdByte(biased % 100));
  return negative ? FlipSignOfWord(word) : word;
}

struct Quotient {
  Digits<kQuotientDigits> digits{};  // most significant first
  unsigned count = 0;
  int last_place = 0;
};

// Long division of the remainder register (its position 22 at place `place`) by the
// divisor's mantissa (position 22 at place `divisor_place`): subtract while possible, then
// move the register up one digit, down to the quotient's units place or until
// `most_digits` significant quotient digits exist. The register is left holding the
// remainder; `place` its place.
void LongDivide(PackedDigits& remainder, int& place, const PackedDigits& divisor, int divisor_place,
                unsigned most_digits, Quotient& quotient) {
  if (place < divisor_place) return;  // no quotient digit: the dividend is the remainder
  for (;;) {
    uint8_t digit = 0;
    for (unsigned n = 0; n < kMostSubtractions && !LessPacked(remainder, divisor); ++n) {
      SubtractPacked<24>(remainder, divisor);
      ++digit;
    }
    if (digit != 0 || quotient.count != 0) {
      if (quotient.count < kQuotientDigits) quotient.digits[quotient.count] = digit % 10;
      ++quotient.count;
      quotient.last_place = place - divisor_place;
    }
    if (place == divisor_place || quotient.count >= most_digits) return;
    remainder = ShiftPackedUp<24>(remainder, 1);
    --place;
  }
}

// W0 := the register with its place and sign, normalised.
void RegisterIntoW0(const PackedDigits& digits, int place, bool negative) {
  SlotW0.WritePackedMantissa(digits);
  SlotW0.SetExponentWord(WordForPlace(place, negative));
  BcdNormalise();
}

// W0 := W0 mod W1 in magnitude, keeping W0's sign.
void RemainderOfW0ByW1() {
  PackedDigits remainder = SlotW0.ReadPackedMantissa();
  int place = SlotW0.Exponent();
  Quotient unused;
  LongDivide(remainder, place, SlotW1.ReadPackedMantissa(), SlotW1.Exponent(), ~0u, unused);
  RegisterIntoW0(remainder, place, SlotW0.IsNegative());
}

}  // namespace

void BcdIntDivRem() {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) return;
  if (SlotW1.IsSpecial() || SlotW1.Lead() == 0) {
    // The subtraction of a zero divisor would never end; the division has no result.
    BcdSetInvalidW0();
    SlotW2.Set(BcdInvalidValue);
    return;
  }
  const bool negative = SlotW0.IsNegative();
  PackedDigits remainder = SlotW0.ReadPackedMantissa();
  int place = SlotW0.Exponent();
  Quotient quotient;
  if (!SlotW1.IsNegative() && SlotW0.Lead() != 0)
    LongDivide(remainder, place, SlotW1.ReadPackedMantissa(), SlotW1.Exponent(), kQuotientDigits, quotient);

  PackedDigits q;
  for (unsigned i = 0; i < quotient.count && i < kQuotientDigits; ++i) SetDigit(q, 22 - i, quotient.digits[i]);
  const int top_place = quotient.last_place + static_cast<int>(quotient.count) - 1;
  if (quotient.count == 0) {
    SlotW0.Clear();
  } else {
    RegisterIntoW0(q, top_place, negative);
  }
  BcdSwapW0W2();
  RegisterIntoW0(remainder, place, negative);
}

void BcdGcd() {
  ReturnSlot frame;
  if (SlotW0.IsSpecial() || SlotW1.IsSpecial()) {
    BcdSetInvalidW0();
    return;
  }
  // With a zero divisor the remainder would never shrink: gcd(x, 0) is |x|.
  if (SlotW1.Lead() == 0) BcdSwapW0W1();
  for (unsigned remainders = 0; SlotW0.Lead() != 0; ++remainders) {
    if (remainders == kMostRemainders) {
      SlotW0.Clear();
      SlotW1.Set(BcdInvalidValue);
      return;
    }
    RemainderOfW0ByW1();
    if (SlotW0.Lead() == 0) break;
    BcdSwapW0W1();
  }
  SlotW0.Clear();
  if (SlotW1.IsNegative()) SlotW1.SetExponentWord(FlipSignOfWord(SlotW1.ExponentWord()));
}

}  // namespace fw
