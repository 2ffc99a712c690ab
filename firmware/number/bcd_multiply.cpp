#include "firmware/number/bcd_multiply.h"

#include "firmware/number/bcd_normalise.h"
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

// The body from the push of W3 on, with W0 = X and W1 = Y ordinary numbers.
void MultiplyBody(unsigned multiplier_digits) {
  {
    // W3 holds state of the calling kernels; it comes back from the emulated stack.
    SavedRamBlock keep_w3(SlotW3.Address(), BcdSlotBytes);
    const uint16_t exponent = ProductExponentWord(SlotW0.ExponentWord(), SlotW1.ExponentWord());

    // Y, 2Y ... 9Y: each multiplier digit adds one of them. A nibble above 9 adds nothing.
    PackedDigits multiples[16] = {};
    const PackedDigits y = SlotW1.ReadPackedMantissa();
    for (unsigned k = 1; k < 10; ++k) {
      multiples[k] = multiples[k - 1];
      AddPacked<24>(multiples[k], y);
    }

    // X's mantissa is read from W2 (below it, in byte +1, the extension digits); the
    // accumulator is W0's 26-digit wide value, whose byte +1 still holds the high byte of
    // X's exponent word until the first shift drops it. The accumulator is kept as its
    // positions 0..23, which take the additions, and the byte below them.
    uint8_t* w2 = SlotW2.Bytes();
    uint8_t* w0 = SlotW0.Bytes();
    for (unsigned i = 2; i < BcdSlotBytes; ++i) {
      w2[i] = w0[i];
      w0[i] = 0;
    }
    const PackedDigits multiplier = SlotW2.ReadPackedWide();
    PackedDigits sum;
    uint8_t below = w0[1];
    const unsigned first = WidePositionZero + kPlainDigits - multiplier_digits;
    for (unsigned i = 0; i < multiplier_digits; ++i) {
      // No carry leaves position 23.
      AddPacked<24>(sum, multiples[DigitAt(multiplier, first + i)]);
      if (i + 1 < multiplier_digits) {
        below = static_cast<uint8_t>(below >> 4 | DigitAt(sum, 0) << 4);
        sum = ShiftPackedDown<24>(sum, 1);
      }
    }
    PackedDigits accumulator = ShiftPackedUp<26>(sum, 2);
    accumulator.low |= below;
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
