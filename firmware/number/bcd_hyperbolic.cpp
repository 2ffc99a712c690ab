// Hyperbolic functions and their inverses: short power series near zero, where the
// exponential and logarithm forms would cancel most of their digits, and e^|x| or a
// natural logarithm elsewhere.
#include "firmware/number/bcd_add_sub.h"
#include "firmware/number/bcd_const_loaders.h"
#include "firmware/number/bcd_divide.h"
#include "firmware/number/bcd_log_exp.h"
#include "firmware/number/bcd_multiply.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_sign_digit.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_square_root.h"
#include "firmware/number/bcd_trigonometric.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

// Members 1 and 2; member 3 is tanh and atanh.
constexpr uint8_t kSinh = 1;  // and asinh
constexpr uint8_t kCosh = 2;  // and acosh
constexpr uint8_t kHyperbolicGroup = 0x0A;
constexpr uint8_t kSwapped = 5;

// One series term from a power of u = x^2: divided by a constant, or multiplied by one
// and then divided by another.
struct Term {
  BcdNumber multiplier;  // 1 when there is none
  BcdNumber divisor;     // 1 when there is none
};

struct Series {
  Term t1, t2, t3, t4;  // of u, u^2, u^3, u^4
};

constexpr BcdNumber kOne = BcdLiteral("1");

constexpr Series kSinhSeries{{kOne, BcdLiteral("6")},
                             {kOne, BcdLiteral("120")},
                             {kOne, BcdLiteral("5040")},
                             {kOne, BcdLiteral("362880")}};
constexpr Series kTanhSeries{{kOne, BcdLiteral("-3")},
                             {kOne, BcdLiteral("7.5")},
                             {BcdLiteral("17"), BcdLiteral("-315")},
                             {BcdLiteral("62"), BcdLiteral("2835")}};
constexpr Series kAsinhSeries{{kOne, BcdLiteral("-6")},
                              {BcdLiteral("0.075"), kOne},
                              {kOne, BcdLiteral("-22.4")},
                              {BcdLiteral("35"), BcdLiteral("1152")}};
constexpr Series kAtanhSeries{
    {kOne, BcdLiteral("3")}, {kOne, BcdLiteral("5")}, {kOne, BcdLiteral("7")}, {kOne, BcdLiteral("9")}};

// W0 := W0 x multiplier / divisor, skipping a factor of 1.
void ApplyTerm(const Term& term) {
  if (term.multiplier != kOne) {
    SlotW1.Set(term.multiplier);
    BcdMultiplyWorker();
  }
  if (term.divisor != kOne) {
    SlotW1.Set(term.divisor);
    BcdDivideWorker();
  }
}

// W0 := x (1 + t1 + t2 + (t3 + t4)) with x in W0 and W3; the powers of u wait in T0
// (u) and T1 (u^2), the partial sums in T1 and T2.
void SumSeries(const Series& series) {
  BcdSquareWorker();
  BcdMoveW0ToT0();
  BcdSquareWorker();
  BcdMoveW0ToT1();
  BcdMoveT0ToW1();
  BcdMultiplyWorker();
  ApplyTerm(series.t3);
  BcdMoveW0ToT2();
  BcdMoveT1ToW1();
  BcdMoveW1ToW0();
  BcdSquareWorker();
  ApplyTerm(series.t4);
  BcdMoveT2ToW1();
  BcdAddInternal();
  BcdMoveW0ToT2();
  BcdMoveT1ToW1();
  BcdMoveW1ToW0();
  ApplyTerm(series.t2);
  BcdMoveW0ToT1();
  BcdMoveT0ToW0();
  ApplyTerm(series.t1);
  BcdIncrement();
  BcdMoveT1ToW1();
  BcdAddInternal();
  BcdMoveT2ToW1();
  BcdAddInternal();
  BcdMoveW3ToW1();
  BcdMultiplyWorker();
}

