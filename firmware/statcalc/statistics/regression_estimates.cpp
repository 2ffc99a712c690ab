// The estimates ŷ, x̂, x̂1 and x̂2 and the correlation coefficient r: each call fits the
// current type afresh (the sums usually from the cache) and evaluates the model.
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/statcalc/regression_tables.h"
#include "firmware/statcalc/stat_token_functions.h"
#include "firmware/statcalc/statistics/regression.h"
#include "firmware/statcalc/statistics/regression_steps.h"
#include "firmware/statcalc/statistics/stat_work_frame.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"

namespace fw {

namespace {

// These are scratch slots 2-4 of the frame. Slot 2 carries every estimate's result.
constexpr unsigned T1 = 2;
constexpr unsigned T2 = 3;
constexpr unsigned T3 = 4;

// The argument lies where the result goes: at the frame's destination.
uint16_t Argument() {
  // The argument's address is stored two bytes below ER14, low byte first. Models run only inside
  // EstimateEntry's StatWorkFrame, where that holds.
  uint8_t bytes[2] = {0, 0};
  LoadGroup(static_cast<uint16_t>(emu::Regs.ER(14) - 2), bytes, 2);
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// A break stays a break. Any other failure, for example RegSumsFailed, is reported as a math
// error.
uint8_t FailureKind(uint8_t status) {
  return status == BreakError ? BreakError : MathError;
}

// Runs a fit; on failure slot 2 gets its kind, which the routine answers.
bool Fitted(void (*fit)()) {
  fit();
  if (emu::Regs.R[0] == 0) return true;
  const uint8_t kind = FailureKind(emu::Regs.R[0]);
  // Marking slot 2 lets EstimateEntry snap the failure and copy it to the destination like a
  // result.
  StatSetSpecial(StatSlot(T1), kind);
  emu::Regs.R[0] = kind;
  return false;
}

void LinearWithInterceptFirst() {
  RegDriverLinear();
  if (emu::Regs.R[0] != 0) return;
  // R0 is 0 here, which makes RegSwapAB exchange slot 18 with slot 19, so slot 18 is afterwards
  // read as the intercept. R0 is cleared again after the swap.
  RegSwapAB();
  emu::Regs.R[0] = 0;
}

uint8_t Apply(void (*entry)(), unsigned slot, unsigned other) {
  return RegApply(entry, slot, other);
}
uint8_t ApplyToArgument(void (*entry)(), unsigned slot) {
  return On(entry, StatSlot(slot), Argument());
}
uint8_t Unary(void (*entry)(), unsigned slot) {
  return On(entry, StatSlot(slot));
}
void FromArgument(unsigned slot) {
  StatCopyNumber(StatSlot(slot), Argument());
}

// One estimate routine: the type's fit, then the model's steps; R0 = the kind of slot 2.
void Estimate(void (*fit)(), void (*model)()) {
  ReturnSlot link;
  if (!Fitted(fit)) return;
  // The model's own statuses are not checked. Only the kind left in slot 2 is answered.
  model();
  emu::Regs.R[0] = StatKindOf(StatSlot(T1));
}

// The estimates' shape: a special argument answers at once; the rest goes through `body`.
void EstimateEntry(void (*body)()) {
  const uint16_t argument = emu::Regs.ER(0);
  // A special argument is answered with its own kind, without any fit.
  if (StatIsSpecial(argument)) {
    emu::Regs.R[0] = StatKindOf(argument);
    return;
  }
  if (!RegressionSubModeInRange()) {
    emu::Regs.R[0] = RefuseOutsideRegression(argument);
    return;
  }
  // The frame's block closes before R0 is written, so the registers restored on leaving the frame
  // cannot overwrite the answer.
  uint8_t kind = 0;
  {
    StatWorkFrame frame(argument);
    body();
    kind = RegSnap(T1);
    StatCopyNumber(frame.Destination(), StatSlot(T1));
  }
  emu::Regs.R[0] = kind;
}

void QuadRoot(uint8_t selector) {
  emu::Regs.R[4] = selector;
  QuadRegSolveX();
}

void CorrelationOf(void (*sums)()) {
  ReturnSlot link;
  sums();
  if (emu::Regs.R[0] != 0) {
    // Slot 20 gets the failure so that RegressionCorrelationR copies it out. The R0 set here is
    // replaced there by that slot's kind.
    StatSetSpecial(StatSlot(SlotCorrelation), FailureKind(emu::Regs.R[0]));
    emu::Regs.R[0] = RegSumsFailed;
    return;
  }
  RegCorrelation();
}

// -1 ≤ r ≤ 1 in spite of the rounding of the sums; a special r stays as it is.
void Clamp(unsigned r) {
  if (StatIsSpecial(StatSlot(r))) return;
  RegSetSmallInt(T2, 1);
  // Only the bound on r's own side is compared: a negative r against −1, any other r against +1.
  if (Unary(BcdSignOf, r) == BcdSignNegative) {
    Unary(BcdNegate, T2);
    if (Apply(BcdCompare, r, T2) == BcdLess) RegCopy(r, T2);
  } else if (Apply(BcdCompare, r, T2) == BcdGreater) {
    RegCopy(r, T2);
  }
}

}  // namespace

void RegEstimateY() {
  // The table entry is chosen by MODE_sub − 2, so the quadratic sub-mode 3 picks entry 1.
  EstimateEntry([] { RegressionEstimateYTable[MODE_sub - FirstRegressionSubMode](); });
}
void RegEstimateX() {
  EstimateEntry([] { RegressionEstimateXTable[MODE_sub - FirstRegressionSubMode](); });
}
void RegEstimateXQuad1() {
  EstimateEntry([] { QuadRoot(0); });
}
void RegEstimateXQuad2() {
  EstimateEntry([] { QuadRoot(1); });
}

void RegressionCorrelationR() {
  const uint16_t destination = emu::Regs.ER(0);
  if (!RegressionSubModeInRange()) {
    emu::Regs.R[0] = RefuseOutsideRegression(destination);
    return;
  }
  uint8_t kind = 0;
  {
    StatWorkFrame frame(destination);
    // The table's routine does the fit and r. The slot is snapped and copied even after a failure,
    // because the special number carries the failure's kind.
    RegressionCorrelationTable[MODE_sub - FirstRegressionSubMode]();
    kind = RegSnap(SlotCorrelation);
    StatCopyNumber(frame.Destination(), StatSlot(SlotCorrelation));
  }
  emu::Regs.R[0] = kind;
}

// x = (−c1 ± √(c1² − 4c2(c0 − y))) / (2c2)
void QuadRegSolveX() {
  ReturnSlot link;
  // The selector is read before the fit and written back to R4 after it, so R4 holds it again once
  // the whole quadratic fit has run.
  const uint8_t selector = emu::Regs.R[4];
  const bool fitted = Fitted(QuadRegCoefficients);
  emu::Regs.R[4] = selector;
  if (!fitted) return;
  // Trace for c0 = 2, c1 = −3, c2 = 1 (slots 18, 19, 20) and y = 0: slot 2 = c0 − y = 2 and slot 3
  // = 4·c2·2 = 8. Slot 2 then becomes 9 − 8 = 1, and √1 = 1. Selector 0 gives (1 + 3)/2 = 2, and
  // selector 1 gives (−1 + 3)/2 = 1.
  RegCopy(T1, SlotCoefA);
  ApplyToArgument(BcdSub, T1);
  Apply(BcdMul, T1, SlotCoefC);
  RegSetSmallInt(T2, 4);
  Apply(BcdMul, T2, T1);
  RegCopy(T1, SlotCoefB);
  Unary(BcdSquare, T1);
  Apply(BcdSub, T1, T2);
  Unary(BcdSqrt, T1);
  if (selector != 0) Unary(BcdNegate, T1);
  Apply(BcdSub, T1, SlotCoefB);
  RegSetSmallInt(T2, 2);
  Apply(BcdMul, T2, SlotCoefC);
  Apply(BcdDiv, T1, T2);
  emu::Regs.R[0] = StatKindOf(StatSlot(T1));
}

// r = Qxy / √(Qxx·Qyy) over the shifted, transformed sums.
void RegCorrelation() {
  ReturnSlot link;
  // With no positive count there is nothing to correlate, so r becomes a math error.
  if (!RegCountPositive()) {
    StatSetSpecial(StatSlot(SlotCorrelation), MathError);
    emu::Regs.R[0] = MathError;
    return;
  }
  // Slot 4 = n·Σx² − (Σx)² and slot 3 = n·Σy² − (Σy)². Each is n times the centred sum, so the
  // factors of n cancel in the quotient.
  RegCopy(T3, SlotCount);
  RegCopy(T2, SlotCount);
  Apply(BcdMul, T3, SlotSumX2);
  RegCopy(T1, SlotSumX);
  Unary(BcdSquare, T1);
  Apply(BcdSub, T3, T1);
  Apply(BcdMul, T2, SlotSumY2);
  RegCopy(T1, SlotSumY);
  Unary(BcdSquare, T1);
  Apply(BcdSub, T2, T1);
  Apply(BcdMul, T2, T3);
  Unary(BcdSqrt, T2);
  // The points (0,0), (1,2), (2,4) give slot 4 = 15 − 9 = 6, slot 3 = 60 − 36 = 24 and √144 = 12.
  // The numerator is 30 − 18 = 12, so r = 1.
  RegCopy(T3, SlotCount);
  Apply(BcdMul, T3, SlotSumXY);
  RegCopy(T1, SlotSumX);
  Apply(BcdMul, T1, SlotSumY);
  Apply(BcdSub, T3, T1);
  Apply(BcdDiv, T3, T2);
  Clamp(T3);
  RegCopy(SlotCorrelation, T3);
  emu::Regs.R[0] = StatKindOf(StatSlot(SlotCorrelation));
}

// a + b·x (a the intercept)
void RegYLinear() {
  Estimate(LinearWithInterceptFirst, [] {
    FromArgument(T1);
    Apply(BcdMul, T1, SlotCoefB);
    Apply(BcdAdd, T1, SlotCoefA);
  });
}

// c2·x² + c1·x + c0
void RegYQuadratic() {
  Estimate(QuadRegCoefficients, [] {
    FromArgument(T1);
    Unary(BcdSquare, T1);
    Apply(BcdMul, T1, SlotCoefC);
    FromArgument(T2);
    Apply(BcdMul, T2, SlotCoefB);
    Apply(BcdAdd, T1, T2);
    Apply(BcdAdd, T1, SlotCoefA);
  });
}

// a + b·ln x
void RegYLogarithmic() {
  Estimate(RegDriverLogarithmic, [] {
    FromArgument(T1);
    Unary(BcdLn, T1);
    Apply(BcdMul, T1, SlotCoefB);
    Apply(BcdAdd, T1, SlotCoefA);
  });
}

// a·e^(bx)
void RegYExponential() {
  Estimate(RegDriverExponential, [] {
    FromArgument(T1);
    Apply(BcdMul, T1, SlotCoefB);
    Unary(BcdExp, T1);
    Apply(BcdMul, T1, SlotCoefA);
  });
}

// a·b^x
void RegYAbExponential() {
  Estimate(RegDriverAbExponential, [] {
    // The work happens in the coefficient slots themselves, which are overwritten. That is
    // harmless because every estimate fits afresh. The result is copied to slot 2, where
    // EstimateEntry reads it.
    ApplyToArgument(BcdPairOpF, SlotCoefB);
    Apply(BcdMul, SlotCoefA, SlotCoefB);
    RegCopy(T1, SlotCoefA);
  });
}

// a·x^b
void RegYPower() {
  Estimate(RegDriverPower, [] {
    FromArgument(T1);
    Apply(BcdPairOpF, T1, SlotCoefB);
    Apply(BcdMul, T1, SlotCoefA);
  });
}

// a + b/x
void RegYInverse() {
  Estimate(RegDriverInverse, [] {
    // b/x is formed in slot 19 itself, then a is added and the sum is moved to slot 2.
    On(BcdDiv, StatSlot(SlotCoefB), Argument());
    Apply(BcdAdd, SlotCoefB, SlotCoefA);
    RegCopy(T1, SlotCoefB);
  });
}

// (y − a) / b
void RegXLinear() {
  Estimate(LinearWithInterceptFirst, [] {
    FromArgument(T1);
    Apply(BcdSub, T1, SlotCoefA);
    Apply(BcdDiv, T1, SlotCoefB);
  });
}

// e^((y − a) / b)
void RegXLogarithmic() {
  Estimate(RegDriverLogarithmic, [] {
    FromArgument(T1);
    Apply(BcdSub, T1, SlotCoefA);
    Apply(BcdDiv, T1, SlotCoefB);
    Unary(BcdExp, T1);
  });
}

// (ln y − ln a) / b
void RegXExponential() {
  Estimate(RegDriverExponential, [] {
    FromArgument(T1);
    Unary(BcdLn, T1);
    // ln a overwrites slot 18, and no later step needs a itself.
    Unary(BcdLn, SlotCoefA);
    Apply(BcdSub, T1, SlotCoefA);
    Apply(BcdDiv, T1, SlotCoefB);
  });
}

// (ln y − ln a) / ln b
void RegXAbExponential() {
  Estimate(RegDriverAbExponential, [] {
    FromArgument(T1);
    Unary(BcdLn, T1);
    Unary(BcdLn, SlotCoefA);
    Apply(BcdSub, T1, SlotCoefA);
    Unary(BcdLn, SlotCoefB);
    Apply(BcdDiv, T1, SlotCoefB);
  });
}

// e^((ln y − ln a) / b)
void RegXPower() {
  Estimate(RegDriverPower, [] {
    FromArgument(T1);
    Unary(BcdLn, T1);
    Unary(BcdLn, SlotCoefA);
    Apply(BcdSub, T1, SlotCoefA);
    Apply(BcdDiv, T1, SlotCoefB);
    Unary(BcdExp, T1);
  });
}

// b / (y − a)
void RegXInverse() {
  Estimate(RegDriverInverse, [] {
    FromArgument(T1);
    Apply(BcdSub, T1, SlotCoefA);
    // The quotient b/(y − a) is formed in slot 19 and then moved to slot 2.
    Apply(BcdDiv, SlotCoefB, T1);
    RegCopy(T1, SlotCoefB);
  });
}

// Each correlation routine takes its type's sums and hands them to RegCorrelation. Types that
// share a routine also share its sums.
void RegCorrLinear() {
  CorrelationOf(RegSumsLinear);
}
void RegCorrLogarithmic() {
  CorrelationOf(RegSumsLogarithmic);
}
void RegCorrExponential() {
  CorrelationOf(RegSumsExponential);
}
void RegCorrPower() {
  CorrelationOf(RegSumsPower);
}
void RegCorrInverse() {
  CorrelationOf(RegSumsInverse);
}

}  // namespace fw
