/*
 * Runs one equation calculation. By MODE_sub, ExecuteCalculation either solves a linear system of
 * one to four unknowns with the matrix routines or finds the roots of a polynomial of degree 2 to
 * 4; HandOver then moves the answers to slot 3 and the history. The polynomial path makes the
 * coefficients monic in STACK1 and hands them to RootFinder, a state machine whose opening solver
 * may leave a stage in state_ for Dispatch to run. Quartics are shifted to depressed form in
 * STACK3, then factored into two quadratics through a resolvent cubic root or solved with the
 * polynomial kernels.
 */
#include "firmware/eval/matrix/equation_executive.h"

#include <cstdint>
#include <cstring>

#include "firmware/apps/matrix_kernels.h"
#include "firmware/apps/matvcteqn_work.h"
#include "firmware/eval/matrix/matrix_copies.h"
#include "firmware/eval/matrix/matrix_frame.h"
#include "firmware/eval/matrix/matrix_handlers.h"
#include "firmware/eval/matrix/matrix_products.h"
#include "firmware/eval/matrix/matrix_unary.h"
#include "firmware/eval/values/exact_trig.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_pair_operators.h"
#include "firmware/number/bcd_recheck.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_trig_entries.h"
#include "firmware/statcalc/equation_kernels.h"
#include "firmware/statcalc/ram_number_arithmetic.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/history.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/display/busy_indicator.h"
#include "firmware/system/errors.h"
#include "firmware/system/modes.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"
#include "runtime/services.h"

namespace fw {

namespace {

using namespace ram_numbers;

using emu::Regs;
// Results of SignOf.
constexpr uint8_t kZero = 1;
constexpr uint8_t kNegative = 2;
constexpr uint8_t kNoRealRoot = 4;  // Siml_AnsType
// The angle-unit code passed in R2 to select radians.
constexpr uint8_t kRadians = 5;
constexpr uint16_t kInputGrid = MatrixElementArea;
// Input grid rows and root records in RootRows share this row length.
constexpr unsigned kRowBytes = 56;
constexpr unsigned kFrameBytes = 42;
constexpr uint8_t kSolutionSlot = 3;

// The k-th number of STACK1, where the polynomial being solved lives: W0 is the leading
// coefficient, W1 the next, and higher indices serve as scratch.
uint16_t W(unsigned k) {
  return static_cast<uint16_t>(Stack1 + BcdBytes * k);
}
// The k-th number of STACK3, which holds the quartic's coefficients and its depressed-form terms.
uint16_t Q(unsigned k) {
  return static_cast<uint16_t>(Stack3 + BcdBytes * k);
}
// Each root record is one row: real part, imaginary part, then a flag byte and the byte after it.
uint16_t Re(unsigned row) {
  return static_cast<uint16_t>(RootRows + kRowBytes * row);
}
uint16_t Im(unsigned row) {
  return static_cast<uint16_t>(Re(row) + BcdBytes);
}
uint16_t Flag(unsigned row) {
  return static_cast<uint16_t>(Re(row) + 2 * BcdBytes);
}

// The whole register file is saved and restored around the call, so only the status in R0 comes
// back; a routine that answers an address in ER0 cannot be called this way.
uint8_t Run(void (*routine)(), uint16_t first, uint16_t second = 0) {
  const emu::RegisterFile kept = Regs;
  Regs.SetER(0, first);
  Regs.SetER(2, second);
  routine();
  const uint8_t status = Regs.R[0];
  Regs = kept;
  return status;
}

// A routine that takes an angle unit in R2.
uint8_t RunInUnit(void (*routine)(), uint16_t operand, uint8_t unit) {
  const emu::RegisterFile kept = Regs;
  Regs.SetER(0, operand);
  Regs.R[2] = unit;
  routine();
  const uint8_t status = Regs.R[0];
  Regs = kept;
  return status;
}

uint8_t Adjust(uint16_t at) {
  return emu::CallBcdAdjustKeepFlag(At(at));
}
bool IsZero(uint16_t at) {
  return SignOf(at) == kZero;
}
bool IsNegative(uint16_t at) {
  return SignOf(at) == kNegative;
}
uint8_t Root(uint16_t at) {
  return Run(BcdRootSign, at);
}
uint8_t CubeRoot(uint16_t at) {
  return Run(BcdCubeRoot, at);
}
void Clear(uint16_t at, unsigned bytes) {
  std::memset(At(at), 0, bytes);
}
bool BreakPolled() {
  return BreakPressed();
}

// The numbers of the root finder that have no home in the work areas.
struct Cells {
  uint16_t a, b, c, d, k;
};

// True when non-real roots are kept as complex pairs: always in state 6, and otherwise outside
// inequality mode when complex results are set up.
bool ComplexKept(uint8_t state) {
  return state == 6 || (MODE_Main != ModeInequality && IsSetupEqnComplexResult == 1);
}

// count_ starts at the degree and ends as the number of roots in RootRows. state_ 0 means
// finished, 1 or 2 a zero root still to add, 3 a resolvent root to take, and 4, 5 or 6 a stage of
// the quartic that FinishFactor completes.
class RootFinder {
 public:
  RootFinder(uint8_t degree, const Cells& cells) : count_(degree), cells_(cells) {}

