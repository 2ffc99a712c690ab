// Sine, cosine and tangent: the angle is reduced to the nearest whole number of quarter
// turns and a remainder of at most half a quarter turn, which the rotation kernel turns
// into a vector proportional to (cos, sin); the quadrant decides which component is the
// numerator and the sign.
#include "firmware/number/bcd_add_sub.h"
#include "firmware/number/bcd_const_loaders.h"
#include "firmware/number/bcd_divide.h"
#include "firmware/number/bcd_integer_part.h"
#include "firmware/number/bcd_kernels.h"
#include "firmware/number/bcd_multiply.h"
#include "firmware/number/bcd_normalise.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_sign_digit.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_snap_round.h"
#include "firmware/number/bcd_square_root.h"
#include "firmware/number/bcd_trigonometric.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

constexpr uint8_t kRadians = 5;
constexpr uint8_t kCosineCode = 2;
constexpr uint8_t kTangentCode = 3;

// 10^8 quarter turns and more cannot be reduced with the digits left for the remainder.
constexpr uint16_t kTooManyQuarterTurns = 0x0108;
// Hundredths of a quarter turn to quarter turns, and 100 / Q to 1 / Q.
constexpr uint16_t kHundred = 0x0002;
// Below 10^-10 the sine component is its own tangent to all digits: exponent words
// 0x0000-0x0089.
constexpr uint8_t kTinyTens = 9;

uint8_t LowNibble(int value) {
  return static_cast<uint8_t>(value & 0x0F);
}

void DivideExponentBy100(const WorkSlot& slot) {
  slot.SetExponentWord(BcdWordSubtract(slot.ExponentWord(), kHundred));
}

// The units and tens digits of the whole number in W0 (0 <= n < 10^8). A damaged exponent
// may place the units outside the mantissa: the digits there count as 0.
void KeepQuarterTurnDigits() {
  const Mantissa m = SlotW0.ReadMantissa();
  const int e = SlotW0.Exponent();
  const bool nonzero = SlotW0.Lead() != 0 && e >= 0 && e <= 22;
  BcdQuadrantUnits = nonzero ? m[22 - e] : 0;
  BcdQuadrantTens = nonzero && e >= 1 ? m[23 - e] : 0;
}

// The sine-like component W1 is zero or so small that B / A loses nothing.
bool SineComponentTiny() {
  const uint16_t word = SlotW1.ExponentWord();
  return (word >> 8) == 0 && ((word >> 4) & 0x0F) < kTinyTens;
}

}  // namespace

void BcdLoadQuarterTurnW1() {
  const uint8_t unit = AngleUnitByte;
  if (unit < kRadians) {
    SlotW1.Set(BcdLiteral("90"));
  } else if (unit == kRadians) {
    SlotW1.Set(BcdLiteral("1.5707963267948966192313"));
  } else {
    SlotW1.Set(BcdLiteral("100"));
  }
}

void BcdLoadPerQuarterTurnW1() {
  const uint8_t unit = AngleUnitByte;
  if (unit < kRadians) {
    BcdLoadTenNinthsW1();
  } else if (unit == kRadians) {
    SlotW1.Set(BcdLiteral("63.661977236758134307554"));
  } else {
    BcdLoadOneW1();
  }
}

void BcdTrigQuadrant() {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) return;
  const bool r_negative = SlotW0.IsNegative();
  const uint8_t tens = BcdQuadrantTens;
  uint8_t sign = BcdTrigSign;
  int p = BcdQuadrantUnits;
  if (r_negative) p -= 1;
  if (tens & 1) p += 2;
  const uint8_t code = BcdFunctionCode;
  if (code == kCosineCode) {
    sign = BcdPlusDigit;
    p += 1;
  } else if (code == kTangentCode) {
    if (p & 1) sign ^= BcdMinusDigit;
  }
  if (code != kTangentCode && (LowNibble(p) & 2)) sign ^= BcdMinusDigit;
  ClearSignDigit(SlotW0);
  p += r_negative ? 1 : 2;
  DivideExponentBy100(SlotW0);
  BcdQuadrantUnits = LowNibble(p);
  BcdQuadrantTens = tens;
  BcdTrigSign = sign;
  BcdNormalise();
}

void BcdOnePlusQuotientSquare() {
  ReturnSlot frame;
  BcdNormSwap = 0;
  BcdDivideWorker();
  BcdSquareWorker();
  BcdIncrement();
}

void BcdTrigWorker() {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) return;
  BcdTrigSign = SignDigitOf(SlotW0);
  ClearSignDigit(SlotW0);

  // q: the angle in quarter turns.
  BcdLoadPerQuarterTurnW1();
  BcdMoveW0ToT2();
  DivideExponentBy100(SlotW1);
  BcdMultiplyWorker();
  BcdSnapLastDigits();
  if (SlotW0.ExponentWord() >= kTooManyQuarterTurns) return BcdSetInvalidW0();

  // r := |x| - n Q for the nearest whole n, taken at user level so that a whole number of
  // quarter turns leaves exactly 0; then r in hundredths of a quarter turn.
  BcdRoundToInteger();
  KeepQuarterTurnDigits();
  BcdLoadQuarterTurnW1();
  BcdMultiplyWorker();
  BcdSnapLastDigits();
  BcdMoveT2ToW1();
  BcdReverseSubtract();
  BcdLoadPerQuarterTurnW1();
  BcdMultiplyWorker();
  BcdSnapLastDigits();

  BcdTrigQuadrant();
  BcdSinCosCore();
  if (BcdQuadrantUnits & 1) BcdSwapW0W1();
  // A = W0, B = W1: the result is B / A or B / sqrt(A^2 + B^2).
  if (BcdFunctionCode == kTangentCode || SineComponentTiny()) {
    BcdDivideAltWorker();
  } else {
    BcdOnePlusQuotientSquare();
    BcdReciprocalWorker();
    BcdSqrtWorker();
  }
  AddSignDigit(SlotW0, BcdTrigSign);
}

}  // namespace fw
