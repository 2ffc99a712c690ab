/*
 * Solves an equation for one variable. It stores a trial value in the variable, scans the equation
 * text into a record of its two sides L and R, and drives L - R to zero. Solver is a state machine
 * whose states each return the next one: Newton steps with a numerical derivative, Damping when
 * the residual grows, Recovery by halving towards the previous iterate when an evaluation fails,
 * and Restart from tabled start points. It also bisects across a large sign change and polishes by
 * rounding before Finish. Flags from scanning the text for derivatives, integrals and trigonometry
 * after an integral change the steps, tolerances and restart points. Finish stores the root and
 * its residual; Fail restores the variable's original value.
 */
#include "firmware/statcalc/calculus/solve_equation.h"

#include <cstdint>
#include <cstdlib>

#include "firmware/eval/operand_compare.h"
#include "firmware/eval/scan/scan_expression.h"
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_rounding_entries.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/statcalc/calculation_constants.h"
#include "firmware/statcalc/calculus/calculus_function_entry.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"
#include "runtime/services.h"

namespace fw {

namespace {

using emu::Regs;

// f(x) and g(x) are followed at most two references deep, so texts that refer to each other still
// end the scan.
constexpr unsigned kReferenceDepth = 2;
// Each text is scanned for at most this many bytes, and a 0 token ends it earlier.
constexpr unsigned kTextBytes = 200;
// The Finish status when EndTest keeps the last iterate although no rounding of it satisfied the
// equation exactly.
constexpr uint8_t kStatusLastIterate = 0x24;

// Iteration limits.
constexpr unsigned kNewtonSteps = 40;
// v_ is reset by Start, so this many recoveries are allowed per start.
constexpr unsigned kRecoveries = 22;
// u_ is pre-incremented, which gives at most 23 halvings per recovery and 29 damped moves per
// damping.
constexpr unsigned kHalvings = 24;
constexpr unsigned kDampingSteps = 30;
// w_ is never reset, so after 50 damped steps the rest of the solve goes straight to the end test
// from Damping.
constexpr unsigned kDampedStepsInAll = 50;
// r_ is pre-incremented and never reset, so restarts 1 to 9 can be tried.
constexpr unsigned kRestarts = 10;
constexpr unsigned kBisections = 101;

// The states of Solver::Run; Finish and Fail end its loop.
enum class Next { Newton, Damping, Recovery, Restart, RootFound, EndTest, Finish, Fail };

void ScanFeatures(uint16_t text, unsigned depth, uint8_t& flags, bool& integral_seen) {
  // integral_seen is shared across the recursion, so an integral inside f(x) makes a later trig
  // token in the main text count.
  const uint16_t end = static_cast<uint16_t>(text + kTextBytes);
  for (uint16_t at = text; at < end;) {
    const uint8_t token = LeadByte(at);
    if (token == 0) return;
    if (token >= TwoByteTokenLead) {
      at = static_cast<uint16_t>(at + 2);
      continue;
    }
    if (token == TokenDerivative) flags |= SolveHasDerivative;
    if (token == TokenIntegral) {
      flags |= SolveHasIntegral;
      integral_seen = true;
    }
    if (integral_seen && token >= TokenSine && token <= TokenTangent)  // sin(, cos(, tan(
      flags |= SolveHasTrigAfterIntegral;
    if ((token == TokenStoredFunctionF || token == TokenStoredFunctionG) && depth < kReferenceDepth)
      ScanFeatures(token == TokenStoredFunctionF ? emu::TBL_FX_KEEP.Address() : emu::TBL_GX_KEEP.Address(),
                   depth + 1, flags, integral_seen);
    ++at;
  }
}

void StoreWord(uint16_t at, uint16_t word) {
  // A little-endian word, moved through StoreGroup and LoadGroup.
  const uint8_t bytes[2] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)};
  StoreGroup(at, bytes, 2);
}

