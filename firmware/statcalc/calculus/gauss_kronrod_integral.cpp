/*
 * Computes ∫(expression, a, b[, tolerance]) by walking a binary subdivision of [a, b] from left to
 * right. A piece is accepted once its 7-point Gauss and 15-point Kronrod sums agree within
 * tolerance × |Kronrod|. Integrate reads the arguments and decides how Abs( is handled.
 * IntegrateBetweenBounds runs one walk, or two walks split at the midpoint, and Integration walks
 * the pieces of each. GaussKronrodStep and GaussKronrodAccept do the sampling and the test. Every
 * number lives in the IntegrationFrame on the emulated stack, and the step helpers share its Temp
 * and Pair fields, so nothing may be kept there across a step.
 */
#include "firmware/statcalc/calculus/gauss_kronrod_integral.h"

#include <cstdint>

#include "firmware/eval/scan/calc_value.h"
#include "firmware/eval/scan/scan_expression.h"
#include "firmware/eval/scan/token_reading.h"
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_snap_round.h"
#include "firmware/statcalc/calculation_constants.h"
#include "firmware/statcalc/calculus/calculus_function_entry.h"
#include "firmware/statcalc/calculus_and_range_functions.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/errors.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/code_tables.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;

// Table entries, by position in GaussKronrodConstants.
constexpr unsigned kCentreGaussWeight = 0;
constexpr unsigned kCentreKronrodWeight = 1;
// Each Gauss node takes three table entries and each Kronrod-only node takes two. With the centre,
// the Gauss sum uses 1 + 2×3 = 7 points and the Kronrod sum uses 7 + 2×4 = 15.
constexpr unsigned kGaussNodes[] = {2, 5, 8};           // node, Kronrod weight, Gauss weight
constexpr unsigned kKronrodNodes[] = {11, 13, 15, 17};  // node, weight

// The countdown is decremented before each pass, so a walk ends in TimeOutError after at most 591
// passes. Passes that only descend count too.
constexpr unsigned kPasses = 592;
// Counts the halvings left. Each halving takes one and each climb gives one back; the halving that
// would reach 0 is undone, so n_ never stays above 2^60.
constexpr unsigned kDepth = 61;
// Passes that descend without evaluating, by pre-split mode (2: 18 levels, 1: 9).
constexpr unsigned kPreSplitLevels[] = {0, 9, 18};
// Inside the solver an interval is never pre-split, whatever its width.
constexpr int kWideInterval = 3;  // |b - a| of 10^3 or more is pre-split

// FirstHalf and SecondHalf mark the two walks of an expression with Abs(, split at the midpoint.
// Unsplit is such an expression whose interval is too narrow to split; its result is still
// snap-rounded. None takes plain rounding and the 1E-12 default tolerance.
enum class AbsState : uint8_t { None, FirstHalf, SecondHalf, Unsplit };

// Address of entry i of the constant table, where each entry is a 14-byte number.
uint16_t TableEntry(unsigned i) {
  return static_cast<uint16_t>(emu::DataObjectAddress(&GaussKronrodConstants[0]) + 14 * i);
}

bool InSolver() {
  // The display state's equation bit is set while the solver evaluates. It forbids pre-splitting
  // and replaces any given tolerance.
  return (StateDisp & DispEquationBit) != 0;
}

// The value just evaluated, as a plain decimal, into `to`.
void TakeValue(uint16_t to) {
  // BcdClearFlagNormalize works on the number ER0 addresses, which here is the value register
  // named by ER12.
  Regs.SetER(0, Regs.ER(12));
  BcdClearFlagNormalize();
  CopyNumberAt(to, Regs.ER(12));
}

bool EvaluatesAt(uint16_t point, uint16_t expression) {
  SetControlVariable(point);
  // Success means only that the evaluation ended at the comma after the expression. An error
  // status, or any other end, counts as failure.
  return EvaluateExpressionAt(expression) == ArgumentEndsAtComma;
}

// Abs( in the expression's tokens, directly or through f(x) or g(x).
bool HoldsAbs(uint16_t from, uint16_t to) {
  for (uint16_t at = from; at < to;) {
    const uint8_t token = LeadByte(at);
    // Two-byte tokens are skipped whole, so their second byte is never read as Abs(.
    if (token >= TwoByteTokenLead) {
      at = static_cast<uint16_t>(at + 2);
      continue;
    }
    if (token == TokenAbsoluteValue) return true;
    if (token == TokenStoredFunctionF && FxHasAbs() == 1) return true;
    if (token == TokenStoredFunctionG && GxHasAbs() == 1) return true;
    ++at;
  }
  return false;
}

