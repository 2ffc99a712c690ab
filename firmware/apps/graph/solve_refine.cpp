// Newton refinement of a solution inside one column, with damping when a step overshoots,
// recovery by halving when it leaves the function's domain, and the exact-value tests
// that turn 1.41421356237309504 and 0.99999999999999 into the values the user expects.
#include "firmware/apps/graph/function_columns.h"
#include "firmware/apps/graph/graph_numbers.h"
#include "firmware/apps/graph/solve_residual.h"
#include "firmware/apps/graph/solve_search.h"
#include "firmware/system/errors.h"
#include "firmware/system/keys/key_reading.h"
#include "runtime/bcd_bridges.h"

namespace fw {
namespace solve {

uint8_t Residual(SolveSelector selector, const BcdNumber& x, const BcdNumber& target, uint16_t kind, BcdNumber& r) {
  if (const uint8_t status = EvaluateForSolve(x, r, selector.first); status != 0) return status;
  // A point where f has no value returns its special value with status 0; g and target are not
  // used.
  if (graph::IsSpecial(r)) return 0;
  if (kind == SolveIntersection) {
    BcdNumber g{};
    if (const uint8_t status = EvaluateForSolve(x, g, selector.second); status != 0) return status;
    r = graph::IsSpecial(g) ? g : graph::Difference(r, g);
  } else if (kind == SolveXCal) {
    r = graph::Difference(r, target);
  }
  return 0;
}

uint8_t ResidualSlope(SolveSelector selector, const BcdNumber& x, uint16_t kind, BcdNumber& m) {
  // The target is a constant, so x-Cal and roots share f's slope, while an intersection
  // differentiates f - g.
  return kind == SolveIntersection ? DifferenceDerivative(m, x, selector) : NumericDerivative(m, x, selector.first);
}

bool IsExactZero(const BcdNumber& n) {
  return !graph::IsSpecial(n) && graph::Relation(n, BcdNumber{}) == BcdEqual;
}

bool IsNegative(const BcdNumber& n) {
  return graph::Relation(n, BcdNumber{}) == BcdLess;
}

BcdNumber Magnitude(BcdNumber n) {
  emu::CallBcdAbs(n.data());
  return n;
}

bool RoundTo(const BcdNumber& n, int digits, BcdNumber& out) {
  out = n;
  emu::CallBcdClearFlagNormalize(out.data());
  // Any nonzero report from the rounding routine, or a special result, counts as no number.
  if (emu::CallBcdRoundDigits(static_cast<uint8_t>(digits + 1), out.data()) != 0) return false;
  return !graph::IsSpecial(out);
}

bool IsBeyond(const BcdNumber& a, const BcdNumber& b, uint16_t direction) {
  // Strict: equal values are never beyond each other.
  return graph::Relation(a, b) == (direction == KeyCodeRight ? BcdGreater : BcdLess);
}

}  // namespace solve

namespace {

using solve::IsExactZero;
using solve::Magnitude;
using solve::Residual;
using solve::ResidualSlope;

constexpr int Iterations = 100;
constexpr int DampingEpisodes = 50;
constexpr int DampingTries = 30;
constexpr int RecoveryEpisodes = 9;
constexpr int RecoveryHalvings = 9;

bool InRange(const BcdNumber& x, const BcdNumber& lo, const BcdNumber& hi) {
  // Both ends are inclusive.
  return (graph::Relation(x, lo) & (BcdGreater | BcdEqual)) != 0 && (graph::Relation(x, hi) & (BcdLess | BcdEqual)) != 0;
}

// A calculation that ran out of time leaves a special value of the time-out error's kind.
bool IsTimedOut(const BcdNumber& n) {
  return graph::IsSpecial(n) && graph::SpecialKind(n) == TimeOutError;
}

// The step of Newton's method that runs next.
enum class Phase { Start, Iterate, Recover, Finish };

// How Newton's iterations ended; from ExactZero on, x is taken as a solution.
enum class NewtonEnd { GaveUp, NoValue, OutOfIterations, ExactZero, Converged, ZeroNearOrigin };

bool FoundSolution(NewtonEnd end) {
  // Depends on the enumerator order: every success comes after OutOfIterations, so reordering
  // NewtonEnd changes which ends count as solutions.
  return end >= NewtonEnd::ExactZero;
}

// What every step evaluates the residual with.
struct Residuals {
  SolveSelector selector;
  // Held by reference, so a Residuals must not outlive the target it was built from.
  const BcdNumber& target;
  uint16_t kind;