uint16_t LoadWord(uint16_t at) {
  uint8_t bytes[2] = {0, 0};
  LoadGroup(at, bytes, 2);
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

// The frame on the emulated stack.
class SolveFrame {
 public:
  // 25 numbers of 14 bytes each. Saved and SavedRecord take two fields apiece, so fields 14 and 20
  // are their second halves.
  static constexpr uint16_t Bytes = 25 * 14;
  explicit SolveFrame(uint16_t base) : base_(base) {}

  uint16_t ValueRegister() const { return Field(0); }  // and its imaginary part in Field(1)
  uint16_t Residual() const { return Field(2); }       // of the result
  uint16_t Root() const { return Field(3); }
  uint16_t Polished() const { return Field(4); }
  uint16_t X() const { return Field(5); }
  uint16_t Candidate() const { return Field(6); }
  uint16_t Xp() const { return Field(7); }
  uint16_t Lr() const { return Field(8); }
  uint16_t Step() const { return Field(9); }
  uint16_t PreviousLr() const { return Field(10); }
  uint16_t X0() const { return Field(11); }
  uint16_t Scale() const { return Field(12); }
  uint16_t Saved() const { return Field(13); }   // 28 bytes
  uint16_t Record() const { return Field(15); }  // L, then R
  uint16_t Scratch() const { return Field(17); }
  uint16_t Derivative() const { return Field(18); }
  uint16_t SavedRecord() const { return Field(19); }  // 28 bytes
  uint16_t Temp() const { return Field(21); }
  uint16_t Temp2() const { return Field(22); }
  uint16_t StartPoint() const { return Field(23); }
  uint16_t DerivativeBefore() const { return Field(24); }  // D while damping

 private:
  uint16_t Field(uint16_t index) const { return static_cast<uint16_t>(base_ + 14 * index); }
  uint16_t base_;
};

class Solver {
 public:
  Solver(const SolveFrame& frame, uint16_t text_word, uint16_t result, uint8_t slot)
      : f_(frame), text_word_(text_word), text_start_(LoadWord(text_word)), result_(result), slot_(slot) {}

  uint8_t Run() {
    // The feature flags are read once from the text start and hold for the whole solve.
    flags_ = SolveFeatureFlags(text_start_);
    // The variable's value is the first start point; the whole value is kept for its return.
    Regs.R[0] = slot_;
    // R0 names the variable's slot and ER2 the 28-byte destination, the convention every
    // answer-value call here follows. BcdNormalizeCode3 works on the number in ER0.
    Regs.SetER(2, f_.Saved());
    emu::SvcLoadAnswerValue();
    CopyNumberAt(f_.StartPoint(), f_.Saved());
    On(BcdDropFlag, f_.StartPoint());
    Regs.SetER(0, f_.StartPoint());
    BcdNormalizeCode3();
    // SolveZeroTried lets Newton test x = 0 once per solve, not once per start.
    SolveZeroTried = 0;
    WriteNumber(f_.Xp(), BcdNumber{});
    WriteNumber(f_.PreviousLr(), BcdNumber{});

    Next next = Start(f_.StartPoint());
    while (next != Next::Finish && next != Next::Fail) {
      switch (next) {
        case Next::Newton:
          next = Newton();
          break;
        case Next::Damping:
          next = Damping();
          break;
        case Next::Recovery:
          next = Recovery();
          break;
        case Next::Restart:
          next = Restart();
          break;
        case Next::RootFound:
          next = RootFound();
          break;
        case Next::EndTest:
          next = EndTest();
          break;
        default:
          break;
      }
    }
    return next == Next::Finish ? Finish() : Fail();
  }

 private:
  bool AnyFlag() const { return flags_ != 0; }
  bool WithDerivative() const { return (flags_ & SolveHasDerivative) != 0; }
  bool WithIntegral() const { return (flags_ & SolveHasIntegral) != 0; }

  Next FailWith(uint8_t status) {
    status_ = status;
    return Next::Fail;
  }
  Next FinishWith(uint8_t status) {
    status_ = status;
    return Next::Finish;
  }
  // AC, polled or met by an evaluation inside the equation, ends Solve.
  bool Broken(uint8_t status) const { return status == BreakError; }

  // EvalEquationAt: the equation at `point` into the record. 0 or the failing status.
  uint8_t EvalAt(uint16_t point) {
    // A non-plain point is not evaluated: its special kind, or BcdKindInvalid, is the status.
    // Otherwise the point becomes the variable's value with a zero imaginary part, the scan
    // position is reset, and ScanExpressionB fills the record with its status in R0. Every call
    // thus overwrites the variable and the record, so callers that need the record keep a copy.
    CopyNumberAt(f_.Candidate(), point);
    uint8_t status = 0;
    if (!IsPlainNumber(f_.Candidate())) {
      status = SpecialKind(f_.Candidate());
      if (status == 0) status = BcdKindInvalid;
    } else {
      CopyNumberAt(f_.ValueRegister(), f_.Candidate());
      On(BcdAdjustKeepFlag, f_.ValueRegister());
      WriteNumber(static_cast<uint16_t>(f_.ValueRegister() + BcdBytes), BcdNumber{});
      Regs.R[0] = slot_;
      Regs.SetER(2, f_.ValueRegister());
      emu::SvcStoreAnswerValue();
      StoreWord(text_word_, text_start_);
      Regs.SetER(0, text_word_);
      Regs.SetER(2, f_.Record());
      ScanExpressionB();
      status = Regs.R[0];
    }
    // On failure both sides hold the status as a special value, which Recovery later reads back
    // through SpecialKind.
    if (status != 0) {
      WriteNumber(f_.Record(), SpecialValue(status));
      WriteNumber(static_cast<uint16_t>(f_.Record() + BcdBytes), SpecialValue(status));
    }
    return status;
  }

  // SolveResidualSign: L - R of the record into `into`; its sign code.
  uint8_t ResidualInto(uint16_t into) {
    CopyNumberAt(into, f_.Record());
    // The subtraction entry depends on whether any feature flag is set. BcdSignOf leaves the sign
    // code in R0.
    On(AnyFlag() ? BcdSub : BcdSubAlt, into, static_cast<uint16_t>(f_.Record() + BcdBytes));
    Regs.SetER(0, into);
    BcdSignOf();
    return Regs.R[0];
  }
  uint8_t ResidualSign() { return ResidualInto(f_.Lr()); }

  // EvalAt, then the residual: 0 (and the sign in sign_) or the failing status.
  uint8_t EvalResidualAt(uint16_t point) {
    const uint8_t status = EvalAt(point);
    if (status == 0) sign_ = ResidualSign();
    return status;
  }

  // SolveDerivative: d(L - R)/dx at x into Derivative. The kind of the result (0 a plain
  // number), or the status of both evaluations failing.
  uint8_t SolveDerivative() {
    // h is 10^base × |x|, or 10^base at x = 0, or 10^tiny when |x| is below 10^tiny. With a
    // derivative in the equation, h is 10^4 times larger. Example without one: x = 250 gives h =
    // 2.5E-9.
    const int base = WithDerivative() ? -7 : -11;
    const int tiny = WithDerivative() ? -93 : -89;
    if (IsZeroNumber(f_.X())) {
      WriteNumber(f_.Step(), PowerOfTen(base));
    } else {
      CopyNumberAt(f_.Step(), f_.X());
      MakeMagnitude(f_.Step());
      WriteNumber(f_.Temp(), PowerOfTen(tiny));
      if (On(BcdCompare, f_.Step(), f_.Temp()) == BcdLess) {
        WriteNumber(f_.Step(), PowerOfTen(tiny));
      } else {
        WriteNumber(f_.Temp(), PowerOfTen(base));
        On(BcdMul, f_.Step(), f_.Temp());
      }
    }
    // Both residuals come from fresh evaluations that overwrite the record. Lr, the residual at x,
    // stays untouched.
    CopyNumberAt(f_.Temp(), f_.X());
    On(BcdAddAlt, f_.Temp(), f_.Step());
    const uint8_t plus = EvalAt(f_.Temp());
    if (Broken(plus)) return plus;
    if (plus == 0) ResidualInto(f_.Temp2());
    CopyNumberAt(f_.Temp(), f_.X());
    On(BcdSubAlt, f_.Temp(), f_.Step());
    const uint8_t minus = EvalAt(f_.Temp());
    if (Broken(minus)) return minus;
    if (minus == 0) ResidualInto(f_.Scratch());
    // When both evaluations fail, the second one's status is returned.
    if (plus != 0 && minus != 0) return minus;
    const uint16_t d = f_.Derivative();
    // Uses the central quotient when both sides evaluate, otherwise a one-sided quotient against
    // Lr.
    if (plus == 0 && minus == 0) {
      CopyNumberAt(d, f_.Temp2());
      On((flags_ & SolveHasTrigAfterIntegral) != 0 ? BcdSub : BcdSubAlt, d, f_.Scratch());
      WriteNumber(f_.Temp(), WholeNumber(2));
      On(BcdMul, f_.Temp(), f_.Step());
      On(BcdDiv, d, f_.Temp());
    } else if (plus == 0) {
      CopyNumberAt(d, f_.Temp2());
      On(BcdSubAlt, d, f_.Lr());
      On(BcdDiv, d, f_.Step());
    } else {
      CopyNumberAt(d, f_.Lr());
      On(BcdSubAlt, d, f_.Scratch());
      On(BcdDiv, d, f_.Step());
    }
    return IsPlainNumber(d) ? 0 : (SpecialKind(d) == 0 ? BcdKindInvalid : SpecialKind(d));
  }

  // Example: Lr = 3E-2 with a previous residual of 5E+4 gives a gap of 6.
  int DecadeGap() { return std::abs(DecimalExponent(f_.Lr()) - DecimalExponent(f_.PreviousLr())); }

  bool OppositeSigns(uint16_t a, uint16_t b) {
    // Zero, or any sign code other than positive or negative, never counts as opposite.
    Regs.SetER(0, a);
    BcdSignOf();
    const uint8_t sa = Regs.R[0];
    Regs.SetER(0, b);
    BcdSignOf();
    const uint8_t sb = Regs.R[0];
    return (sa == BcdSignNegative && sb == BcdSignPositive) ||
           (sa == BcdSignPositive && sb == BcdSignNegative);
  }

  // BisectSignChange on [xp, x]: 0 (a root in x), 1 (AC), 10, or an evaluation's status.
  uint8_t Bisect() {
    // Keeps Lr as the residual at X and PreviousLr as the residual at Xp, of opposite signs, and
    // halves [Xp, X] each pass. From the sixth pass it stops with CantSolveError once the two
    // residuals are within three decades of each other. Newton treats CantSolveError as a move to
    // Recovery, not as the end.
    for (unsigned pass = 1; pass <= kBisections; ++pass) {
      if (BreakPolled()) return BreakError;
      if (On(BcdCompare, f_.Xp(), f_.X()) == BcdEqual) return CantSolveError;
      CopyNumberAt(f_.Root(), f_.X());
      On(BcdAddAlt, f_.Root(), f_.Xp());
      WriteNumber(f_.Temp(), WholeNumber(2));
      On(BcdDiv, f_.Root(), f_.Temp());
      if (const uint8_t status = EvalAt(f_.Root()); status != 0) return status;
      CopyNumberAt(f_.Temp2(), f_.Record());
      // This residual always uses BcdSub, whatever the flags.
      On(BcdSub, f_.Temp2(), static_cast<uint16_t>(f_.Record() + BcdBytes));
      if (IsZeroNumber(f_.Temp2())) {
        CopyNumberAt(f_.X(), f_.Root());
        CopyNumberAt(f_.Lr(), f_.Temp2());
        return 0;
      }
      if (OppositeSigns(f_.Temp2(), f_.PreviousLr())) {
        CopyNumberAt(f_.X(), f_.Root());
        CopyNumberAt(f_.Lr(), f_.Temp2());
      } else {
        CopyNumberAt(f_.Xp(), f_.Root());
        CopyNumberAt(f_.PreviousLr(), f_.Temp2());
      }
      if (pass >= 6 && DecadeGap() <= 3) return CantSolveError;
    }
    return CantSolveError;
  }

  // TryZeroRoot / TryZeroRootTiny: true when x is below the limit and x = 0 satisfies the
  // equation exactly. An evaluation ending on AC is reported through broken_.
  bool ZeroSatisfies(int limit_exponent) {
    // Only exact equality of L and R at x = 0 counts. Polished is zeroed for the caller.
    CopyNumberAt(f_.Temp(), f_.X());
    MakeMagnitude(f_.Temp());
    WriteNumber(f_.Temp2(), PowerOfTen(limit_exponent));
    if (On(BcdCompare, f_.Temp(), f_.Temp2()) != BcdLess) return false;
    WriteNumber(f_.Temp(), BcdNumber{});
    const uint8_t status = EvalAt(f_.Temp());
    if (status != 0) {
      broken_ = Broken(status);
      return false;
    }
    if (On(CompareOperandCopies, f_.Record(), static_cast<uint16_t>(f_.Record() + BcdBytes)) != BcdEqual)
      return false;
    WriteNumber(f_.Polished(), BcdNumber{});
    return true;
  }
  // The limit is 1E-3 with a derivative in the equation, else 1E-12.
  bool TryZeroRoot() { return ZeroSatisfies(WithDerivative() ? -3 : -12); }
  bool TryZeroRootTiny() { return ZeroSatisfies(-50); }

  // PolishRootByRounding: 0 (the rounded x in Polished satisfies the equation), 1, 2.
  uint8_t PolishByRounding() {
    // Rounds x to 4 and then 6 digits when the equation has a derivative, else to 6 and then 11,
    // and keeps the first rounding where L and R compare equal. 1 means no rounding worked or one
    // was not a plain number; 2 means an evaluation failed.
    const uint8_t digits[2] = {static_cast<uint8_t>(WithDerivative() ? 4 : 6),
                               static_cast<uint8_t>(WithDerivative() ? 6 : 11)};
    for (const uint8_t d : digits) {
      CopyNumberAt(f_.Polished(), f_.X());
      Regs.R[2] = d;
      Regs.SetER(0, f_.Polished());
      BcdRoundDigits();
      if (!IsPlainNumber(f_.Polished())) return 1;
      if (const uint8_t status = EvalAt(f_.Polished()); status != 0) {
        broken_ = Broken(status);
        return 2;
      }
      if (On(AnyFlag() ? CompareOperandCopiesB : CompareOperandCopies, f_.Record(),
             static_cast<uint16_t>(f_.Record() + BcdBytes)) == BcdEqual)
        return 0;
    }
    return 1;
  }

  Next Start(uint16_t point) {
    v_ = 0;
    first_pass_ = true;
    // Without feature flags, Xp is cleared at every start; v_ counts recoveries per start.
    if (!AnyFlag()) WriteNumber(f_.Xp(), BcdNumber{});
    CopyNumberAt(f_.X(), point);
    const uint8_t status = EvalResidualAt(f_.X());
    // Syntax, stack and break failures end the solve at once. Any other failure clears Xp, so
    // Recovery halves from x towards 0.
    if (status == SyntaxError || status == StackError || Broken(status)) return FailWith(status);
    if (status != 0) {
      WriteNumber(f_.Xp(), BcdNumber{});
      first_pass_ = false;
      return Next::Recovery;
    }
    return sign_ == BcdSignZero ? Next::RootFound : Next::Newton;
  }

  Next Newton() {
    // With feature flags, a residual that changed sign while jumping five or more decades sends
    // the solve to bisection on [Xp, X], and n_ restarts at 0. A root found there ends the search,
    // and a failed bisection goes to Recovery. Other failures fall through to the Newton step.
    if (AnyFlag() && !IsZeroNumber(f_.PreviousLr()) && IsPlainNumber(f_.PreviousLr()) && DecadeGap() >= 5 &&
        OppositeSigns(f_.Lr(), f_.PreviousLr())) {
      n_ = 0;
      const uint8_t status = Bisect();
      if (status == 0) return Next::RootFound;
      if (status == CantSolveError) return Next::Recovery;
      if (Broken(status)) return FailWith(status);
    }
    // With feature flags, Xp is also cleared on the first Newton step of each start.
    if (AnyFlag() && first_pass_) {
      WriteNumber(f_.Xp(), BcdNumber{});
      first_pass_ = false;
    }
    CopyNumberAt(f_.PreviousLr(), f_.Lr());
    CopyNumberAt(f_.X0(), f_.X());
    // Scale is x, or 1E-15 when x is 0; it is the base of the relative convergence test below.
    if (IsZeroNumber(f_.X())) {
      WriteNumber(f_.Scale(), PowerOfTen(-15));
    } else {
      CopyNumberAt(f_.Scale(), f_.X());
    }
    const uint8_t kind = SolveDerivative();
    if (Broken(kind)) return FailWith(kind);
    // A derivative that is not a plain number, or is zero, gives no Newton step, so the solve goes
    // to Recovery.
    if (kind != 0 || IsZeroNumber(f_.Derivative())) return Next::Recovery;
    // Xp keeps the old x, and X becomes x - (L - R)/D.
    CopyNumberAt(f_.Xp(), f_.X());
    CopyNumberAt(f_.Temp(), f_.Lr());
    On(BcdDiv, f_.Temp(), f_.Derivative());
    On(BcdSubAlt, f_.X(), f_.Temp());

    // A new x below 1E-21 in size triggers the single test of x = 0 for this solve.
    if (!IsZeroNumber(f_.X()) && DecimalExponent(f_.X()) < -21 && SolveZeroTried == 0) {
      SolveZeroTried = 1;
      WriteNumber(f_.Temp(), BcdNumber{});
      const uint8_t status = EvalResidualAt(f_.Temp());
      if (Broken(status)) return FailWith(status);
      if (status != 0) return Next::Recovery;
      if (sign_ == BcdSignZero) {
        WriteNumber(f_.X(), BcdNumber{});
        return Next::RootFound;
      }
    }
    const uint8_t status = EvalResidualAt(f_.X());
    if (Broken(status)) return FailWith(status);
    if (status != 0) return Next::Recovery;
    if (sign_ == BcdSignZero) return Next::RootFound;

    // The iteration has converged when |x - x0| / |Scale| is below 1E-10 with a derivative, 1E-17
    // with an integral, or 1E-21 otherwise. Example: x0 = 2 and x = 2 + 3E-22 give 1.5E-22, which
    // is a root for a plain equation.
    CopyNumberAt(f_.Temp(), f_.X());
    On(BcdSubAlt, f_.Temp(), f_.X0());
    MakeMagnitude(f_.Temp());
    CopyNumberAt(f_.Temp2(), f_.Scale());
    MakeMagnitude(f_.Temp2());
    On(BcdDiv, f_.Temp(), f_.Temp2());
    WriteNumber(f_.Temp2(), PowerOfTen(WithDerivative() ? -10 : WithIntegral() ? -17 : -21));
    if (On(CompareOperandCopies, f_.Temp(), f_.Temp2()) == BcdLess) return Next::RootFound;

    // A residual that did not shrink strictly goes to Damping. After 40 steps, a start with no
    // recoveries goes to the end test; otherwise it restarts.
    if (!Decreased()) return Next::Damping;
    if (BreakPolled()) return FailWith(BreakError);
    if (++n_ < kNewtonSteps) return Next::Newton;
    return v_ == 0 ? Next::EndTest : Next::Restart;
  }

  // |previous L - R| - |L - R| positive.
  bool Decreased() {
    CopyNumberAt(f_.Temp(), f_.PreviousLr());
    MakeMagnitude(f_.Temp());
    CopyNumberAt(f_.Temp2(), f_.Lr());
    MakeMagnitude(f_.Temp2());
    On(BcdSubAlt, f_.Temp(), f_.Temp2());
    Regs.SetER(0, f_.Temp());
    BcdSignOf();
    return Regs.R[0] == BcdSignPositive;
  }

  Next Damping() {
    // The derivative at x0 is kept so it can be compared with a fresh one at the new x. A sign
    // change between them means a restart.
    CopyNumberAt(f_.DerivativeBefore(), f_.Derivative());
    const uint8_t kind = SolveDerivative();
    if (Broken(kind)) return FailWith(kind);
    if (kind != 0) return Next::Recovery;
    if (OppositeSigns(f_.DerivativeBefore(), f_.Derivative())) return Next::Restart;
    if (w_ >= kDampedStepsInAll) return Next::EndTest;
    u_ = 0;
    // Two thirds of the way back towards the previous iterate.
    BcdNumber two_thirds{};
    two_thirds[0] = 0x06;
    for (unsigned i = 1; i < 12; ++i) two_thirds[i] = 0x66;
    two_thirds[BcdExponentLow] = 0x99;
    // Moves x back towards Xp, the step's x0, until |L - R| is below the previous residual or
    // cannot be compared. Example: Xp = 1 and x = 4 give 2, then 1.333.
    for (;;) {
      if (BreakPolled()) return FailWith(BreakError);
      if (++u_ == kDampingSteps) return Next::Restart;
      CopyNumberAt(f_.Temp(), f_.Xp());
      On(BcdSubAlt, f_.Temp(), f_.X());
      WriteNumber(f_.Temp2(), two_thirds);
      On(BcdMul, f_.Temp(), f_.Temp2());
      On(BcdAddAlt, f_.X(), f_.Temp());
      const uint8_t status = EvalAt(f_.X());
      if (Broken(status)) return FailWith(status);
      if (status != 0) return Next::Recovery;
      ResidualSign();
      CopyNumberAt(f_.Temp(), f_.Lr());
      MakeMagnitude(f_.Temp());
      CopyNumberAt(f_.Temp2(), f_.PreviousLr());
      MakeMagnitude(f_.Temp2());
      const uint8_t relation = On(BcdCompare, f_.Temp(), f_.Temp2());
      if (relation == BcdLess || relation == BcdNotComparable) break;
    }
    ++w_;
    // The record is saved around the tiny-x test, whose evaluation would overwrite it.
    CopyPair(f_.SavedRecord(), f_.Record());
    if (TryZeroRootTiny()) {
      WriteNumber(f_.X(), BcdNumber{});
      return FinishWith(0);
    }
    if (broken_) return FailWith(BreakError);
    CopyPair(f_.Record(), f_.SavedRecord());
    return IsZeroNumber(f_.Lr()) ? Next::RootFound : Next::Newton;
  }

  Next Recovery() {
    if (v_ >= kRecoveries) return Next::Restart;
    u_ = 0;
    // When both x and Xp are 0 there is nothing to halve, so the solve restarts.
    if (IsZeroNumber(f_.X()) && IsZeroNumber(f_.Xp())) return Next::Restart;
    for (;;) {
      if (BreakPolled()) return FailWith(BreakError);
      // The record's special value carries the failing status. Invalid or time-out values are
      // retried by halving; any other kind ends the solve.
      const uint8_t kind = SpecialKind(f_.Record());
      if (kind != 0 && kind != BcdKindInvalid && kind != TimeOutError) return FailWith(kind);
      if (++u_ == kHalvings) return Next::Restart;
      // The midpoint, as the smaller end plus half the distance.
      const bool x_smaller = On(BcdCompare, f_.X(), f_.Xp()) == BcdLess;
      // Example: Xp = 0 and x = 8 try 4, then 2, then 1, until one evaluates. Xp stays fixed
      // throughout.
      CopyNumberAt(f_.Temp(), f_.X());
      On(BcdSubAlt, f_.Temp(), f_.Xp());
      MakeMagnitude(f_.Temp());
      WriteNumber(f_.Temp2(), WholeNumber(2));
      On(BcdDiv, f_.Temp(), f_.Temp2());
      CopyNumberAt(f_.Root(), x_smaller ? f_.X() : f_.Xp());
      On(BcdAddAlt, f_.Root(), f_.Temp());
      CopyNumberAt(f_.X(), f_.Root());
      if (EvalAt(f_.X()) == 0) break;
    }
    ++v_;
    // A zero residual finishes at once, without polishing.
    if (ResidualSign() == BcdSignZero) return FinishWith(0);
    CopyPair(f_.SavedRecord(), f_.Record());
    // x rounded to 4 digits is tried for an exact root, and the record is saved and restored
    // around the test.
    CopyNumberAt(f_.Polished(), f_.X());
    Regs.R[2] = 4;
    Regs.SetER(0, f_.Polished());
    BcdRoundDigits();
    const uint8_t status = EvalAt(f_.Polished());
    if (Broken(status)) return FailWith(status);
    if (status == 0) {
      CopyNumberAt(f_.Temp(), f_.Record());
      On(BcdSubAlt, f_.Temp(), static_cast<uint16_t>(f_.Record() + BcdBytes));
      if (IsZeroNumber(f_.Temp())) {
        CopyNumberAt(f_.X(), f_.Polished());
        CopyNumberAt(f_.Lr(), f_.Temp());
        return Next::RootFound;
      }
    }
    CopyPair(f_.Record(), f_.SavedRecord());
    return Next::Newton;
  }

  Next Restart() {
    for (;;) {
      // r_ picks the start point: 0 for r = 1, else a 1 (with its one_and_a_half variant for
      // flagless equations below r = 4) carrying the exponent from SolveStartTable. With a
      // derivative the sequence is 1, 2, 3, 8, 9. With an integral it is 1, then 4 to 9. Otherwise
      // 1 to 7 are tried and 8 fails.
      if (++r_ >= kRestarts) return FailWith(CantSolveError);
      unsigned r = r_;
      BcdNumber point{};
      if (r != 1) {
        if (WithDerivative()) {
          if (r == 4) r_ = r = 8;
          if (r >= 5 && r <= 7) r_ = r = 8;
        } else if (WithIntegral()) {
          if (r == 2) r_ = r = 4;
        } else if (r == 8) {
          return FailWith(CantSolveError);
        }
        const bool one_and_a_half = !AnyFlag() && r < 4;
        point = PowerOfTen(0);
        if (one_and_a_half) point[1] = 0x50;
        point[BcdExponentLow] = SolveStartTable[2 * (r - 2)];
        point[BcdExponentHigh] = SolveStartTable[2 * (r - 2) + 1];
      }
      WriteNumber(f_.StartPoint(), point);
      // A start equal to the variable's original value is skipped, because the solve began there.
      if (On(CompareOperandCopiesB, f_.StartPoint(), f_.Saved()) == BcdEqual) continue;
      n_ = 0;
      u_ = 0;
      return Start(f_.StartPoint());
    }
  }

  Next RootFound() {
    // If x is near 0 and 0 satisfies the equation exactly, the result becomes 0. Otherwise x is
    // replaced by its first exact rounding, if any. Only a failed evaluation while polishing turns
    // a found root into CantSolveError.
    if (TryZeroRoot()) {
      WriteNumber(f_.X(), BcdNumber{});
      return FinishWith(0);
    }
    if (broken_) return FailWith(BreakError);
    const uint8_t polish = PolishByRounding();
    if (broken_) return FailWith(BreakError);
    if (polish == 2) return FailWith(CantSolveError);
    if (polish == 0) CopyNumberAt(f_.X(), f_.Polished());
    return FinishWith(0);
  }

  Next EndTest() {
    // Works like RootFound, but with no exact rounding it fails when x is still the variable's
    // original value. Otherwise it finishes with kStatusLastIterate.
    if (TryZeroRoot()) {
      WriteNumber(f_.X(), BcdNumber{});
      return FinishWith(0);
    }
    if (broken_) return FailWith(BreakError);
    const uint8_t polish = PolishByRounding();
    if (broken_) return FailWith(BreakError);
    if (polish == 2) return FailWith(CantSolveError);
    if (polish == 0) {
      CopyNumberAt(f_.X(), f_.Polished());
      return FinishWith(0);
    }
    if (On(CompareOperandCopiesB, f_.X(), f_.Saved()) == BcdEqual) return FailWith(CantSolveError);
    return FinishWith(kStatusLastIterate);
  }

  uint8_t Finish() {
    // x is evaluated once more so the record and the variable hold its values. The residual uses
    // BcdSub for a root and BcdSubAlt for any other status. The result pair is x and that
    // residual.
    const uint8_t status = EvalAt(f_.X());
    if (status != 0) {
      status_ = Broken(status) ? BreakError : CantSolveError;
      return Fail();
    }
    CopyNumberAt(f_.Residual(), f_.Record());
    On(status_ == 0 ? BcdSub : BcdSubAlt, f_.Residual(), static_cast<uint16_t>(f_.Record() + BcdBytes));
    CopyNumberAt(f_.ValueRegister(), f_.X());
    WriteNumber(static_cast<uint16_t>(f_.ValueRegister() + BcdBytes), BcdNumber{});
    Regs.R[0] = slot_;
    Regs.SetER(2, f_.ValueRegister());
    emu::SvcStoreAnswerValue();
    CopyNumberAt(result_, f_.X());
    CopyNumberAt(static_cast<uint16_t>(result_ + BcdBytes), f_.Residual());
    return status_;
  }

  // SolveFail.
  uint8_t Fail() {
    // On CantSolveError or BreakError, the scan position word is stepped back by one. The result
    // is the status's special value with a zero second half, and the variable gets back its whole
    // saved value.
    if (status_ == CantSolveError || status_ == BreakError)
      StoreWord(text_word_, static_cast<uint16_t>(LoadWord(text_word_) - 1));
    WriteNumber(result_, SpecialValue(status_));
    WriteNumber(static_cast<uint16_t>(result_ + BcdBytes), BcdNumber{});
    Regs.R[0] = slot_;
    Regs.SetER(2, f_.Saved());
    emu::SvcStoreAnswerValue();
    return status_;
  }

  void CopyPair(uint16_t to, uint16_t from) {
    // Copies two consecutive numbers, such as the record's L and R.
    CopyNumberAt(to, from);
    CopyNumberAt(static_cast<uint16_t>(to + BcdBytes), static_cast<uint16_t>(from + BcdBytes));
  }

  SolveFrame f_;
  uint16_t text_word_;
  uint16_t text_start_;
  uint16_t result_;
  uint8_t slot_;
  uint8_t flags_ = 0;
  uint8_t status_ = 0;
  // The residual's sign code from the last EvalResidualAt.
  uint8_t sign_ = 0;
  bool first_pass_ = true;
  // Read right after a zero or polishing test to tell an AC ending from a plain failure.
  bool broken_ = false;
  // n_ counts Newton steps in a start and v_ recoveries in a start. u_ counts the inner loops of
  // Damping and Recovery, w_ damped steps over the whole solve, and r_ restarts.
  unsigned n_ = 0, v_ = 0, u_ = 0, w_ = 0, r_ = 0;
};

}  // namespace