// The walk of one (half-)interval.
class Integration {
 public:
  // Keeps a reference to the frame, so the frame must outlive the walk. The walk's position is
  // held in j_ (piece index), n_ (pieces at this level) and depth_.
  Integration(const IntegrationFrame& frame, uint16_t expression) : f_(frame), expression_(expression) {}

  // The integral of [Lower, Upper] into Sum: 0 or a status.
  uint8_t Run() {
    // Tries pre-split levels 2, 1, then 0. Start returns kRestart only while pre_split is nonzero,
    // so at most three starts are made.
    unsigned pre_split = 2;
    for (;;) {
      const uint8_t status = Start(pre_split);
      if (status != kRestart) return status;
      --pre_split;
    }
  }

 private:
  // No step returns this value; it only asks Run to retry with a shallower pre-split.
  static constexpr uint8_t kRestart = 0xFF;

  // hi := a + H × (J + 1 - N) / N.
  uint8_t SetPieceHigh() {
    // Piece j of n runs through j = n … 2n - 1, like a binary heap, and ends at a + H × (j + 1 -
    // n) / n. For example, j = 3 and n = 2 give a + H, the upper bound. Recomputing each end from
    // a and H, and copying each high end into the next low end, makes neighbouring pieces share
    // the very same number.
    WriteNumber(f_.PieceIndex(), WholeNumber(static_cast<long long>(j_)));
    WriteNumber(f_.PieceCount(), WholeNumber(static_cast<long long>(n_)));
    WriteNumber(f_.Temp(), WholeNumber(static_cast<long long>(j_ + 1 - n_)));
    uint8_t code = On(BcdMul, f_.Temp(), f_.Width());
    if (code == 0) code = On(BcdDiv, f_.Temp(), f_.PieceCount());
    if (code == 0) code = On(BcdAdd, f_.Temp(), f_.Lower());
    if (code != 0) return MathError;
    CopyNumberAt(f_.PieceHigh(), f_.Temp());
    return 0;
  }

  uint8_t Start(unsigned pre_split) {
    // Start resets the walk to the single piece [a, b] (j = n = 1) and a zero Sum, so a restart
    // discards all earlier work.
    CopyNumberAt(f_.PieceLow(), f_.Lower());
    CopyNumberAt(f_.PieceHigh(), f_.Upper());
    WriteNumber(f_.Sum(), BcdNumber{});
    j_ = 1;
    n_ = 1;
    depth_ = kDepth;
    unsigned countdown = kPasses;
    CopyNumberAt(f_.Width(), f_.Upper());
    if (On(BcdSub, f_.Width(), f_.Lower()) != 0) return MathError;
    if (InSolver() || DecimalExponent(f_.Width()) < kWideInterval) pre_split = 0;

    if (pre_split == 0) {
      // Without pre-splitting, the whole interval is tried first and kept only on a strict
      // BcdGreater. Otherwise the loop's first pass steps the same interval again, and there
      // equality also accepts.
      const uint8_t step = GaussKronrodStep(f_, expression_);
      if (step == BreakError) return BreakError;
      if (step != 0) return MathError;
      if (GaussKronrodAccept(f_) == BcdGreater) {
        CopyNumberAt(f_.Sum(), f_.Kronrod());
        return 0;
      }
    }
    for (;;) {
      if (--countdown == 0) return TimeOutError;
      bool accept = false;
      // While the pass count is within the pre-split levels no step is made, so the walk only
      // halves down the left edge. With pre_split 2, the first evaluated piece is [a, a + H/2^18].
      if (kPasses - countdown > kPreSplitLevels[pre_split]) {
        const uint8_t step = GaussKronrodStep(f_, expression_);
        if (step == BreakError) return BreakError;
        if (step != 0) return MathError;
        accept = GaussKronrodAccept(f_) != BcdLess;
        // The first rejected piece ends pre-splitting; from then on the walk adapts normally.
        if (!accept) pre_split = 0;
      }
      if (!accept) {
        n_ *= 2;
        // With no halving left, the piece is kept only if adding its Kronrod value leaves Sum
        // unchanged. Undoing the halving lets it fall through to the accept path.
        if (--depth_ == 0) {
          CopyNumberAt(f_.Temp(), f_.Sum());
          On(BcdAdd, f_.Temp(), f_.Kronrod());
          if (On(BcdCompare, f_.Temp(), f_.Sum()) != BcdEqual) return TimeOutError;
          ++depth_;
          n_ /= 2;
        } else {
          // Descends to the left child: j doubles, the low end stays and only the high end moves.
          j_ *= 2;
          if (const uint8_t status = SetPieceHigh(); status != 0) return status;
          continue;
        }
      }
      // A piece accepted before any piece was rejected means the pre-split went deeper than
      // needed, so Run restarts one level shallower.
      if (pre_split != 0) return kRestart;
      if (On(BcdAdd, f_.Sum(), f_.Kronrod()) != 0) return MathError;
      // Climbs while the piece is a right child (odd j). An even j is a left child, and its right
      // sibling j + 1 comes next. Example: j = 5, n = 4 climbs to j = 2, n = 2 and moves on to j =
      // 3, the second half.
      while (j_ != 1 && j_ % 2 == 1) {
        ++depth_;
        n_ /= 2;
        j_ = (j_ - 1) / 2;
      }
      if (j_ == 1) return 0;
      ++j_;
      CopyNumberAt(f_.PieceLow(), f_.PieceHigh());
      if (const uint8_t status = SetPieceHigh(); status != 0) return status;
    }
  }