const Series& SeriesFor(uint8_t group, uint8_t code) {
  if (group == kHyperbolicGroup) return code == kSinh ? kSinhSeries : kTanhSeries;
  return code == kSinh ? kAsinhSeries : kAtanhSeries;
}

// |W0| below 0.013, where the series keeps every digit.
bool NearZero() {
  SlotW1.Set(BcdLiteral("0.013"));
  BcdCompareMagnitude();
  return emu::Regs.R[0] == 1;
}

void HalveW0() {
  BcdLoadOneW1();
  SlotW1.SetLead(0x02);
  BcdDivideWorker();
}

// sinh, cosh, tanh from e^|x| (W1) and e^-|x| (W0).
void FromExponentials(uint8_t code) {
  BcdResultSign = SignDigitOf(SlotW0);
  ClearSignDigit(SlotW0);
  BcdExpWorker();
  BcdReciprocalWorker();
  if (code == kSinh) {
    AddSignDigit(SlotW0, BcdMinusDigit);
    BcdAddInternal();
    HalveW0();
    AddSignDigit(SlotW0, BcdResultSign);
  } else if (code == kCosh) {
    BcdResultSign = BcdPlusDigit;
    BcdAddInternal();
    HalveW0();
  } else {
    // tanh = (e^|x| - e^-|x|) / (e^|x| + e^-|x|)
    BcdMoveW1ToW3();
    BcdRootOneMinusSquare();
    BcdSwapW0W1();
    BcdDivideWorker();
    AddSignDigit(SlotW0, BcdResultSign);
  }
}

// asinh, acosh, atanh as natural logarithms; x in W0 and W3, W1 = 1.
void FromLogarithm(uint8_t code) {
  BcdLoadOneW1();
  if (code == kSinh) {
    BcdResultSign = SignDigitOf(SlotW0);
    ClearSignDigit(SlotW0);
    BcdMoveW0ToW3();
    BcdRootSquarePlusMinusOne();
    BcdAddInternal();
  } else if (code == kCosh) {
    BcdRootSquarePlusMinusOne();
    BcdAddInternal();
  } else {
    // atanh = ln sqrt((1 + x) / (1 - x))
    BcdRootOneMinusSquare();
    BcdDivideWorker();
    BcdSqrtWorker();
  }
  BcdLnWorker();
}

}  // namespace

void BcdRootSquarePlusMinusOne() {
  ReturnSlot frame;
  BcdCompareMagnitude();
  if (emu::Regs.R[0] == 1) {
    BcdNormSwap = 0;
  } else {
    BcdSwapW0W1();
    BcdNormSwap = kSwapped;
  }
  BcdDivideWorker();
  if (BcdFunctionCode == kSinh) {
    BcdSquareWorker();
    BcdIncrement();
  } else {
    // 1 - c^2 after an exchange, c^2 - 1 without, as (c + 1)(+-(c - 1)).
    BcdMoveW0ToT2();
    BcdDecrement();
    if (BcdNormSwap == kSwapped) AddSignDigit(SlotW0, BcdMinusDigit);
    BcdSwapW0T2();
    BcdIncrement();
    BcdMoveT2ToW1();
    BcdMultiplyWorker();
  }
  {
    SavedRamBlock keep_w3(SlotW3.Address(), BcdSlotBytes);
    BcdSqrtWorker();
  }
  BcdMoveW3ToW1();
  if (BcdNormSwap == kSwapped) BcdMultiplyWorker();
}

void BcdHyperbolicWorker() {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) return;
  const uint8_t group = BcdFunctionGroup;
  const uint8_t code = BcdFunctionCode;
  BcdResultSign = BcdPlusDigit;
  BcdMoveW0ToW3();
  if (code != kCosh && NearZero()) {
    BcdMoveW3ToW0();
    SumSeries(SeriesFor(group, code));
    return;
  }
  BcdMoveW3ToW0();
  if (group == kHyperbolicGroup) {
    FromExponentials(code);
  } else {
    FromLogarithm(code);
  }
}

}  // namespace fw
