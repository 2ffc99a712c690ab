/*
 * Computes d/dx(expression, a[, tolerance]) by central differences (f(a + h) - f(a - h)) / 2h,
 * halving h each round and Richardson-extrapolating in the DerivativeFrame's slots. Differentiate
 * reads the arguments and SetTolerance fixes the stopping rule. FirstDerivativeStep and SearchStep
 * choose the first h. Each round, CentralDifference fills the next slot and Extrapolate updates
 * every slot above it up to Top. A round stops when Top's relative change is within the tolerance.
 * With a default tolerance, a ladder of thresholds from 1E-7 down to 1E-15 keeps a Candidate to
 * return if the table runs out.
 */
#include "firmware/statcalc/calculus/numeric_derivative.h"

#include "firmware/eval/scan/calc_value.h"
#include "firmware/eval/scan/scan_expression.h"
#include "firmware/eval/scan/token_reading.h"
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_rounding_entries.h"
#include "firmware/statcalc/calculus/calculus_function_entry.h"
#include "firmware/statcalc/calculus_and_range_functions.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "firmware/system/screen_states.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;

// This marker turns the ladder off, so only the user's tolerance decides.
constexpr uint8_t kUserTolerance = 0xFF;  // the threshold's first byte
// Set in place of the next decade once the 1E-15 threshold has been passed.
constexpr uint8_t kLadderUsedUp = 0x00;
// Marks that no estimate has passed a threshold yet, so running out of slots has nothing to
// return.
constexpr uint8_t kNoCandidate = 0xFF;            // the candidate's first byte
constexpr uint8_t kLastThresholdExponent = 0x85;  // 1E-15
// Step magnitudes are never allowed below 1E-93.
constexpr int kSmallestStepExponent = -93;
// SearchStep tries h, h/10, … h/10^6, and keeps the last one if none qualifies.
constexpr unsigned kStepTries = 7;
// The table slot whose reaching ends the halvings: ten with the default tolerance,
// fifteen with the user's.
constexpr unsigned kLastSlotDefault = 11;
constexpr unsigned kLastSlotUser = 16;

bool InSolver() {
  // The display state's equation bit is set while the solver evaluates, and the solver then
  // imposes its own tolerance.
  return (StateDisp & DispEquationBit) != 0;
}

void SetFirstByte(uint16_t at, uint8_t byte) {
  // Writes a marker over a number's first byte; LeadByte reads it back.
  BcdNumber number = ReadNumber(at);
  number[0] = byte;
  WriteNumber(at, number);
}

// The number at `at` divided by ten, by its exponent word's low byte in BCD.
void DecreaseDecade(uint16_t at) {
  // The low byte is decremented in BCD: 0x20 becomes 0x19 and 0x10 becomes 0x09, with a low digit
  // of 0 borrowing by subtracting 7.
  BcdNumber number = ReadNumber(at);
  uint8_t& low = number[BcdExponentLow];
  low = static_cast<uint8_t>((low & 0x0F) == 0 ? low - 7 : low - 1);
  WriteNumber(at, number);
}

void SetSmall(uint16_t at, uint8_t value, int decades) {
  // PowerOfTen(decades) with its first byte replaced by value. By SearchStep's own rule, its calls
  // (2, -1) and (9, -1) give the width and base of the window 0.9 to 1.1.
  BcdNumber number = PowerOfTen(decades);
  number[0] = value;
  WriteNumber(at, number);
}

uint8_t SetTolerance(const DerivativeFrame& frame, uint8_t code) {
  bool user = false;
  // code is how the point argument ended. A comma brings a tolerance, which must be positive.
  if (code == ArgumentEndsAtComma) {
    code = ScanArgument(ScanEvaluateValue);
    if (code < ArgumentEndsAtComma) return code;
    if (code == ArgumentEndsAtComma) PreviousTokenPosition();
    if (!TakeRealArgument(frame.Tolerance())) return MathError;
    if (IsZeroNumber(frame.Tolerance()) || IsNegativeNumber(frame.Tolerance())) return ArgumentError;
    user = !InSolver();
  }
  if (user) {
    SetFirstByte(frame.Threshold(), kUserTolerance);
    return 0;
  }
  // In the solver the tolerance is 1E-12 for a point whose exponent is below 1 and 1E-10
  // otherwise, even when a tolerance was given. Outside it, the default is 1E-16.
  if (InSolver()) {
    WriteNumber(frame.Tolerance(), PowerOfTen(DecimalExponent(frame.Point()) < 1 ? -12 : -10));
  } else {
    WriteNumber(frame.Tolerance(), PowerOfTen(-16));
  }
  WriteNumber(frame.Threshold(), PowerOfTen(-7));
  SetFirstByte(frame.Candidate(), kNoCandidate);
  return 0;
}