  // The roots of the monic polynomial in STACK1, into STACK2; the executive's status.
  uint8_t Solve(uint8_t degree) {
    // The opening solver runs first. Each Dispatch then completes the stage state_ names and may
    // start another, until state_ returns to 0 or a status is nonzero.
    uint8_t status = degree == 4 ? Quartic() : degree == 3 ? Cubic() : Quadratic();
    while (status == 0 && state_ != 0) status = Dispatch();
    return status;
  }

  uint8_t Count() const { return count_; }

 private:
  // ---- the quadratic x^2 + W1 x + W2 (leading W0) --------------------------------------
  uint8_t Quadratic() {
    // With a zero constant term the roots are 0 and -W1 / W0, found without the discriminant.
    if (IsZero(W(2))) return QuadraticWithoutConstant();
    const uint16_t k = cells_.k;
    // W4 := W1^2 - 4 W0 W2, the discriminant; W6 := 2 W0.
    Copy(W(4), W(1));
    Mul(W(4), W(1));
    Small(k, 4);
    Mul(k, W(0));
    Mul(k, W(2));
    if (const uint8_t s = Sub(W(4), k); s != 0) return s;
    Small(W(5), 2);
    Copy(W(6), W(0));
    Mul(W(6), W(5));
    if (BreakPolled()) return BreakError;
    const uint8_t sign = SignOf(W(4));
    // Positive discriminant: to avoid cancellation, s = |W1| + sqrt D is formed and the roots are
    // s / 2W0 and 2W2 / s, both negated when W1 is not negative. For x^2 - 3x + 2: D = 1, s = 4,
    // and the roots are 4/2 = 2 and 4/4 = 1.
    if (sign != kZero && sign != kNegative) {
      Root(W(4));
      const bool b_negative = IsNegative(W(1));
      Run(BcdAbs, W(1));
      Add(W(4), W(1));
      Copy(W(5), W(2));
      Small(k, 2);
      Mul(W(5), k);
      if (const uint8_t s = Div(W(5), W(4)); s != 0) return s;
      if (const uint8_t s = Div(W(4), W(6)); s != 0) return s;
      if (b_negative) {
        Copy(Re(0), W(4));
        Copy(Re(1), W(5));
      } else {
        Copy(Re(0), W(5));
        Negate(Re(0));
        Copy(Re(1), W(4));
        Negate(Re(1));
      }
      return 0;
    }
    Copy(Re(0), W(1));
    Negate(Re(0));
    if (const uint8_t s = Div(Re(0), W(6)); s != 0) return s;
    // Zero discriminant: one double root, -W1 / 2W0, counted once.
    if (sign == kZero) {
      --count_;
      return 0;
    }
    // Negative discriminant with complex results kept: the pair -W1/2W0 ± i sqrt(-D)/2W0.
    if (ComplexKept(state_)) {
      Copy(Re(1), Re(0));
      Negate(W(4));
      Root(W(4));
      if (const uint8_t s = Div(W(4), W(6)); s != 0) return s;
      Copy(Im(0), W(4));
      Copy(Im(1), W(4));
      Negate(Im(1));
      return 0;
    }
    // Otherwise the pair is dropped. Two are taken from the count, state 1 becomes 2 so
    // AddRootZero flags row 0 differently, kNoRealRoot is recorded when nothing is left, and all
    // root rows are cleared.
    if (state_ == 1) state_ = 2;
    count_ = count_ >= 2 ? static_cast<uint8_t>(count_ - 2) : 0;
    if (count_ == 0) Siml_AnsType = kNoRealRoot;
    Clear(RootRows, MatrixBlockBytes);
    return 0;
  }

  // For W2 = 0 the root -W1 / W0 goes to row 0 with a count of 2, or with a count of 1 when W1 is
  // also zero; the count is set outright, not reduced.
  uint8_t QuadraticWithoutConstant() {
    Copy(Re(0), W(1));
    if (IsZero(W(1))) {
      count_ = 1;
      return 0;
    }
    count_ = 2;
    Negate(Re(0));
    return Div(Re(0), W(0));
  }