  const IntegrationFrame& f_;
  uint16_t expression_;
  unsigned long long j_ = 1;
  unsigned long long n_ = 1;
  unsigned depth_ = kDepth;
};

// Arguments read, the tolerance set: the integral into the value register.
uint8_t IntegrateBetweenBounds(const IntegrationFrame& frame, uint16_t expression, AbsState abs) {
  // Equal bounds give 0 without a walk, but the expression must still evaluate at both, so a point
  // where it is undefined gives MathError.
  if (On(BcdCompareMode1, frame.Lower(), frame.Upper()) == BcdEqual) {
    if (!EvaluatesAt(frame.Upper(), expression) || !EvaluatesAt(frame.Lower(), expression)) return MathError;
    WriteNumber(frame.Sum(), BcdNumber{});
    PutResult(frame.Sum());
    // The value register is rounded plainly without Abs( and snapped with it, the same choice as
    // at the end.
    On(abs == AbsState::None ? BcdAdjustKeepFlag : BcdSnapEntry, Regs.ER(12));
    return 0;
  }
  if (abs == AbsState::FirstHalf) {
    // The midpoint is (a + b)/2. If it cannot be formed, or it equals either end, there is no room
    // to split and the interval is walked once as Unsplit.
    CopyNumberAt(frame.Midpoint(), frame.Lower());
    uint8_t code = On(BcdAdd, frame.Midpoint(), frame.Upper());
    WriteNumber(frame.Temp(), WholeNumber(2));
    if (code == 0) code = On(BcdDiv, frame.Midpoint(), frame.Temp());
    if (code != 0 || On(BcdCompareMode1, frame.Midpoint(), frame.Lower()) == BcdEqual ||
        On(BcdCompareMode1, frame.Midpoint(), frame.Upper()) == BcdEqual) {
      abs = AbsState::Unsplit;
    } else {
      // Upper is overwritten by the midpoint, so the given upper bound is kept in GivenUpper for
      // the second half.
      CopyNumberAt(frame.GivenUpper(), frame.Upper());
      CopyNumberAt(frame.Upper(), frame.Midpoint());
    }
  }
  for (;;) {
    // Each walk first requires the expression to evaluate at both of its ends; the step itself
    // samples only at c and c ± h·node.
    if (!EvaluatesAt(frame.Lower(), expression) || !EvaluatesAt(frame.Upper(), expression)) return MathError;
    Integration integration(frame, expression);
    if (const uint8_t status = integration.Run(); status != 0) return status;
    if (abs != AbsState::FirstHalf) break;
    abs = AbsState::SecondHalf;
    // The first half's sum is kept aside while the second half reuses Sum, Lower and Upper.
    CopyNumberAt(frame.FirstHalf(), frame.Sum());
    CopyNumberAt(frame.Lower(), frame.Midpoint());
    CopyNumberAt(frame.Upper(), frame.GivenUpper());
  }
  if (abs == AbsState::SecondHalf) On(BcdAdd, frame.Sum(), frame.FirstHalf());
  PutResult(frame.Sum());
  On(abs == AbsState::None ? BcdAdjustKeepFlag : BcdSnapEntry, Regs.ER(12));
  return 0;
}