// The step search: the first h (of up to seven, each a tenth of the one before) over which
// the expression's value changes by no more than a tenth.
uint8_t SearchStep(const DerivativeFrame& frame, uint16_t expression) {
  // Table slots 1 to 7 serve as scratch here; the differences fill them only later.
  const uint16_t ratio_width = frame.Slot(2);
  const uint16_t ratio_base = frame.Slot(3);
  const uint16_t trial = frame.Slot(4);
  const uint16_t at_point = frame.Slot(5);
  const uint16_t latest = frame.Slot(6);
  const uint16_t ratio = frame.Slot(7);
  // Slot 1 holds 10, the divisor between tries.
  WriteNumber(frame.Slot(1), PowerOfTen(1));
  SetSmall(ratio_width, 2, -1);
  SetSmall(ratio_base, 9, -1);
  SetControlVariable(frame.Point());
  if (EvaluateExpressionAt(expression) != ArgumentEndsAtComma) return MathError;
  Regs.SetER(0, Regs.ER(12));
  BcdClearFlagNormalize();
  CopyNumberAt(at_point, Regs.ER(12));
  WriteNumber(latest, BcdNumber{});
  // Each try moves off a by the signed step. A zero value at either point accepts h, and so does
  // f(a + h)/f(a) within 0.9 to 1.1.
  for (unsigned attempt = 1; attempt <= kStepTries; ++attempt) {
    CopyNumberAt(trial, frame.Point());
    if (On(BcdAdd, trial, frame.Step()) != 0) return MathError;
    // Once the last value was not a plain number, a trial that rounds back to a is a MathError.
    if (!IsPlainNumber(latest) && On(BcdCompareMode1, trial, frame.Point()) == BcdEqual) return MathError;
    SetControlVariable(trial);
    const uint8_t code = EvaluateExpressionAt(expression);
    Regs.SetER(0, Regs.ER(12));
    BcdClearFlagNormalize();
    CopyNumberAt(latest, Regs.ER(12));
    // A failed evaluation counts by its status, whatever the value register still holds.
    if (code < ArgumentEndsAtComma && IsPlainNumber(latest)) WriteNumber(latest, SpecialValue(code));
    bool found = false;
    // An invalid value only means trying a smaller step; any other special value ends the search
    // as MathError.
    if (SpecialKind(latest) == BcdKindInvalid) {
      found = false;
    } else if (!IsPlainNumber(latest)) {
      return MathError;
    } else if (IsZeroNumber(at_point) || IsZeroNumber(latest)) {
      found = true;
    } else {
      CopyNumberAt(ratio, latest);
      On(BcdDiv, ratio, at_point);
      // A negative ratio, meaning a sign change across h, never qualifies.
      if (IsPlainNumber(ratio) && !IsZeroNumber(ratio) && !IsNegativeNumber(ratio)) {
        On(BcdSubAlt, ratio, ratio_base);
        found = !IsNegativeNumber(ratio) && On(BcdCompare, ratio, ratio_width) != BcdGreater;
      }
    }
    if (found) return 0;
    // After the last try the step is not divided, so h ends at most six divisions below its first
    // value.
    if (attempt < kStepTries) On(BcdDiv, frame.Step(), frame.Slot(1));
  }
  // Running out of tries is not an error; the last step is used.
  return 0;
}