  // ---- the cubic x^3 + W1 x^2 + W2 x + W3 ------------------------------------------------
  uint8_t Cubic() {
    // A zero constant term factors out x, leaving a quadratic in W0 to W2, or the constant-free
    // case when W2 is zero too.
    if (IsZero(W(3))) {
      if (IsZero(W(2))) return QuadraticWithoutConstant();
      return Quadratic();
    }
    const uint16_t k = cells_.k, t = cells_.a;
    // W4 := 3 W0 c - b^2
    Small(W(4), 3);
    Mul(W(4), W(0));
    Mul(W(4), W(2));
    Copy(t, W(1));
    Mul(t, W(1));
    if (const uint8_t s = Sub(W(4), t); s != 0) return s;
    // W5 := 27 W0^2 d - 9 W0 b c + 2 b^3, W6 := 27 W0^2 d
    Small(W(6), 27);
    Mul(W(6), W(0));
    Mul(W(6), W(0));
    Mul(W(6), W(3));
    Copy(W(5), W(6));
    Small(t, 9);
    Mul(t, W(0));
    Mul(t, W(1));
    Mul(t, W(2));
    Sub(W(5), t);
    Copy(t, W(1));
    Mul(t, W(1));
    Mul(t, W(1));
    Small(k, 2);
    Mul(t, k);
    if (const uint8_t s = Add(W(5), t); s != 0) return s;
    // W4 = W5 = 0 means a triple root at -W1 / 3; W0 is 1 here, so only 3 divides.
    if (IsZero(W(4)) && IsZero(W(5))) {
      Copy(Re(0), W(1));
      Negate(Re(0));
      Small(k, 3);
      Div(Re(0), k);
      count_ = 1;
      return 0;
    }
    // When PolyRootPairFromCoefficients answers 1, the records are taken to hold two roots.
    if (PolyRootPairFromCoefficients(std::span<uint8_t>(At(RootRows), 4 * kRowBytes)) == 1) {
      count_ = 2;
      return 0;
    }
    // W6 := 27 d^2 - 18 b c d W0 + 4 b^3 d + 4 W0 c^3 - b^2 c^2
    const uint16_t u = cells_.b;
    Small(W(6), 27);
    Mul(W(6), W(3));
    Mul(W(6), W(3));
    Small(t, 18);
    Mul(t, W(1));
    Mul(t, W(2));
    Mul(t, W(3));
    Mul(t, W(0));
    Sub(W(6), t);
    Small(t, 4);
    Mul(t, W(1));
    Mul(t, W(1));
    Mul(t, W(1));
    Mul(t, W(3));
    Add(W(6), t);
    Small(t, 4);
    Mul(t, W(0));
    Mul(t, W(2));
    Mul(t, W(2));
    Mul(t, W(2));
    Add(W(6), t);
    Copy(u, W(1));
    Mul(u, W(1));
    Mul(u, W(2));
    Mul(u, W(2));
    if (const uint8_t s = Sub(W(6), u); s != 0) return s;
    return CubicTail();
  }

