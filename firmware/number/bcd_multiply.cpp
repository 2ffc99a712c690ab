#include "firmware/number/bcd_multiply.h"

#include "firmware/number/bcd_normalise.h"
#include "firmware/number/bcd_packed_product.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

// Multiplier digits scanned: X's 23, or the two extension digits below them as well.
constexpr unsigned kPlainDigits = 23;
constexpr unsigned kWideDigits = 25;

// E0 + E1 - 1 in the hundreds digit, which stays one BCD digit: the sign offsets of 5
// add up to 5 (negative product) or to 10, which vanishes.
uint16_t ProductExponentWord(uint16_t e0, uint16_t e1) {
  return BcdWordSubtract(BcdWordAdd(e0, e1), 0x0100) & 0x0FFF;
}

// The multiplier's digits, the lowest first: X's 23, or the two extension digits below
// them as well.
PackedDigits MultiplierDigits(const PackedDigits& wide, unsigned count) {
  const PackedDigits digits = ShiftPackedDown<26>(wide, WidePositionZero + kPlainDigits - count);
  return ShiftPackedDown<26>(ShiftPackedUp<26>(digits, 26 - count), 26 - count);
}

// Each multiplier digit, from the lowest, adds its multiple of Y into positions 0..23 of
// the accumulator, which then moves down one digit; no carry leaves position 23. The
// digits below position 0 start as the byte given and only ever move down. A nibble
// above 9 adds nothing.
PackedDigits ShiftAndAdd(const PackedDigits& y, const PackedDigits& x, unsigned count, uint8_t below) {
  PackedDigits multiples[16] = {};
  for (unsigned k = 1; k < 10; ++k) {
    multiples[k] = multiples[k - 1];
    AddPacked<24>(multiples[k], y);
  }
  PackedDigits sum;
  for (unsigned i = 0; i < count; ++i) {
    AddPacked<24>(sum, multiples[DigitAt(x, i)]);
    if (i + 1 < count) {
      below = static_cast<uint8_t>(below >> 4 | DigitAt(sum, 0) << 4);
      sum = ShiftPackedDown<24>(sum, 1);
    }
  }
  PackedDigits accumulator = ShiftPackedUp<26>(sum, WidePositionZero);
  accumulator.low |= below;
  return accumulator;
}

// With decimal digits, Y below 10^23 and X below 10^count, no addition carries out of
// position 23: the accumulator ends as floor(Y X / 10^(count - 3)), the product, and the
// digits it starts with below position 0 have all moved out.
bool FitsInAccumulator(const PackedDigits& y, const PackedDigits& x) {
  return !HasNonDigit(y) && !HasNonDigit(x) && DigitAt(y, 23) == 0;
}

// The body from the push of W3 on, with W0 = X and W1 = Y ordinary numbers.
void MultiplyBody(unsigned multiplier_digits) {
  {
    // W3 holds state of the calling kernels; it comes back from the emulated stack.
    SavedRamBlock keep_w3(SlotW3.Address(), BcdSlotBytes);
    const uint16_t exponent = ProductExponentWord(SlotW0.ExponentWord(), SlotW1.ExponentWord());

    // X's mantissa is read from W2 (below it, in byte +1, the extension digits); the
    // accumulator is W0's 26-digit wide value, whose byte +1 still holds the high byte of
    // X's exponent word until the first shift drops it.
    uint8_t* w2 = SlotW2.Bytes();
    uint8_t* w0 = SlotW0.Bytes();
    for (unsigned i = 2; i < BcdSlotBytes; ++i) {
      w2[i] = w0[i];
      w0[i] = 0;
    }
    const PackedDigits y = SlotW1.ReadPackedMantissa();
    const PackedDigits x = MultiplierDigits(SlotW2.ReadPackedWide(), multiplier_digits);
    const PackedDigits accumulator = FitsInAccumulator(y, x)
                                         ? TruncatedProduct(y, x, multiplier_digits - WidePositionZero - 1)
                                         : ShiftAndAdd(y, x, multiplier_digits, w0[1]);
    SlotW0.WritePackedWide(accumulator);
    BcdExtensionDigits = DigitsAfterResult(accumulator);
    w2[0] = w0[0];
    SlotW0.SetExponentWord(exponent);
  }
  BcdNormalise();
}

// Step 1 of both workers: a special W0 wins, then a special W1 is copied over W0.
bool PassSpecialOperands() {
  if (SlotW0.IsSpecial()) return true;
  if (SlotW1.IsSpecial()) {
    BcdMoveW1ToW0();
    return true;
  }
  return false;
}

void Multiply(unsigned multiplier_digits) {
  ReturnSlot frame;
  if (PassSpecialOperands()) return;
  MultiplyBody(multiplier_digits);
}

}  // namespace

void BcdMultiplyWorker() {
  Multiply(kPlainDigits);
}

void BcdMultiplyWideWorker() {
  Multiply(kWideDigits);
}

void BcdSquareWorker() {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) return;
  BcdMoveW0ToW1();
  MultiplyBody(kPlainDigits);
}

}  // namespace fw