// The Richardson update from the new slot up to the top: upper := (upper - lower) / factor
// + lower with the factor -(4^k - 1) of the k-th level above the new slot.
uint8_t Extrapolate(const DerivativeFrame& frame, unsigned position) {
  // From slot position - 1 up to Top, each slot becomes lower + (lower - upper)/(4^m - 1), with
  // divisors 3, 15, 63 and so on. At position 2, slot 1 is updated with 3 and then Top with 15.
  // The first failing code is returned, leaving the slots above un-updated.
  long long divisor = 3;
  for (unsigned k = position; k-- > 0;) {
    WriteNumber(frame.Factor(), WholeNumber(-divisor));
    const uint16_t upper = frame.Slot(k);
    const uint16_t lower = frame.Slot(k + 1);
    uint8_t code = On(BcdSubAlt, upper, lower);
    if (code == 0) code = On(BcdDiv, upper, frame.Factor());
    if (code == 0) code = On(BcdAddAlt, upper, lower);
    if (code != 0) return code;
    divisor = 4 * divisor + 3;
  }
  return 0;
}

uint8_t Differentiate(const DerivativeFrame& frame, uint16_t expression) {
  // The expression is skipped, not evaluated, and the point must follow it.
  uint8_t code = ScanArgument(ScanSkipArgument);
  if (code == ArgumentEndsAtBracket) return SyntaxError;
  if (code < ArgumentEndsAtComma) return code;
  Regs.R[0] = RefuseVector | RefuseMatrix | RefuseComplex;
  CheckOperandKind();
  if (Regs.R[2] != 0) return MathError;

  code = ScanArgument(ScanEvaluateValue);
  if (code < ArgumentEndsAtComma) return code;
  if (!TakeRealArgument(frame.Point())) return MathError;
  if (const uint8_t status = SetTolerance(frame, code); status != 0) return status;
  const uint16_t end = Regs.ER(14);

  // f(a) must evaluate before any step is chosen; its failing status is returned as is.
  SetControlVariable(frame.Point());
  code = EvaluateExpressionAt(expression);
  if (code != ArgumentEndsAtComma) return code;

  FirstDerivativeStep(frame);
  if (const uint8_t status = SearchStep(frame, expression); status != 0) return status;

  // SearchStep worked with the signed step. From here h is positive, and Divisor = 2h for the
  // first difference into Top.
  MakeMagnitude(frame.Step());
  CopyNumberAt(frame.Divisor(), frame.Step());
  On(BcdAdd, frame.Divisor(), frame.Step());
  if (CentralDifference(frame, frame.Top(), expression) >= MathError) return MathError;
  if (BreakPolled()) return BreakError;

  const bool user = LeadByte(frame.Threshold()) == kUserTolerance;
  const uint16_t two = frame.Factor();
  uint16_t result = frame.Top();
  bool zero = false;
  for (unsigned position = 1;; ++position) {
    // Divisor takes the step before halving, which is twice the new step: the 2h of this round's
    // quotient.
    CopyNumberAt(frame.Divisor(), frame.Step());
    SetSmall(two, 2, 0);
    On(BcdDiv, frame.Step(), two);
    // Previous keeps the last Top for measuring the relative change.
    CopyNumberAt(frame.Previous(), frame.Top());
    if (CentralDifference(frame, frame.Slot(position), expression) >= MathError) return MathError;
    if (const uint8_t failed = Extrapolate(frame, position); failed != 0) return failed;

    // A zero estimate ends the search with 0 at once.
    if (IsZeroNumber(frame.Top())) {
      zero = true;
      break;
    }
    // rel := |(previous - D) / D|, in the previous field.
    On(BcdSubAlt, frame.Previous(), frame.Top());
    On(BcdDiv, frame.Previous(), frame.Top());
    MakeMagnitude(frame.Previous());
    if (IsPlainNumber(frame.Previous())) {
      // A relative change no larger than the tolerance means convergence, and Top is the result.
      if (On(BcdCompareMode1, frame.Previous(), frame.Tolerance()) != BcdGreater) break;
      uint8_t threshold = LeadByte(frame.Threshold());
      // Each threshold that rel passes saves Top as Candidate and moves one decade down, so one
      // round may pass several. Example: rel = 3E-10 against 1E-7 saves Top and lowers the
      // threshold through 1E-8 and 1E-9 to 1E-10, where the loop stops.
      while (threshold != kUserTolerance && threshold != kLadderUsedUp &&
             On(BcdCompareMode1, frame.Previous(), frame.Threshold()) != BcdGreater) {
        CopyNumberAt(frame.Candidate(), frame.Top());
        if (LeadByte(static_cast<uint16_t>(frame.Threshold() + BcdExponentLow)) == kLastThresholdExponent) {
          SetFirstByte(frame.Threshold(), kLadderUsedUp);
        } else {
          DecreaseDecade(frame.Threshold());
        }
        threshold = LeadByte(frame.Threshold());
      }
      // An unconverged estimate smaller than 1E-10 in size is taken as 0.
      if (DecimalExponent(frame.Top()) < -10) {
        zero = true;
        break;
      }
    }
    // Reaching the last slot is a TimeOutError with a user tolerance or with no candidate;
    // otherwise the latest candidate is the result.
    if (position + 1 == (user ? kLastSlotUser : kLastSlotDefault)) {
      if (user || LeadByte(frame.Candidate()) == kNoCandidate) return TimeOutError;
      result = frame.Candidate();
      break;
    }
    if (BreakPolled()) return BreakError;
  }
  if (zero) {
    // Previous is free by now, so it holds the zero result.
    WriteNumber(frame.Previous(), BcdNumber{});
    result = frame.Previous();
  }
  PutResult(result);
  // The scan position after the arguments is restored, because evaluating moved ER14.
  Regs.SetER(14, end);
  return 0;
}

}  // namespace