  // From W4 = P3, W5 = Q and W6 = -discriminant (the resolvent comes in here too).
  uint8_t CubicTail() {
    const uint16_t k = cells_.k, t = cells_.a, c1 = cells_.b, c2 = cells_.c, v = cells_.d;
    // W3 := 3 W0 is the divisor of every root below. The root rows are cleared first so that
    // unused parts read as zero.
    Small(W(3), 3);
    Mul(W(3), W(0));
    Clear(RootRows, MatrixBlockBytes);
    if (BreakPolled()) return BreakError;
    // Zero discriminant: a double root and a simple one, or a single root when W5 is zero. For
    // (x-1)^2 (x-2), W1 = -4 and W5 = -2: row 0 = -(-4 + cbrt(-8)) / 3 = 2 and row 1 = (cbrt(-1) +
    // 4) / 3 = 1.
    if (IsZero(W(6))) {
      Small(k, 4);
      Copy(t, W(5));
      Mul(t, k);
      CubeRoot(t);
      Copy(Re(0), W(1));
      Add(Re(0), t);
      Negate(Re(0));
      if (const uint8_t s = Div(Re(0), W(3)); s != 0) return s;
      Copy(Re(1), W(5));
      Small(k, 2);
      Div(Re(1), k);
      CubeRoot(Re(1));
      Sub(Re(1), W(1));
      if (const uint8_t s = Div(Re(1), W(3)); s != 0) return s;
      count_ = IsZero(W(5)) ? 1 : 2;
      return 0;
    }
    // W6 is scaled by 27; a negative result takes the three-real-root path.
    Small(W(7), 27);
    Mul(W(6), W(7));
    if (IsNegative(W(6))) {
      // Three real roots: the trigonometric form.
      Negate(W(6));
      Root(W(6));
      Mul(W(6), W(0));
      Div(W(6), W(5));
      const bool minus = IsNegative(W(5));
      const uint16_t theta = c1;
      Copy(theta, W(6));
      // theta is the arctangent, in radians, of sqrt(-W6) W0 / W5. If the arctangent fails, theta
      // becomes pi/2 with W5's sign.
      if (RunInUnit(BcdAtan, theta, kRadians) != 0) {
        Run(BcdLoadPi, theta);
        Small(k, 2);
        Div(theta, k);
        Run(BcdRecheck, theta, theta);
        if (minus) Negate(theta);
      }
      Small(W(3), 3);
      Mul(W(3), W(0));
      Negate(W(3));
      // g := s sqrt(b^2 - 3 W0 c)
      Copy(W(4), W(1));
      Mul(W(4), W(1));
      Small(t, 3);
      Mul(t, W(0));
      Mul(t, W(2));
      Sub(W(4), t);
      Root(W(4));
      if (minus) Negate(W(4));
      // cos and sin of theta / 3
      Small(k, 3);
      Div(theta, k);
      Copy(c2, theta);
      RunInUnit(EvalCos, c2, kRadians);
      Copy(v, theta);
      RunInUnit(EvalSin, v, kRadians);
      Small(t, 3);
      Run(BcdRootSign, t);
      Mul(v, t);  // sqrt 3 sin
      // row 0 := (2 g cos + b) / W3
      Copy(Re(0), c2);
      Small(k, 2);
      Mul(Re(0), k);
      Mul(Re(0), W(4));
      Add(Re(0), W(1));
      if (const uint8_t s = Div(Re(0), W(3)); s != 0) return s;
      // rows 1 and 2 := (g (-cos -+ sqrt 3 sin) + b) / W3
      Copy(Re(1), c2);
      Negate(Re(1));
      Copy(Re(2), Re(1));
      Sub(Re(1), v);
      Add(Re(2), v);
      // For x^3 - 7x + 6: W5 = 162, g = sqrt 21 ≈ 4.583 and theta / 3 ≈ 0.190, so rows 0 to 2 come
      // out ≈ -3, 2 and 1.
      for (unsigned row = 1; row <= 2; ++row) {
        Mul(Re(row), W(4));
        Add(Re(row), W(1));
        if (const uint8_t s = Div(Re(row), W(3)); s != 0) return s;
      }
      count_ = 3;
      return 0;
    }
    // One real root: Cardano.
    const uint16_t u = W(4);
    Copy(u, W(6));
    Root(u);
    Mul(u, W(0));
    Small(k, 2);
    Copy(c1, u);
    Sub(c1, W(5));
    Div(c1, k);
    CubeRoot(c1);
    Copy(c2, u);
    Add(c2, W(5));
    Div(c2, k);
    CubeRoot(c2);
    Copy(Re(0), c1);
    Sub(Re(0), c2);
    Sub(Re(0), W(1));
    if (const uint8_t s = Div(Re(0), W(3)); s != 0) return s;
    // Without complex results only the real root is kept, and state 1 becomes 2 as in Quadratic.
    if (!ComplexKept(state_)) {
      if (state_ == 1) state_ = 2;
      count_ = 1;
      return 0;
    }
    // Real parts -((C1 - C2)/2 + b) / W3, imaginary parts +-sqrt 3 (C1 + C2) / (2 W3).
    Copy(Re(1), c1);
    Sub(Re(1), c2);
    Div(Re(1), k);
    Add(Re(1), W(1));
    Negate(Re(1));
    if (const uint8_t s = Div(Re(1), W(3)); s != 0) return s;
    Copy(Re(2), Re(1));
    Small(t, 3);
    Run(BcdRootSign, t);
    Copy(Im(1), c1);
    Add(Im(1), c2);
    Mul(Im(1), t);
    Copy(v, W(3));
    Mul(v, k);
    if (const uint8_t s = Div(Im(1), v); s != 0) return s;
    Copy(Im(2), Im(1));
    Negate(Im(2));
    count_ = 3;
    return 0;
  }