  uint8_t At(const BcdNumber& x, BcdNumber& r) const { return Residual(selector, x, target, kind, r); }
};

// Steps back from x_new towards x_old by thirds until |r| falls below |r_old|; x_new is left
// at the last point tried.
uint8_t Damp(const Residuals& residual, const BcdNumber& x_old, const BcdNumber& r_old, BcdNumber& x_new,
             bool& improved) {
  improved = false;
  for (int t = 0; t < DampingTries && !improved; ++t) {
    // Each try keeps a third of the remaining step; x_old = 1, x_new = 4 gives 2, then 1.333…, and
    // so on.
    x_new = graph::Sum(x_old, graph::Quotient(graph::Difference(x_new, x_old), graph::FromInt(3)));
    BcdNumber r{};
    if (const uint8_t status = residual.At(x_new, r); status != 0) return status;
    improved = graph::IsLess(Magnitude(r), Magnitude(r_old));
  }
  return 0;
}

// Halves from x_new back towards the last good point until the function has a value there.
uint8_t Recover(const Residuals& residual, const BcdNumber& x_old, BcdNumber& x_new, bool& found) {
  found = false;
  for (int t = 0; t < RecoveryHalvings && !found; ++t) {
    BcdNumber mid = graph::Quotient(graph::Sum(x_new, x_old), graph::FromInt(2));
    // Midpoint rounded to 6 digits when possible, else kept raw; x_old = 1, x_new = 2 gives 1.5.
    if (!solve::RoundTo(mid, 6, x_new)) x_new = mid;
    BcdNumber r{};
    if (const uint8_t status = residual.At(x_new, r); status != 0) return status;
    found = !graph::IsSpecial(r);
  }
  return 0;
}

// The exact-value tests on where the iterations ended: 0 near the origin, x rounded, and
// when those say there is no solution, the nearest integer.
uint8_t FinishSolution(const Residuals& residual, const BcdNumber& lo, const BcdNumber& hi,
                       const BcdNumber& h, BcdNumber& x, bool found) {
  bool integer_test = false;
  // The test at exactly 0 runs only when x lies within h of the origin.
  if (graph::IsLess(Magnitude(x), h)) {
    const int tried = TryZeroSolution(residual.selector, x, residual.target, residual.kind);
    if (tried == 0) {
      found = true;
    } else if (tried == SolveNone) {
      integer_test = true;
    } else if (tried > SolveNone) {
      return static_cast<uint8_t>(tried);
    }
  }
  if (!integer_test) {
    const int tried = TryRoundedSolution(residual.selector, x, residual.target, residual.kind);
    if (tried == 0) {
      found = true;
    } else if (tried == SolveNone) {
      integer_test = true;
    } else if (tried > 0) {
      return static_cast<uint8_t>(tried);
    }
    // Once a solution stands and no test denied it, only the range decides.
    if (!integer_test && found) return InRange(x, lo, hi) ? SolveFound : SolveNone;
  }
  // floor(x + 0.5) rounds halves up: 2.9999999 becomes 3, and -2.5 becomes -2.
  x = graph::Sum(x, BcdLiteral("0.5"));
  emu::CallBcdFloor(x.data());
  BcdNumber r{};
  if (const uint8_t status = residual.At(x, r); status != 0) return status;
  // The nearest integer is accepted only with an exactly zero residual inside [lo, hi].
  return IsExactZero(r) && InRange(x, lo, hi) ? SolveFound : SolveNone;
}

}  // namespace

int TryZeroSolution(SolveSelector selector, BcdNumber& x, const BcdNumber& target, uint16_t kind) {
  BcdNumber r{};
  // Evaluates at 0 regardless of x; x is overwritten only when the residual there is exactly zero.
  if (const uint8_t status = Residual(selector, BcdNumber{}, target, kind, r); status != 0) return status;
  if (graph::IsSpecial(r)) return SolveNone;
  if (!IsExactZero(r)) return SolveNotExact;
  x = BcdNumber{};
  return 0;
}

int TryRoundedSolution(SolveSelector selector, BcdNumber& x, const BcdNumber& target, uint16_t kind) {
  // Tries 7 and then 12 significant digits; 0.99999999999999 at 7 digits becomes 1, and is taken
  // when r(1) is exactly 0.
  for (const int digits : {7, 12}) {
    BcdNumber rounded{};
    if (!solve::RoundTo(x, digits, rounded)) return SolveNotExact;
    BcdNumber r{};
    if (const uint8_t status = Residual(selector, rounded, target, kind, r); status != 0) return status;
    if (IsExactZero(r)) {
      x = rounded;
      return 0;
    }
    // A point with no value ends the test, but a time-out only moves on to the finer rounding.
    if (graph::IsSpecial(r) && !IsTimedOut(r)) return SolveNone;
  }
  return SolveNotExact;
}

uint8_t RefineSolution(SolveSelector selector, const BcdNumber& lo, const BcdNumber& hi, BcdNumber& x,
                       const BcdNumber& step, const BcdNumber& target, uint16_t kind) {
  // Convergence is a relative change below 1e-12; when x_old is exactly zero, the divisor 1e-15
  // makes it an absolute test on 1e-27.
  static constexpr BcdNumber ChangeFloor = BcdLiteral("1e-15");
  static constexpr BcdNumber Converged = BcdLiteral("1e-12");
  const Residuals residual{selector, target, kind};
  // h comes from the column width, not from x; a step of 0.2 (exponent -1) gives 1e-9.
  const BcdNumber h = DerivativeStep(step, 8);
  NewtonEnd end = NewtonEnd::OutOfIterations;
  int dampings = 0;
  int recoveries = 0;
  BcdNumber x_old{}, r_old{}, d_old{}, x_new{}, r_new{}, d_new{};
  Phase phase = Phase::Start;
  int iteration = 0;
  while (phase != Phase::Finish) {
    // Start re-evaluates the residual and slope at x, so a damped or recovered point begins a
    // fresh run of iterations.
    if (phase == Phase::Start) {
      if (const uint8_t status = residual.At(x, r_old); status != 0) return status;
      if (IsExactZero(r_old)) {
        end = NewtonEnd::ExactZero;
        break;
      }
      if (const uint8_t status = ResidualSlope(selector, x, kind, d_old); status != 0) return status;
      x_old = x;
      iteration = 0;
      phase = Phase::Iterate;
    } else if (phase == Phase::Iterate) {
      // The iteration count resets at each Start; dampings and recoveries bound the number of
      // restarts.
      if (++iteration > Iterations) {
        end = NewtonEnd::OutOfIterations;
        break;
      }
      x_new = graph::Difference(x_old, graph::Quotient(r_old, d_old));
      if (const uint8_t status = residual.At(x_new, r_new); status != 0) return status;
      // If the Newton step lands where the function has no value, halve back towards x_old; if the
      // step itself is an invalid number (for example after dividing by a zero slope), keep x_old.
      if (graph::IsSpecial(r_new)) {
        if (!graph::IsSpecial(x_new)) {
          phase = Phase::Recover;
          continue;
        }
        if (graph::SpecialKind(x_new) == BcdKindInvalid) {
          x = x_old;
          end = NewtonEnd::NoValue;
          break;
        }
      }
      // Leaving [lo, hi] returns SolveNone at once, skipping the exact-value tests.
      if (graph::IsLess(x_new, lo) || graph::Relation(x_new, hi) == BcdGreater) return SolveNone;
      if (IsExactZero(r_new)) {
        x = x_new;
        end = NewtonEnd::ExactZero;
        break;
      }
      BcdNumber change = graph::Difference(x_new, x_old);
      change = graph::Quotient(change, IsExactZero(x_old) ? ChangeFloor : x_old);
      if (graph::IsLess(Magnitude(change), Converged)) {
        x = x_new;
        end = NewtonEnd::Converged;
        break;
      }
      if (const uint8_t status = ResidualSlope(selector, x_new, kind, d_new); status != 0) return status;
      // A timed-out slope is handled like a point with no value.
      if (IsTimedOut(d_new)) {
        phase = Phase::Recover;
        continue;
      }
      // The residual did not shrink. Give up if the slope is undefined, if its sign flipped (the
      // step crossed a turning point) or after 50 damping episodes; otherwise damp and restart.
      if (!graph::IsLess(Magnitude(r_new), Magnitude(r_old))) {
        if (graph::IsSpecial(d_new) || solve::IsNegative(d_new) != solve::IsNegative(d_old) ||
            ++dampings > DampingEpisodes) {
          end = NewtonEnd::GaveUp;
          break;
        }
        bool improved = false;
        if (const uint8_t status = Damp(residual, x_old, r_old, x_new, improved); status != 0) return status;
        if (!improved) {
          end = NewtonEnd::GaveUp;
          break;
        }
        x = x_new;
        phase = Phase::Start;
        continue;
      }
      // Only a break from the zero test aborts here; a copy is tried so a failed test leaves x_new
      // as it was.
      if (graph::IsLess(Magnitude(x_new), h)) {
        BcdNumber zero = x_new;
        const int tried = TryZeroSolution(selector, zero, target, kind);
        if (tried == BreakError) return BreakError;
        if (tried == 0) {
          x = zero;
          end = NewtonEnd::ZeroNearOrigin;
          break;
        }
      }
      x = x_old = x_new;
      r_old = r_new;
      d_old = d_new;
    } else {  // Recover: halve back towards the last good point until the function has a value.
      bool found = false;
      // Recoveries are counted over the whole refinement; the tenth gives up without trying.
      if (++recoveries <= RecoveryEpisodes) {
        if (const uint8_t status = Recover(residual, x_old, x_new, found); status != 0) return status;
      }
      if (!found) {
        end = NewtonEnd::GaveUp;
        break;
      }
      x = x_new;
      phase = Phase::Start;
    }
  }
  // Runs for every end, including GaveUp; the flag only says whether the Newton result already
  // stands.
  return FinishSolution(residual, lo, hi, h, x, FoundSolution(end));
}

uint8_t RefineInColumn(SolveSelector selector, const BcdNumber& a, const BcdNumber& target, BcdNumber& previous,
                       const BcdNumber& step, uint16_t kind, uint16_t direction) {
  const bool right = direction == KeyCodeRight;
  // Three starts (near edge, middle, far edge) with lo ≤ hi in either direction; a = 2, step = 0.2
  // leftward gives lo 1.8, hi 2, starts 2, 1.9, 1.8.
  const BcdNumber half = graph::Quotient(step, graph::FromInt(2));
  const BcdNumber far = right ? graph::Sum(a, step) : graph::Difference(a, step);
  const BcdNumber& lo = right ? a : far;
  const BcdNumber& hi = right ? far : a;
  const BcdNumber starts[] = {a, right ? graph::Sum(a, half) : graph::Difference(a, half), far};
  for (const BcdNumber& start : starts) {
    BcdNumber x = start;
    const uint8_t status = RefineSolution(selector, lo, hi, x, step, target, kind);
    // A start that finds nothing moves on; any status other than SolveNone and 0 is returned as it
    // stands.
    if (status == SolveNone) continue;
    if (status != 0) return status;
    const bool beyond = graph::IsSpecial(previous) || solve::IsBeyond(x, previous, direction);
    // A result must lie strictly beyond previous (or nothing found yet) and not be nearly equal to
    // it, so one solution is not reported twice.
    if (beyond && IsNearlyEqual(previous, x) == 0) {
      previous = x;
      return SolveFound;
    }
  }
  return SolveNone;
}

}  // namespace fw