uint8_t SolveFeatureFlags(uint16_t text) {
  // Scans from text with a fresh integral marker, following f(x) and g(x) references.
  uint8_t flags = 0;
  bool integral_seen = false;
  ScanFeatures(text, 0, flags, integral_seen);
  return flags;
}

void SolveEquation() {
  ReturnSlot link;
  SavedRegisters kept(4, 12);
  // ER0 holds the address of the text word and ER2 the address of the result pair. The status goes
  // back in R0: SyntaxError for a variable code out of range, MemoryError when the frame does not
  // fit, otherwise the solver's status.
  const uint16_t text_word = Regs.ER(0);
  const uint16_t result = Regs.ER(2);
  const uint8_t variable = emu::SOLVE_VAL_NO[0];
  // The variable code comes from RAM: anything but A-F, x, y, z names no slot.
  if (variable < TokenVariableA || variable > TokenVariableZ) {
    Regs.R[0] = SyntaxError;
    return;
  }
  CalculusFrame room(SolveFrame::Bytes);
  if (!room.Fits()) {
    Regs.R[0] = MemoryError;
    return;
  }
  Solver solver(SolveFrame(room.At(0)), text_word, result, static_cast<uint8_t>(variable + 0xC0));
  const uint8_t status = solver.Run();
  Regs.R[0] = status;
}

}  // namespace fw