  // ---- the quartic x^4 + b x^3 + c x^2 + d x + e ------------------------------------------
  uint8_t Quartic() {
    // A zero constant term factors out x: the cubic is solved with count 3 and state 1, so
    // AddRootZero later adds the zero root.
    if (IsZero(W(4))) {
      state_ = 1;
      count_ = 3;
      return Cubic();
    }
    const uint16_t k = cells_.k, t = cells_.a;
    // The coefficients are copied to STACK3 because W is reused for every later quadratic and
    // cubic. The substitution x = y - b/4 gives y^4 + p y^2 + q y + r, with Q5 = -p, Q6 = q and Q7
    // = -r.
    Clear(Stack3, MatrixBlockBytes);
    std::memcpy(At(Stack3), At(Stack1), 5 * BcdBytes);
    const uint16_t b = Q(1), c = Q(2), d = Q(3), e = Q(4);
    // Q5 := 3b^2/8 - c
    Copy(Q(5), b);
    Mul(Q(5), b);
    Small(k, 3);
    Mul(Q(5), k);
    Small(k, 8);
    Div(Q(5), k);
    if (const uint8_t s = Sub(Q(5), c); s != 0) return s;
    // Q6 := b^3/8 - bc/2 + d
    Copy(Q(6), b);
    Mul(Q(6), b);
    Mul(Q(6), b);
    Div(Q(6), k);
    Copy(t, b);
    Mul(t, c);
    Small(k, 2);
    Div(t, k);
    Sub(Q(6), t);
    if (const uint8_t s = Add(Q(6), d); s != 0) return s;
    // The sign of q is kept for Factorise and for PolyStoreReducedRoots.
    q_positive_ = !IsZero(Q(6)) && !IsNegative(Q(6));
    // Q7 := 3b^4/256 - b^2 c/16 + b d/4 - e
    Copy(Q(7), b);
    Mul(Q(7), b);
    Copy(t, Q(7));  // b^2
    Mul(Q(7), t);
    Small(k, 3);
    Mul(Q(7), k);
    Small(k, 16);  // 256 = 16 x 16
    Div(Q(7), k);
    Div(Q(7), k);
    Mul(t, c);
    Div(t, k);
    Sub(Q(7), t);
    Copy(t, b);
    Mul(t, d);
    Small(k, 4);
    Div(t, k);
    Add(Q(7), t);
    if (const uint8_t s = Sub(Q(7), e); s != 0) return s;
    // Q0 := b/4, the shift FinishFactor subtracts from every root in y.
    Copy(Q(0), b);
    Div(Q(0), k);
    if (BreakPolled()) return BreakError;
    // p = q = r = 0 leaves y^4 = 0, whose single root is x = -b/4.
    if (IsZero(Q(7)) && IsZero(Q(6)) && IsZero(Q(5))) {
      Copy(Re(0), Q(0));
      Negate(Re(0));
      count_ = 1;
      state_ = 0;
      return 0;
    }
    const uint8_t prepared = PolyPrepareCubicTerms();
    const auto records = std::span<uint8_t>(At(RootRows), 4 * kRowBytes);
    // With q nonzero, PolyTestRootTerms may supply the roots outright, and PolyStoreReducedRoots
    // may set up a quadratic finished in state 6. Otherwise the resolvent cubic is solved.
    if (!IsZero(Q(6))) {
      if (const uint8_t n = PolyTestRootTerms(records, prepared); n != 0) {
        count_ = n;
        state_ = 0;
        return 0;
      }
      if (PolyStoreReducedRoots(q_positive_ ? 1 : 0) == 1) {
        state_ = 6;
        count_ = 2;
        return Quadratic();
      }
      return Resolvent();
    }
    // q = 0 gives the biquadratic y^4 + p y^2 + r; when p is zero as well, it goes to the
    // resolvent.
    if (IsZero(Q(5))) return Resolvent();
    PolyPrepareQuarticTerms();
    if (IsZero(Q(8))) {
      const uint8_t n = PolyRootPairFromSquareRoot(records);
      if (n == kNoRealRoot) {
        Siml_AnsType = kNoRealRoot;
        count_ = 0;
      } else {
        count_ = n;
      }
      state_ = 0;
      return 0;
    }
    // t := -p/2 = Q5/2; u := t^2 - r = t^2 + Q7.
    Copy(t, Q(5));
    Small(k, 2);
    Div(t, k);
    const uint16_t u = cells_.b;
    Copy(u, t);
    Mul(u, t);
    Add(u, Q(7));
    // If p^2/4 - r is not negative, z = p/2 makes m zero, and Factorise splits the quartic as (y^2
    // + p/2)^2 - (p^2/4 - r). Otherwise z = sqrt r, which needs 2z - p not to be negative for a
    // real m.
    if (!IsNegative(u)) {
      Copy(Q(1), t);
      Negate(Q(1));  // z := p/2
    } else {
      Copy(Q(1), Q(7));
      Negate(Q(1));
      Root(Q(1));  // z := sqrt r
      Copy(t, Q(1));
      Mul(t, k);
      Add(t, Q(5));
      if (IsNegative(t)) return Resolvent();
    }
    return Factorise();
  }

  // Builds the monic resolvent cubic z^3 - (p/2) z^2 - r z + (pr/2 - q^2/8) in W; any root z of it
  // lets Factorise split the quartic. State 3 makes Dispatch pick one of its roots next.
  uint8_t Resolvent() {
    const uint16_t k = cells_.k, t = cells_.a;
    ClearWorkArea448();
    emu::CallBcdSetSmallInt(1, At(W(0)));
    Copy(W(1), Q(5));
    Small(k, 2);
    Div(W(1), k);
    Copy(W(2), Q(7));
    // W3 := p r / 2 - q^2 / 8 = Q5 Q7 / 2 - Q6^2 / 8
    Copy(W(3), Q(5));
    Mul(W(3), Q(7));
    Div(W(3), k);
    Copy(t, Q(6));
    Mul(t, Q(6));
    Small(k, 8);
    Div(t, k);
    Sub(W(3), t);
    if (BreakPolled()) return BreakError;
    state_ = 3;
    count_ = 3;
    // A zero constant term goes through Cubic's zero-constant path. Otherwise W4 and W5 are taken
    // from Q14 and Q15 and PolyDiscriminantTerm runs, entering CubicTail without Cubic's own
    // computation.
    if (IsZero(W(3))) return Cubic();
    Copy(W(4), Q(14));
    Copy(W(5), Q(15));
    PolyDiscriminantTerm();
    return CubicTail();
  }

