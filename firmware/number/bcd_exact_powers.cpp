/*
 * Computes powers and roots that keep fractions exact. A fraction operand is split into numerator
 * and denominator, each part is raised or rooted and snapped, and the parts are packed back as a
 * fraction when both come out whole. Otherwise the operands become decimals and the worker runs
 * once. A negative base is made positive first; the sign it owes is kept in BcdPowerState and put
 * back by the decimal path.
 */
#include "firmware/number/bcd_exact_powers.h"

#include <optional>

#include "firmware/number/bcd_const_loaders.h"
#include "firmware/number/bcd_divide.h"
#include "firmware/number/bcd_fraction_arithmetic.h"
#include "firmware/number/bcd_fraction_form.h"
#include "firmware/number/bcd_log_exp.h"
#include "firmware/number/bcd_multiply.h"
#include "firmware/number/bcd_operand_checks.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_snap_round.h"
#include "firmware/number/bcd_square_root.h"
#include "firmware/number/bcd_whole_tests.h"
#include "firmware/number/bcd_whole_values.h"
#include "firmware/number/bcd_work_slot.h"
#include "firmware/statcalc/simplify_setting.h"

namespace fw {

namespace {

using emu::Regs;
using Wide = __int128;

// The exact routines' BcdFunctionCode values; the one-argument entries
// (bcd_one_argument_entries.cpp) have other codes for the reciprocal and the square root.
constexpr uint8_t kExactReciprocalCode = 0x0B;
constexpr uint8_t kExactSquareRootCode = 0x0D;
constexpr uint8_t kRootCode = 0x0E;
constexpr uint8_t kPowerCode = 0x0F;
constexpr uint8_t kMultiplyCode = 6;
constexpr uint8_t kUnpackParts = 0x0F;
constexpr uint8_t kRootState = 0x10;
constexpr uint8_t kNegativeResult = 5;
// Adding 0x0500 to the exponent word moves its high digit by 5. A high digit of 5 or more marks
// the number negative, so FlipSign subtracts the step from a negative number and adds it to a
// positive one.
constexpr uint16_t kSignStep = 0x0500;

bool IsFraction(const WorkSlot& slot) {
  return BcdFlagNibble(slot.Lead()) == BcdFractionForm;
}

bool IsZero(const WorkSlot& slot) {
  return slot.Lead() == 0 && slot.ToNumber() == BcdNumber{};
}

void UnpackParts() {
  FractionPartCode = kUnpackParts;
  BcdUnpackFraction();
}

void FinishFraction() {
  IsSimplifyManual();
  if (Regs.R[0] != 0) {
    BcdPackFractionManual();
  } else {
    BcdReduceFraction();
  }
}

void LoadThreeW1() {
  BcdLoadOneW1();
  SlotW1.SetLead(3);
}

void Raise(uint8_t code) {
  BcdFunctionCode = code;
  BcdResultSign = 0;
  BcdPowerRootWorker();
}

void FlipSign(const WorkSlot& slot) {
  const uint16_t word = slot.ExponentWord();
  slot.SetExponentWord(slot.IsNegative() ? static_cast<uint16_t>(word - kSignStep)
                                         : static_cast<uint16_t>(word + kSignStep));
}

// The nearest whole number to a plain value below 10^23 in magnitude.
std::optional<Wide> NearestWhole(const BcdNumber& n) {
  if (n[0] >= BcdFlaggedLead) return std::nullopt;
  if (n == BcdNumber{}) return Wide{0};
  const uint16_t word = static_cast<uint16_t>(n[BcdExponentLow] | n[BcdExponentHigh] << 8);
  const bool negative = (word >> 8) >= 5;
  // The exponent is decimal: the high byte mod 5 gives the hundreds, the low byte's nibbles give
  // the tens and units, and 100 is subtracted. Example: word 0x0101 is exponent 1, so 27, stored
  // as 2.7, is read as the three digits 2, 7, 0, giving 270, and (270 + 5) / 10 = 27. A root of
  // 2.9999 at exponent 0 reads 2, 9 and rounds to 3.
  const int exponent = ((word >> 8) % 5) * 100 + ((word >> 4) & 0x0F) * 10 + (word & 0x0F) - 100;
  if (exponent < -1 || exponent > 22) return std::nullopt;
  Wide value = 0;
  for (int i = 0; i <= exponent + 1 && i < static_cast<int>(BcdDigits); ++i) {
    const unsigned k = static_cast<unsigned>(i);
    const int d = k == 0 ? n[0] & 0x0F : (k % 2 == 1 ? n[(k + 1) / 2] >> 4 : n[(k + 1) / 2] & 0x0F);
    value = value * 10 + d;
  }
  // value holds the digits down to the tenths (one more than the units).
  if (exponent + 1 >= static_cast<int>(BcdDigits)) value *= 10;
  value = (value + 5) / 10;
  return negative ? -value : value;
}

// A whole radicand and index: the root rounded to a whole r is taken when r^index gives
// the radicand back exactly, so that the cube root of 27 is 3 and not 2.99...
void TakeWholeRoot(const BcdNumber& radicand, const BcdNumber& index) {
  const auto x = BcdWholeValue(radicand);
  const auto k = BcdWholeValue(index);
  // Only an index from 1 to 80 is tried. The loop gives up once the power passes 2^100 in
  // magnitude, leaving W0 as the worker left it.
  if (!x || !k || *k < 1 || *k > 80 || SlotW0.IsSpecial()) return;
  const auto r = NearestWhole(SlotW0.ToNumber());
  if (!r) return;
  Wide power = 1;
  const Wide limit = Wide{1} << 100;
  for (Wide i = 0; i < *k; ++i) {
    power *= *r;
    if (power > limit || power < -limit) return;
  }
  if (power == *x) SlotW0.Set(BcdWholeNumber(*r));
}

void UnaryBody(uint8_t code) {
  ReturnSlot frame;
  BcdFunctionCode = code;
  if (SlotW0.IsSpecial()) return;
  if (!IsFraction(SlotW0)) {
    (code == kExactReciprocalCode ? BcdReciprocalWorker : BcdSqrtWorker)();
    return;
  }
  UnpackParts();
  BcdMoveW0ToT2();
  BcdSwapW0W1();  // W0 = d, W1 = n
  // For the square root, each part is rooted and snapped, ending with W0 = sqrt n and W1 = sqrt d;
  // sqrt of 4/9 becomes 2/3, while sqrt of 2/9 becomes a decimal quotient. For the reciprocal, W0
  // = d and W1 = n, and a negative n's sign moves onto d.
  if (code == kExactSquareRootCode) {
    BcdSqrtWorker();
    BcdSnapLastDigits();
    BcdSwapW0T2();
    BcdSqrtWorker();
    BcdSnapLastDigits();
    BcdMoveT2ToW1();
  } else if (SlotW1.IsNegative()) {
    FlipSign(SlotW1);
    FlipSign(SlotW0);
  }
  BcdAreIntegersW0W1();
  if (Regs.R[0] != 0) {
    BcdDivideWorker();
    return;
  }
  FinishFraction();
}

// The decimal path of powers and roots; the sign recorded in BcdPowerState last.
void DecimalPower(uint8_t code) {
  BcdMoveW1ToT2();
  BcdFractionToDecimal();
  BcdSwapW0T2();
  BcdFractionToDecimal();
  BcdMoveT2ToW1();
  const BcdNumber base = SlotW1.ToNumber();
  const BcdNumber exponent = SlotW0.ToNumber();
  Raise(code);
  if (code == kRootCode) TakeWholeRoot(base, exponent);
  // The low nibble of BcdPowerState is the 5 that BcdExactPowerNegativeBase adds. It is added to
  // the high digit mod 10, so 0x01 becomes 0x06 and the result turns negative. Zero and special
  // results get no sign.
  const uint8_t sign = BcdPowerState & 0x0F;
  if (sign != 0 && !SlotW0.IsSpecial() && !IsZero(SlotW0)) {
    const uint16_t word = SlotW0.ExponentWord();
    const auto high = static_cast<uint16_t>(((word >> 8) + sign) % 10);
    SlotW0.SetExponentWord(static_cast<uint16_t>((word & 0x00FF) | high << 8));
  }
}

// Numerator and denominator raised apart; false when the result must come from the
// decimal path.
bool ExactPower(uint8_t code) {
  // Only a fraction W0 with a whole, non-fraction W1 is raised part by part.
  if (!IsFraction(SlotW0) || IsFraction(SlotW1)) return false;
  BcdSwapW0W1();
  BcdIsIntegerW0();
  const bool whole = Regs.R[0] == 0;
  BcdSwapW0W1();
  if (!whole) return false;

  BcdMoveW0ToT0();
  BcdMoveW1ToT1();
  BcdMoveW1ToT2();
  UnpackParts();  // W0 = n, W1 = d
  // A negative exponent inverts the fraction and drops its own sign: (2/3)^-2 is raised as (3/2)^2
  // = 9/4. A negative numerator's sign stays on the new numerator.
  if (SlotT2.IsNegative()) {
    FlipSign(SlotT2);
    const bool negative = SlotW0.IsNegative();
    if (negative) FlipSign(SlotW0);
    BcdSwapW0W1();
    if (negative) FlipSign(SlotW0);
  }
  const BcdNumber numerator = SlotW0.ToNumber();
  BcdMoveT2ToW0();  // W1 = d
  Raise(code);
  BcdSnapLastDigits();
  const BcdNumber raised_denominator = SlotW0.ToNumber();
  SlotW1.Set(numerator);
  BcdMoveT2ToW0();
  Raise(code);
  BcdSnapLastDigits();
  SlotW1.Set(raised_denominator);

  bool exact = !SlotW0.IsSpecial() && !SlotW1.IsSpecial();
  if (exact) {
    BcdAreIntegersW0W1();
    exact = Regs.R[0] == 0;
  }
  // A reduced result that is no longer a fraction also falls back to decimal, with the operands
  // restored from T0 and T1.
  if (exact) {
    BcdReduceFraction();
    exact = IsFraction(SlotW0);
  }
  if (exact) return true;
  BcdMoveT0ToW0();
  BcdMoveT1ToW1();
  return false;
}

void PowerBody(uint8_t code, uint8_t state) {
  ReturnSlot frame;
  BcdFunctionCode = code;
  BcdPowerState = state;
  if (SlotW0.IsSpecial()) return;
  BcdExactPowerNegativeBase();
  if (SlotW0.IsSpecial()) return;
  if (ExactPower(code)) return;
  DecimalPower(code);
}

}  // namespace

void BcdExactUnaryB() {
  UnaryBody(kExactReciprocalCode);
}

void BcdExactUnaryD() {
  UnaryBody(kExactSquareRootCode);
}

void BcdExactCubeRoot() {
  ReturnSlot frame;
  BcdFunctionCode = kRootCode;
  LoadThreeW1();
  BcdExactRoot();
}

void BcdExactCube() {
  ReturnSlot frame;
  BcdFunctionCode = kPowerCode;
  if (SlotW0.IsSpecial()) return;
  // W0 waits on the frame while the dispatcher squares it, then it is popped into W1 as the third
  // factor. The multiply code is set again before each dispatch.
  FramePush(SlotW0.Bytes(), BcdSlotBytes);
  BcdMoveW0ToW1();
  BcdFunctionCode = kMultiplyCode;
  BcdExactArithmetic();
  FramePop(SlotW1.Bytes(), BcdSlotBytes);
  BcdFunctionCode = kMultiplyCode;
  BcdExactArithmetic();
}

void BcdExactRoot() {
  PowerBody(kRootCode, kRootState);
}

void BcdExactPower() {
  PowerBody(kPowerCode, 0);
}

void BcdExactPowerNegativeBase() {
  ReturnSlot frame;
  FramePush(SlotW0.Bytes(), BcdSlotBytes);
  BcdMoveW1ToT2();
  if (!SlotW0.IsNegative() || !IsFraction(SlotW1)) {
    FramePop(SlotW0.Bytes(), BcdSlotBytes);
    return;
  }
  BcdMoveW1ToW0();
  UnpackParts();  // W0 = p, W1 = q
  BcdNumber p = SlotW0.ToNumber();
  BcdNumber q = SlotW1.ToNumber();
  IsSimplifyManual();
  if (Regs.R[0] != 0) {
    // An unreduced exponent such as 2/6 counts as 1/3.
    BcdGcd();
    const BcdNumber divisor = SlotW1.ToNumber();
    for (BcdNumber* part : {&p, &q}) {
      SlotW0.Set(*part);
      SlotW1.Set(divisor);
      BcdDivideWorker();
      *part = SlotW0.ToNumber();
    }
  }
  // For a root, the index p/q acts as the exponent q/p, so the effective denominator is p. An even
  // effective denominator gives no real result: (-8)^(1/2) is the error value. An odd effective
  // numerator makes the result negative: (-8)^(1/3) adds 5 to BcdPowerState, giving -2, while
  // (-8)^(2/3) gives 4.
  const bool root = BcdPowerState >= kRootState;
  SlotW3.Set(root ? p : q);  // the effective exponent's denominator
  BcdIsOddW3();
  if (Regs.R[0] == 0) {
    // The saved W0 is dropped from the frame rather than restored, and W0 becomes the error value.
    FramePop(nullptr, BcdSlotBytes);
    BcdSetInvalidW0();
    return;
  }
  SlotW3.Set(root ? q : p);
  BcdIsOddW3();
  if (Regs.R[0] == 1) BcdPowerState = static_cast<uint8_t>(BcdPowerState + kNegativeResult);
  SlotW0.Set(p);
  SlotW1.Set(q);
  BcdDivideWorker();
  BcdMoveW0ToW1();
  FramePop(SlotW0.Bytes(), BcdSlotBytes);
  BcdAbsW0();
}

void BcdCubeWorker() {
  ReturnSlot frame;
  // W3 keeps x while W0 is squared, and then x^2 is multiplied by x.
  BcdMoveW0ToW3();
  BcdSquareWorker();
  BcdMoveW3ToW1();
  BcdMultiplyWorker();
}

void BcdCubeRootWorker() {
  ReturnSlot frame;
  const BcdNumber radicand = SlotW0.ToNumber();
  BcdFunctionCode = kRootCode;
  LoadThreeW1();
  const BcdNumber three = SlotW1.ToNumber();
  // After the swap, BcdPowerRootWorker finds the index 3 in W0 and the radicand in W1.
  BcdSwapW0W1();
  BcdResultSign = 0;
  BcdPowerRootWorker();
  TakeWholeRoot(radicand, three);
}

}  // namespace fw
