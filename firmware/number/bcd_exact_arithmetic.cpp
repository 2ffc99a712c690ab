// The exact dispatcher: scoring the operands, numerator/denominator arithmetic, and the
// choice between an exact result and the decimal workers.
#include "firmware/number/bcd_add_sub.h"
#include "firmware/number/bcd_display_settings.h"
#include "firmware/number/bcd_divide.h"
#include "firmware/number/bcd_fraction_arithmetic.h"
#include "firmware/number/bcd_fraction_form.h"
#include "firmware/number/bcd_multiply.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_slot_stack.h"
#include "firmware/number/bcd_whole_tests.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

// The dispatcher tells these codes apart: 4 and below add, 5 subtracts, 6 multiplies and 7
// divides. The user codes 8 and 9 are rewritten to 4 and 5 before any worker runs.
constexpr uint8_t kAddAltCode = 4;
constexpr uint8_t kSubtractAltCode = 5;
constexpr uint8_t kMultiplyCode = 6;
constexpr uint8_t kDivideCode = 7;
constexpr uint8_t kUserAdd = 8;
constexpr uint8_t kUserSubtract = 9;

// The score starts at 5 and gains 5 for each fraction operand and 3 for each whole one. Two
// fractions give 15, a fraction and a whole 13, two wholes 11, and a fraction with a non-whole
// decimal 10, so only the first two reach the exact threshold of 12.
constexpr uint8_t kStartScore = 5;
constexpr uint8_t kFractionScore = 5;
constexpr uint8_t kWholeScore = 3;
constexpr uint8_t kExactFromScore = 12;

void ScoreW0() {
  if (BcdFlagNibble(SlotW0.Lead()) == BcdFractionForm) {
    FractionPartCode = static_cast<uint8_t>(FractionPartCode + kFractionScore);
    return;
  }
  BcdIsIntegerW0();
  if (Regs.R[0] == 0) FractionPartCode = static_cast<uint8_t>(FractionPartCode + kWholeScore);
}

void ScoreAndUnpack(bool plain_operands_stay) {
  ReturnSlot frame;
  FractionPartCode = kStartScore;
  // Two unflagged operands skip scoring, so the score stays 5 and the dispatcher takes the decimal
  // path. W1 is copied to W3 because that path swaps W3 back into W1.
  if (plain_operands_stay && SlotW0.Lead() < BcdFlaggedLead && SlotW1.Lead() < BcdFlaggedLead) {
    BcdMoveW1ToW3();
    return;
  }
  ScoreW0();
  BcdSwapW0W1();
  ScoreW0();
  // The first operand waits in T2 while the second is unpacked; the second's numerator
  // waits on the stack while the first is.
  BcdMoveW1ToT2();
  BcdUnpackFraction();
  PushSlot(SlotW0);
  BcdMoveT2ToW0();
  BcdMoveW1ToT2();
  BcdUnpackFraction();
  // BcdFractionArith reads this layout: W0 and W1 hold the first operand's numerator and
  // denominator, W3 and T2 the second's.
  PopSlot(SlotW3);
}

// W0 := a x b for two stored numbers.
BcdNumber Product(const BcdNumber& a, const BcdNumber& b) {
  SlotW0.Set(a);
  SlotW1.Set(b);
  BcdMultiplyWorker();
  return SlotW0.ToNumber();
}

BcdNumber Quotient(const BcdNumber& a, const BcdNumber& b) {
  SlotW0.Set(a);
  SlotW1.Set(b);
  BcdDivideWorker();
  return SlotW0.ToNumber();
}

}  // namespace

void BcdPrepareExactOperands() {
  ScoreAndUnpack(true);
}

void BcdQuotientAsFraction() {
  ScoreAndUnpack(false);
}

void BcdFractionArith() {
  ReturnSlot frame;
  const BcdNumber a_numerator = SlotW0.ToNumber();
  const BcdNumber a_denominator = SlotW1.ToNumber();
  const BcdNumber b_numerator = SlotW3.ToNumber();
  const BcdNumber b_denominator = SlotT2.ToNumber();
  const uint8_t code = BcdFunctionCode;
  BcdNumber numerator{};
  BcdNumber denominator{};
  if (code == kMultiplyCode) {
    numerator = Product(a_numerator, b_numerator);
    denominator = Product(a_denominator, b_denominator);
  } else if (code == kDivideCode) {
    numerator = Product(a_numerator, b_denominator);
    denominator = Product(a_denominator, b_numerator);
    SlotW0.Set(denominator);
    if (SlotW0.IsNegative()) {
      // The denominator stays positive: its sign moves to the numerator.
      SlotW0.SetExponentWord(FlipSignOfWord(SlotW0.ExponentWord()));
      denominator = SlotW0.ToNumber();
      SlotW0.Set(numerator);
      SlotW0.SetExponentWord(FlipSignOfWord(SlotW0.ExponentWord()));
      numerator = SlotW0.ToNumber();
    }
  } else {
    // The sum or difference is taken over the product of the denominators: 1/2 + 1/3 gives 1x3 +
    // 1x2 = 5 over 6. Code 5 subtracts and every other code that reaches here adds.
    const BcdNumber first = Product(a_numerator, b_denominator);
    const BcdNumber second = Product(b_numerator, a_denominator);
    SlotW0.Set(first);
    SlotW1.Set(second);
    if (code == kSubtractAltCode) {
      BcdSubtractInternal();
    } else {
      BcdAddInternal();
    }
    numerator = SlotW0.ToNumber();
    denominator = Product(a_denominator, b_denominator);
    if (ManualSimplificationOn()) {
      // Over the least common denominator: both parts divided by gcd(a_den, b_den).
      SlotW0.Set(a_denominator);
      SlotW1.Set(b_denominator);
      BcdGcd();
      const BcdNumber divisor = SlotW1.ToNumber();
      // Example: 1/4 + 1/6 gives 10/24, and dividing both parts by gcd(4, 6) = 2 leaves 5/12.
      denominator = Quotient(denominator, divisor);
      numerator = Quotient(numerator, divisor);
    }
  }
  SlotW0.Set(numerator);
  SlotW1.Set(denominator);
}

void BcdExactArithmetic() {
  ReturnSlot frame;
  BcdPrepareExactOperands();
  const uint8_t code = BcdFunctionCode;
  // Below the exact score the operation runs in decimal, on W0 and the operand swapped back from
  // W3 into W1. User codes 8 and 9 are turned into 4 and 5 first.
  if (FractionPartCode < kExactFromScore) {
    BcdSwapW3W1();
    if (code <= kAddAltCode) {
      BcdAddInternal();
    } else if (code == kSubtractAltCode) {
      BcdSubtractInternal();
    } else if (code == kMultiplyCode) {
      BcdMultiplyWorker();
    } else if (code == kDivideCode) {
      BcdDivideWorker();
    } else if (code == kUserAdd) {
      BcdFunctionCode = kAddAltCode;
      BcdAddWorker();
    } else {
      BcdFunctionCode = kSubtractAltCode;
      BcdSubtractWorker();
    }
    return;
  }
  if (code == kUserAdd || code == kUserSubtract) BcdFunctionCode = static_cast<uint8_t>(code - 4);
  BcdFractionArith();
  // Under manual simplification the fraction is packed as computed; otherwise it is reduced.
  if (ManualSimplificationOn()) {
    BcdPackFractionManual();
  } else {
    BcdReduceFraction();
  }
}

}  // namespace fw