  // With m = sqrt(2z - p) and n = -q / 2m, the depressed quartic equals (y^2 + m y + z + n)(y^2 -
  // m y + z - n). The first factor is solved now in state 4 and the second in state 5. When m is
  // zero, n is instead sqrt(z^2 - r), negated when q is positive.
  uint8_t Factorise() {
    const uint16_t k = cells_.k, t = cells_.a;
    if (BreakPolled()) return BreakError;
    // m := sqrt(2z - p) = sqrt(2z + Q5)
    Copy(Q(2), Q(1));
    Small(k, 2);
    Mul(Q(2), k);
    Add(Q(2), Q(5));
    Root(Q(2));
    Adjust(Q(2));
    if (IsZero(Q(2))) {
      Copy(Q(3), Q(1));
      Mul(Q(3), Q(1));
      Add(Q(3), Q(7));
      Root(Q(3));
      if (q_positive_) Negate(Q(3));
    } else {
      Copy(Q(3), Q(6));
      Negate(Q(3));
      Copy(t, Q(2));
      Mul(t, k);
      Div(Q(3), t);
      Adjust(Q(3));
    }
    ClearWorkArea448();
    emu::CallBcdSetSmallInt(1, At(W(0)));
    Copy(W(1), Q(2));
    Copy(W(2), Q(1));
    Add(W(2), Q(3));
    state_ = 4;
    count_ = 2;
    return Quadratic();
  }

  // ---- the dispatcher between the stages -------------------------------------------------
  uint8_t Dispatch() {
    switch (state_) {
      case 1:
      case 2:
        return AddRootZero();
      case 3:
        return TakeResolventRoot();
      default:
        return FinishFactor();
    }
  }

  uint8_t AddRootZero() {
    // Clearing the rows from count_ onward makes row count_ the root x = 0, which the increment
    // below counts.
    if (count_ < 4) Clear(Re(count_), kRowBytes * (4u - count_));
    // k_one holds when the input's cell 3 is zero and cell 2 is not; with two roots it decides
    // which of rows 0 and 1 gets flag 1 and which gets flag 2.
    const bool k_one = IsZero(static_cast<uint16_t>(kInputGrid + 3 * BcdBytes)) &&
                       !IsZero(static_cast<uint16_t>(kInputGrid + 2 * BcdBytes));
    auto flag = [](unsigned row, uint8_t value) { *At(Flag(row)) = value; };
    if (count_ == 2) {
      flag(2, 1);
      flag(k_one ? 1 : 0, 1);
      flag(k_one ? 0 : 1, 2);
    } else if (count_ > 2) {
      for (unsigned row = 0; row <= count_ && row < 4; ++row) flag(row, 1);
    } else {
      flag(0, state_ == 2 ? 1 : 3);
      for (unsigned row = 1; row <= count_; ++row) flag(row, 1);
    }
    ++count_;
    // MarkDuplicateRoots returns the count left once duplicates are marked, which replaces the raw
    // count.
    count_ = MarkDuplicateRoots(std::span<uint8_t>(At(RootRows), 4 * kRowBytes), count_);
    state_ = 0;
    return 0;
  }

  // Each resolvent root passes through BcdComplexPartSelect. ExecSelectRootRecord then picks one
  // by count_, and its value becomes z in Q1 for Factorise.
  uint8_t TakeResolventRoot() {
    for (unsigned row = 0; row < count_ && row < 4; ++row) {
      if (const uint8_t s = Run(BcdComplexPartSelect, Re(row)); s != 0) return s;
    }
    // Run cannot be used because the choice comes back as an address in ER0, so the registers are
    // saved and restored by hand.
    const emu::RegisterFile kept = Regs;
    Regs.R[0] = count_;
    ExecSelectRootRecord();
    const uint16_t z = Regs.ER(0);
    Regs = kept;
    Copy(Q(1), z);
    return Factorise();
  }

  uint8_t FinishFactor() {
    const auto records = std::span<uint8_t>(At(RootRows), 4 * kRowBytes);
    // Each new root in y is shifted back to x by subtracting Q0 = b/4, and gets flag byte 3 -
    // count_ with a zero byte after it.
    if (count_ != 0) {
      for (unsigned row = 0; row < count_ && row < 4; ++row) {
        Sub(Re(row), Q(0));
        if (const uint8_t s = Run(BcdComplexPartSelect, Re(row)); s != 0) return s;
        *At(Flag(row)) = static_cast<uint8_t>(3 - count_);
        *At(static_cast<uint16_t>(Flag(row) + 1)) = 0;
      }
    }
    if (state_ == 4) {
      if (BreakPolled()) return BreakError;
      // The first factor's count and its two root rows are saved one row into STACK3. The second
      // factor, y^2 - m y + z - n, is then built and solved in state 5.
      kept_ = count_;
      std::memcpy(At(static_cast<uint16_t>(Stack3 + kRowBytes)), At(RootRows), 2 * kRowBytes);
      ClearWorkArea448();
      emu::CallBcdSetSmallInt(1, At(W(0)));
      Copy(W(1), Q(2));
      Negate(W(1));
      Copy(W(2), Q(1));
      Sub(W(2), Q(3));
      state_ = 5;
      count_ = 2;
      return Quadratic();
    }
    if (state_ == 5) {
      // The saved roots are appended after the second factor's only when they fit in the four
      // rows; the count becomes the sum of both.
      if (kept_ != 0 && count_ + kept_ <= 4)
        std::memcpy(At(Re(count_)), At(static_cast<uint16_t>(Stack3 + kRowBytes)), kRowBytes * kept_);
      count_ = static_cast<uint8_t>(count_ + kept_);
      if (count_ == 0) {
        state_ = 0;
        return 0;
      }
      // At least one root exists, so a kNoRealRoot left by either quadratic is cleared.
      Siml_AnsType = 0;
    } else if (state_ == 6) {
      // State 6 finishes the reduced quadratic with PolyRootLoopComplex; a zero answer falls back
      // to the resolvent.
      const uint8_t n = PolyRootLoopComplex(records);
      if (n == 0) return Resolvent();
      count_ = n;
    }
    count_ = MarkDuplicateRoots(records, count_);
    state_ = 0;
    return 0;
  }