uint8_t Integrate(const IntegrationFrame& frame, uint16_t expression) {
  // The expression is skipped here, not evaluated. An argument list that closes right after it is
  // a SyntaxError.
  uint8_t code = ScanArgument(ScanSkipArgument);
  if (code == ArgumentEndsAtBracket) return SyntaxError;
  if (code < ArgumentEndsAtComma) return code;
  // Vector, matrix and complex operands are refused; a nonzero R2 reports one.
  Regs.R[0] = RefuseVector | RefuseMatrix | RefuseComplex;
  CheckOperandKind();
  if (Regs.R[2] != 0) return MathError;
  // ER14 now marks the end of the expression, which bounds the Abs( search.
  const AbsState abs = HoldsAbs(expression, Regs.ER(14)) ? AbsState::FirstHalf : AbsState::None;

  code = ScanArgument(ScanEvaluateValue);
  if (code == ArgumentEndsAtBracket) return SyntaxError;
  if (code < ArgumentEndsAtComma) return code;
  if (!TakeRealArgument(frame.Lower())) return MathError;
  code = ScanArgument(ScanEvaluateValue);
  // The upper bound may close the list; a comma after it brings in a tolerance.
  if (code < ArgumentEndsAtComma) return code;
  if (!TakeRealArgument(frame.Upper())) return MathError;
  const bool given = code == ArgumentEndsAtComma;
  if (given) {
    code = ScanArgument(ScanEvaluateValue);
    if (code < ArgumentEndsAtComma) return code;
    if (code == ArgumentEndsAtComma) PreviousTokenPosition();
    if (!TakeRealArgument(frame.Tolerance())) return MathError;
    if (IsZeroNumber(frame.Tolerance()) || IsNegativeNumber(frame.Tolerance())) return ArgumentError;
  }
  // The default tolerance is 1E-12, or 1E-10 when Abs( was found. In the solver it replaces even a
  // given tolerance.
  if (!given || InSolver()) WriteNumber(frame.Tolerance(), PowerOfTen(abs == AbsState::None ? -12 : -10));
  // Evaluating the expression moves the scan position in ER14, so the position after the arguments
  // is restored on success.
  const uint16_t end = Regs.ER(14);
  const uint8_t status = IntegrateBetweenBounds(frame, expression, abs);
  if (status == 0) Regs.SetER(14, end);
  return status;
}

uint8_t HasAbsThrough(uint8_t (*has_token)()) {
  // Calls has_token and then puts back R1, ER2 and R4 to R15. Only R0 changes, and it takes the
  // answer.
  const uint8_t r1 = Regs.R[1];
  const uint16_t er2 = Regs.ER(2);
  const emu::RegisterFile saved = Regs;
  const uint8_t answer = has_token();
  for (unsigned r = 4; r < 16; ++r) Regs.R[r] = saved.R[r];
  Regs.R[1] = r1;
  Regs.SetER(2, er2);
  Regs.R[0] = answer;
  return answer;
}

}  // namespace

uint8_t EvalSymmetricPair(const IntegrationFrame& frame, uint16_t node, uint16_t expression) {
  // Both abscissas are built in Temp, which is therefore clobbered: c - h·node first, then c +
  // h·node. The normalised values are summed into Pair.
  const uint16_t abscissa = frame.Temp();
  for (const bool right : {false, true}) {
    CopyNumberAt(abscissa, frame.HalfWidth());
    On(BcdMul, abscissa, node);
    if (!right) On(BcdNegate, abscissa);
    if (On(BcdAddAlt, abscissa, frame.Centre()) != 0) return MathError;
    SetControlVariable(abscissa);
    const uint8_t code = EvaluateExpressionAt(expression);
    // An error status from the evaluation passes through unchanged; any other end is a MathError.
    if (code != ArgumentEndsAtComma) return code < ArgumentEndsAtComma ? code : MathError;
    Regs.SetER(0, Regs.ER(12));
    BcdClearFlagNormalize();
    if (!right) {
      CopyNumberAt(frame.Pair(), Regs.ER(12));
    } else if (On(BcdAddAlt, frame.Pair(), Regs.ER(12)) != 0) {
      return MathError;
    }
  }
  On(BcdAdjustKeepFlag, frame.Pair());
  return IsPlainNumber(frame.Pair()) ? 0 : MathError;
}

uint8_t AccumulateWeightedPair(const IntegrationFrame& frame, uint16_t sum, uint16_t weight) {
  // Clobbers Temp. Only the addition's code is returned; the product's code is not checked.
  CopyNumberAt(frame.Temp(), weight);
  On(BcdMul, frame.Temp(), frame.Pair());
  return On(BcdAddAlt, sum, frame.Temp());
}