uint8_t CentralDifference(const DerivativeFrame& frame, uint16_t slot, uint16_t expression) {
  // Evaluates with the control variable at a + h, then at a - h. If the second evaluation fails,
  // the slot keeps f(a + h). The quotient is normalised through ER0 and then adjusted. R0 and the
  // carry flag repeat the answer for callers that read registers.
  uint8_t answer = 0;
  SetControlVariable(frame.Point());
  On(BcdAdd, ControlVariableAddress(), frame.Step());
  if (EvaluateExpressionAt(expression) != ArgumentEndsAtComma) {
    answer = MathError;
  } else {
    CopyNumberAt(slot, Regs.ER(12));
    SetControlVariable(frame.Point());
    On(BcdSub, ControlVariableAddress(), frame.Step());
    if (EvaluateExpressionAt(expression) != ArgumentEndsAtComma) {
      answer = MathError;
    } else {
      On(BcdSubAlt, slot, Regs.ER(12));
      On(BcdDiv, slot, frame.Divisor());
      Regs.SetER(0, slot);
      BcdClearFlagNormalize();
      if (On(BcdAdjustKeepFlag, slot) != 0) answer = 0xFF;
    }
  }
  Regs.R[0] = answer;
  Regs.SetFlag(emu::FlagC, answer < MathError);
  return answer;
}

void FirstDerivativeStep(const DerivativeFrame& frame) {
  // Example: a = 2.5 gives 2.5E-3 before rounding. Slot 1 is borrowed to hold 0.001.
  if (IsZeroNumber(frame.Point())) {
    WriteNumber(frame.Step(), PowerOfTen(-2));
    return;
  }
  CopyNumberAt(frame.Step(), frame.Point());
  WriteNumber(frame.Slot(1), PowerOfTen(-3));
  On(BcdMul, frame.Step(), frame.Slot(1));
  Regs.SetER(0, frame.Step());
  Regs.R[2] = 1;
  BcdRoundUpDigits();
  // A step that rounds to 0, or falls below 1E-93, becomes ±1E-93 with the sign of the point; the
  // sign is added into the exponent's high byte.
  if (IsZeroNumber(frame.Step()) || DecimalExponent(frame.Step()) < kSmallestStepExponent) {
    const bool negative = IsNegativeNumber(frame.Step());
    BcdNumber step = PowerOfTen(kSmallestStepExponent);
    if (negative)
      step[BcdExponentHigh] = static_cast<uint8_t>(step[BcdExponentHigh] + (BcdNegativeWord >> 8));
    WriteNumber(frame.Step(), step);
  }
}

void EvalNumericDerivative() {
  // Runs Differentiate in DerivativeFrame::Bytes of room, with the frame at the room's start.
  RunCalculusEntry(DerivativeFrame::Bytes, true, [](const CalculusFrame& room, uint16_t expression) {
    return Differentiate(DerivativeFrame(room.At(0)), expression);
  });
}

}  // namespace fw