  uint8_t count_;
  uint8_t state_ = 0;
  // The root count of the first quadratic factor, kept while the second is solved.
  uint8_t kept_ = 0;
  // Whether q was positive; read when m is zero in Factorise and by PolyStoreReducedRoots.
  bool q_positive_ = false;
  Cells cells_;
};

// Grid rows are kRowBytes apart. For column 4, SystemPath and PolynomialPath read
// EquationFifthColumn instead.
uint16_t InputCell(unsigned row, unsigned column) {
  return static_cast<uint16_t>(kInputGrid + kRowBytes * row + BcdBytes * column);
}

// Every element of the slot the reference names prepared for exact calculation.
void PrepareSlot(uint16_t reference) {
  Run(MatrixPrepareElements, reference);
}

// Sizes slot 5 as n x n and slot 6 as n x 1, and copies the coefficients into STACK1 and the
// constants into STACK2.
uint8_t SystemPath(uint8_t n, uint16_t ref_stack1, uint16_t ref_stack2) {
  MatKanriAll[5].bGyou = n;
  MatKanriAll[5].bRetu = n;
  MatKanriAll[6].bGyou = n;
  MatKanriAll[6].bRetu = 1;
  for (unsigned r = 0; r < n; ++r) {
    for (unsigned c = 0; c < n; ++c) Copy(SlotElement(Stack1, r, c), InputCell(r, c));
    const uint16_t constant =
        n == 4 ? static_cast<uint16_t>(EquationFifthColumn + BcdBytes * r) : InputCell(r, n);
    Copy(SlotElement(Stack2, r, 0), constant);
  }
  PutNumberAt(ref_stack2, BcdNumber{0x66});
  PutNumberAt(ref_stack1, BcdNumber{0x65});
  PrepareSlot(ref_stack2);
  if (BreakPolled()) return BreakError;
  // For up to three unknowns the answer is the inverse of the coefficient matrix times the
  // constants. Four unknowns go through SvcMatrixCommandB, with the order pair pushed before it
  // and popped after.
  if (n < 4) {
    if (const uint8_t s = Run(MatInverse, ref_stack1); s != 0) return s;
    if (BreakPolled()) return BreakError;
    return Run(MatMultiply, ref_stack1, ref_stack2);
  }
  const uint8_t order[2] = {n, n};
  // If the order pair cannot be pushed, the system is not solved and FrameRefused is returned.
  if (emu::EmuPush(order, 2) == 0) return FrameRefused;
  Regs.SetER(0, Stack1);
  Regs.SetER(2, Stack2);
  emu::SvcMatrixCommandB();
  const uint8_t status = Regs.R[0];
  uint8_t dropped[2];
  emu::EmuPop(dropped, 2);
  return status;
}

// Copies degree + 1 coefficients into W0 onward and divides them all by a copy of W0, so W0
// becomes 1. For a quartic the copy sits in W5, because W4 holds its constant.
uint8_t PolynomialPath(uint8_t degree, uint16_t ref_stack1, const Cells& cells, uint8_t& count) {
  MatKanriAll[5].bGyou = 4;
  MatKanriAll[5].bRetu = 4;
  MatKanriAll[6].bGyou = 4;
  MatKanriAll[6].bRetu = 4;
  for (unsigned k = 0; k <= degree; ++k)
    Copy(W(k), k == 4 ? EquationFifthColumn : static_cast<uint16_t>(kInputGrid + BcdBytes * k));
  PutNumberAt(ref_stack1, BcdNumber{0x65});
  PrepareSlot(ref_stack1);
  if (BreakPolled()) return BreakError;
  const bool natural = Run(emu::SvcTestSetup2D, 0) == 1;
  const uint16_t leading = degree == 4 ? W(5) : W(4);
  Copy(leading, W(0));
  for (unsigned k = 0; k <= degree; ++k) {
    const bool was_zero = IsZero(W(k));
    if (const uint8_t s = Div(W(k), leading); s != 0) return s;
    // A nonzero coefficient that divides down to zero ends the calculation with MathError.
    if (IsZero(W(k)) && !was_zero) return MathError;
    if (const uint8_t s = Adjust(W(k)); s != 0) return s;
    // When SvcTestSetup2D does not answer 1, each coefficient is also passed through
    // CallBcdPrepareOperand.
    if (!natural) emu::CallBcdPrepareOperand(At(W(k)));
  }
  if (BreakPolled()) return BreakError;
  RootFinder finder(degree, cells);
  const uint8_t status = finder.Solve(degree);
  count = finder.Count();
  return status;
}

uint8_t HandOver(bool system, uint8_t count) {
  Run(emu::SvcResetInputState, 0);
  ResetResultView();
  emu::INPUTBUFTOP.Data()[0] = 0;
  pExecuteDisp = emu::INPUTBUFTOP.Address();
  DispNo = 0;
  // With no roots, a no-real-root result succeeds with STACK1 cleared; any other empty result is a
  // MathError.
  if (count == 0) {
    if (Siml_AnsType == kNoRealRoot) {
      Clear(Stack1, MatrixBlockBytes);
      return 0;
    }
    return MathError;
  }
  {
    const emu::RegisterFile kept = Regs;
    // CopyMatrixSlot runs with R0 = slot 3 and R1 = slot 5 for a system or slot 6 for a
    // polynomial.
    Regs.R[0] = kSolutionSlot;
    Regs.R[1] = system ? 5 : 6;
    CopyMatrixSlot();
    Regs = kept;
  }
  // Each answer row's real and imaginary pair, at most four rows, goes through KEKKADATA and
  // BcdComplexPartSelect into one history entry.
  Clear(Stack1, 3 * MatrixBlockBytes);
  const uint16_t slot3 = MatrixBlockOf(kSolutionSlot);
  for (unsigned i = 0; i < count && i < 4; ++i) {
    const auto row = static_cast<uint16_t>(slot3 + kRowBytes * i);
    emu::CallBcdCopyPair(emu::KEKKADATA.Data(), At(row));
    if (const uint8_t s = Run(BcdComplexPartSelect, emu::KEKKADATA.Address()); s != 0) return s;
    AppendHistoryEntry();
  }
  return 0;
}

}  // namespace

// Resolvent and Factorise call this before setting W0 to 1 for a fresh polynomial.
void ClearWorkArea448() {
  std::memset(At(EqnCoefArea), 0, EqnWorkAreaBytes);
}

// Takes the root count in R0. A count of 2 runs solver kernel variant B, and fewer than 2 answers
// row 0's address. Otherwise the indices of rows with a zero imaginary part are summed: a sum up
// to 2 selects that row, and a larger one runs variant A. For example, only row 2 real gives
// Re(2), while rows 0, 1 and 2 all real sum to 3 and go to the kernel.
void ExecSelectRootRecord() {
  const uint8_t n = Regs.R[0];
  if (n == 2) {
    Regs.R[0] = 0;
    ExecRunSolverKernel();
    return;
  }
  if (n < 2) {
    Regs.SetER(0, RootRows);
    return;
  }
  unsigned sum = 0;
  for (unsigned i = 0; i < n && i < 4; ++i)
    if (IsZero(Im(i))) sum += i;
  if (sum <= 2) {
    Regs.SetER(0, Re(sum));
    return;
  }
  Regs.R[0] = 1;
  ExecRunSolverKernel();
}

// Reserves three numbers below ER14 for the kernel and restores ER14 afterwards; selector 0 picks
// variant B. The answer in ER0 is the second number of EqnCoefArea.
void ExecRunSolverKernel() {
  const uint8_t selector = Regs.R[0];
  const uint16_t er14 = Regs.ER(14);
  {
    FrameCells room(3 * BcdBytes);
    Regs.SetER(14, room.At(3 * BcdBytes));
    if (selector == 0)
      EquationWorkVariantB();
    else
      EquationWorkVariantA();
  }
  Regs.SetER(14, er14);
  Regs.SetER(0, static_cast<uint16_t>(EqnCoefArea + BcdBytes));
}

void ExecuteCalculation() {
  ReturnSlot link;
  SavedRegisters qr8(8, 8);
  SavedRegisters xr4(4, 4);
  Regs.SetER(14, Regs.SP);
  FrameCells frame(kFrameBytes);
  uint8_t status = FrameRefused;
  if (frame.Held()) {
    ShowBusyIndicator();
    Siml_AnsType = 0;
    ClearWorkArea448();
    const uint8_t sub = MODE_sub;
    // The first two frame numbers hold the references written for STACK1 and STACK2.
    const uint16_t ref_stack1 = frame.At(0);
    const uint16_t ref_stack2 = frame.At(BcdBytes);
    FrameCells scratch(5 * BcdBytes);
    const Cells cells{scratch.At(0), scratch.At(14), scratch.At(28), scratch.At(42), scratch.At(56)};
    uint8_t count = 0;
    if (!scratch.Held()) {
      status = FrameRefused;
    } else if (sub < 4) {
      const auto n = static_cast<uint8_t>(sub + 1);
      status = SystemPath(n, ref_stack1, ref_stack2);
      count = n;
    } else {
      status = PolynomialPath(static_cast<uint8_t>(sub - 2), ref_stack1, cells, count);
    }
    // Only a successful solve reaches HandOver. The final status, including FrameRefused when a
    // frame could not be held, is answered through AnswerByte.
    if (status == 0) status = HandOver(sub < 4, count);
  }
  AnswerByte(status);
}

}  // namespace fw