uint8_t GaussKronrodStep(const IntegrationFrame& frame, uint16_t expression) {
  // h = (hi - lo)/2 and c = (hi + lo)/2. A zero or non-plain h fails as MathError.
  const uint16_t h = frame.HalfWidth();
  const uint16_t c = frame.Centre();
  WriteNumber(frame.Temp(), WholeNumber(2));
  CopyNumberAt(h, frame.PieceHigh());
  if (On(BcdSubAlt, h, frame.PieceLow()) != 0 || On(BcdDiv, h, frame.Temp()) != 0 || IsZeroNumber(h) ||
      !IsPlainNumber(h))
    return MathError;
  CopyNumberAt(c, frame.PieceHigh());
  if (On(BcdAddAlt, c, frame.PieceLow()) != 0 || On(BcdDiv, c, frame.Temp()) != 0) return MathError;

  if (!EvaluatesAt(c, expression)) return MathError;
  TakeValue(frame.Pair());
  // The centre value, taken into Pair, starts both sums with the centre weights.
  CopyNumberAt(frame.Gauss(), TableEntry(kCentreGaussWeight));
  CopyNumberAt(frame.Kronrod(), TableEntry(kCentreKronrodWeight));
  if (On(BcdMul, frame.Gauss(), frame.Pair()) != 0 || On(BcdMul, frame.Kronrod(), frame.Pair()) != 0)
    return MathError;

  // Gauss nodes add to both sums and Kronrod-only nodes to the Kronrod sum only. A break is polled
  // before each pair, seven times per step. Only a polled break returns BreakError; any failure of
  // a pair is MathError.
  for (const unsigned node : kGaussNodes) {
    if (BreakPolled()) return BreakError;
    if (EvalSymmetricPair(frame, TableEntry(node), expression) != 0) return MathError;
    if (AccumulateWeightedPair(frame, frame.Kronrod(), TableEntry(node + 1)) != 0 ||
        AccumulateWeightedPair(frame, frame.Gauss(), TableEntry(node + 2)) != 0)
      return MathError;
  }
  for (const unsigned node : kKronrodNodes) {
    if (BreakPolled()) return BreakError;
    if (EvalSymmetricPair(frame, TableEntry(node), expression) != 0 ||
        AccumulateWeightedPair(frame, frame.Kronrod(), TableEntry(node + 1)) != 0)
      return MathError;
  }
  // Both sums are normalised and then multiplied by the half-width h.
  for (const uint16_t value : {frame.Gauss(), frame.Kronrod()}) {
    On(BcdAdjustKeepFlag, value);
    Regs.SetER(0, value);
    BcdClearFlagNormalize();
    if (On(BcdMul, value, h) != 0) return MathError;
  }
  // Gauss is overwritten with |G - K|, the error estimate that GaussKronrodAccept reads.
  On(BcdSubAlt, frame.Gauss(), frame.Kronrod());
  MakeMagnitude(frame.Gauss());
  On(BcdAdjustKeepFlag, frame.Gauss());
  return 0;
}

uint8_t GaussKronrodAccept(const IntegrationFrame& frame) {
  const uint16_t t = frame.Temp();
  // T = |tol × K|, raised to 1E-16 when zero or smaller, so a zero integral is still accepted once
  // its error drops below 1E-16. Example: tol = 1E-12, K = 3.5 and error = 2E-13 give T = 3.5E-12,
  // which is BcdGreater, so the piece is kept. An overflowing product also answers BcdGreater.
  CopyNumberAt(t, frame.Tolerance());
  if (On(BcdMul, t, frame.Kronrod()) != 0) {
    Regs.R[0] = BcdGreater;
    return BcdGreater;
  }
  MakeMagnitude(t);
  if (IsZeroNumber(t) || DecimalExponent(t) < -16) WriteNumber(t, PowerOfTen(-16));
  return On(BcdCompareMode1, t, frame.Gauss());
}

uint8_t FxHasAbs() {
  return HasAbsThrough(FxHasToken68);
}

uint8_t GxHasAbs() {
  return HasAbsThrough(GxHasToken68);
}

void IntegrateGaussKronrod() {
  // RunCalculusEntry provides IntegrationFrame::Bytes of room, and the callback builds the frame
  // at its start.
  RunCalculusEntry(IntegrationFrame::Bytes, true, [](const CalculusFrame& room, uint16_t expression) {
    return Integrate(IntegrationFrame(room.At(0)), expression);
  });
}

}  // namespace fw
