// The scans across the window: one value per column for sign changes and near-zero values,
// one per half column for turning points.
#include "firmware/apps/graph/graph_numbers.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/apps/graph/solve_residual.h"
#include "firmware/apps/graph/solve_search.h"
#include "firmware/system/display/busy_indicator.h"
#include "firmware/system/keys/key_reading.h"
#include "runtime/bcd_bridges.h"

namespace fw {
namespace {

using solve::IsExactZero;

// Three states: -1 no value, 1 negative, 0 zero or positive; a change from a value to no value
// also counts as a change.
int SignState(const BcdNumber& r) {
  if (graph::IsSpecial(r)) return -1;
  return solve::IsNegative(r) ? 1 : 0;
}

bool WithinTolerance(const BcdNumber& r, const BcdNumber& t) {
  // Inclusive: |r| equal to t is within tolerance.
  return !graph::IsSpecial(r) && (graph::Relation(solve::Magnitude(r), t) & (BcdLess | BcdEqual)) != 0;
}

bool IsNewSolution(const BcdNumber& x, const BcdNumber& previous, uint16_t direction) {
  const bool beyond = graph::IsSpecial(previous) || solve::IsBeyond(x, previous, direction);
  return beyond && IsNearlyEqual(previous, x) == 0;
}

BcdNumber Point(const BcdNumber& position, int32_t k, const BcdNumber& step) {
  // Computed from the start each time instead of accumulated, so rounding does not build up across
  // columns.
  return graph::Sum(position, graph::Product(IntegerToNumber(k), step));
}

// Max wants the greater value, Min the smaller; 0 when they are not comparable.
uint8_t Compare(const BcdNumber& a, const BcdNumber& b, uint16_t kind) {
  if (graph::IsSpecial(a) || graph::IsSpecial(b)) return BcdNotComparable;
  const uint8_t relation = graph::Relation(a, b);
  // For Min, Less and Greater are swapped so that Greater always means better; Equal is unchanged.
  if (kind == SolveMin && relation == BcdLess) return BcdGreater;
  if (kind == SolveMin && relation == BcdGreater) return BcdLess;
  return relation;
}
bool Better(const BcdNumber& a, const BcdNumber& b, uint16_t kind) {
  return Compare(a, b, kind) == BcdGreater;
}

enum class Candidate { Found, Drop, Next };

// The turning point m of a refined bracket: an exactly flat point nearby when there is one.
uint8_t CheckCandidate(uint8_t which, const BcdNumber& m, BcdNumber& result, Candidate& outcome) {
  static constexpr BcdNumber NearZero = BcdLiteral("1e-13");
  static constexpr BcdNumber Steep = BcdLiteral("1e6");
  outcome = Candidate::Drop;
  BcdNumber tries[3]{};
  int count = 0;
  // Candidates are 0 when m is within 1e-13 of it, then m rounded to 7 and to 12 digits; the first
  // with an exactly zero slope wins.
  if (graph::IsLess(solve::Magnitude(m), NearZero)) tries[count++] = BcdNumber{};
  for (const int digits : {7, 12}) {
    BcdNumber rounded{};
    if (solve::RoundTo(m, digits, rounded)) tries[count++] = rounded;
  }
  for (int i = 0; i < count; ++i) {
    BcdNumber y{}, slope{};
    if (const uint8_t status = EvaluateForSolve(tries[i], y, which); status != 0) return status;
    // A candidate with no value drops the whole turning point.
    if (graph::IsSpecial(y)) return 0;
    if (const uint8_t status = NumericDerivative(slope, tries[i], which); status != 0) return status;
    if (IsExactZero(slope)) {
      result = tries[i];
      outcome = Candidate::Found;
      return 0;
    }
  }
  BcdNumber y{}, slope{};
  if (const uint8_t status = EvaluateForSolve(m, y, which); status != 0) return status;
  if (graph::IsSpecial(y)) return 0;
  if (const uint8_t status = NumericDerivative(slope, m, which); status != 0) return status;
  if (graph::IsSpecial(slope)) return 0;
  // Otherwise m is accepted when f has a value there and |slope| is below 1e6; the caller treats
  // Next and Drop alike and keeps scanning.
  if (!graph::IsLess(solve::Magnitude(slope), Steep)) {
    outcome = Candidate::Next;
    return 0;
  }
  result = m;
  outcome = Candidate::Found;
  return 0;
}

}  // namespace

uint8_t ScanForSolution(SolveSelector selector, uint16_t direction, const BcdNumber& target, BcdNumber& position,
                        BcdNumber& previous, uint16_t kind) {
  ShowBusyIndicator();
  const bool right = direction == KeyCodeRight;
  const BcdNumber end = graph::Load(right ? graph_xmax : graph_xmin);
  const BcdNumber dot = graph::Load(graph_dotx);
  // An intersection search already past the window's end stops at once.
  if (kind == SolveIntersection && solve::IsBeyond(position, end, direction)) return SolveNone;
  // Near-zero means within half a row height.
  const BcdNumber tolerance = graph::Quotient(graph::Load(graph_doty), graph::FromInt(2));
  // Leftward scans start one column right of position, so in both directions the first column
  // refined is [position, position + dot].
  int32_t q = right ? 0 : 1;
  BcdNumber x = Point(position, q, dot);
  BcdNumber r{};
  if (const uint8_t status = solve::Residual(selector, x, target, kind, r); status != 0) return status;
  if (IsExactZero(r) && IsNewSolution(x, previous, direction)) {
    previous = x;
    return SolveFound;
  }
  int sign = SignState(r);
  int ends = 0;
  // Each step moves one column towards the end; the second arrival there stops the scan.
  for (;;) {
    const BcdNumber x_prev = x;
    const BcdNumber r_prev = r;
    q += right ? 1 : -1;
    x = Point(position, q, dot);
    if ((graph::Relation(x, end) & (right ? BcdGreater | BcdEqual : BcdLess | BcdEqual)) != 0 ||
        graph::IsSpecial(x)) {
      if (++ends == 2) return SolveNone;
      // The first arrival at or past the end (or at a special x) evaluates the end itself; the
      // second stops the scan.
      x = end;
    }
    if (const uint8_t status = solve::Residual(selector, x, target, kind, r); status != 0) return status;
    if (IsExactZero(r) && IsNewSolution(x, previous, direction)) {
      previous = x;
      // Position becomes the left edge of the column holding the solution, so the next scan covers
      // it again and relies on previous to skip it.
      position = right ? x_prev : x;
      return SolveFound;
    }
    const int new_sign = SignState(r);
    const bool changed = new_sign != sign;
    sign = new_sign;
    // A column is refined only on a sign or value change, or when either end lies within the
    // tolerance.
    if (!changed && !WithinTolerance(r, tolerance) && !WithinTolerance(r_prev, tolerance)) continue;
    const BcdNumber kept = previous;
    const uint8_t status = RefineInColumn(selector, x_prev, target, previous, dot, kind, direction);
    if (status == SolveNone) continue;
    // A refined solution past the window's end is discarded and previous is restored.
    if (status == SolveFound && solve::IsBeyond(previous, end, direction)) {
      previous = kept;
      continue;
    }
    position = x_prev;
    return status;
  }
}

uint8_t ScanForExtremum(SolveSelector selector, uint16_t direction, uint16_t kind, BcdNumber& position,
                        BcdNumber& result) {
  ShowBusyIndicator();
  const uint8_t which = selector.first;
  const bool right = direction == KeyCodeRight;
  const int32_t way = right ? 1 : -1;
  const BcdNumber end = graph::Load(right ? graph_xmax : graph_xmin);
  // Turning points are sampled every half column.
  const BcdNumber step = graph::Quotient(graph::Load(graph_dotx), graph::FromInt(2));
  // Every restart begins at least one half column further on, so the scan reaches the end.
  for (;;) {
    BcdNumber x0 = position;
    BcdNumber x1 = Point(position, way, step);
    BcdNumber y0{}, y1{};
    if (const uint8_t status = EvaluateForSolve(x0, y0, which); status != 0) return status;
    if (const uint8_t status = EvaluateForSolve(x1, y1, which); status != 0) return status;
    // trend is 1 when improving, 2 when flat and 0 when worse or not comparable.
    int trend = Better(y1, y0, kind) ? 1 : Compare(y1, y0, kind) == BcdEqual ? 2 : 0;
    int32_t k = way;
    bool restart = false;
    while (!restart) {
      k += way;
      const BcdNumber x2 = Point(position, k, step);
      if (solve::IsBeyond(x2, end, direction) || graph::IsSpecial(x2)) {
        position = x1;
        return SolveNone;
      }
      BcdNumber y2{};
      if (const uint8_t status = EvaluateForSolve(x2, y2, which); status != 0) return status;
      const uint8_t relation = Compare(y2, y1, kind);
      // The scan keeps walking until the last trend was improving or flat and y2 is no better, so
      // that y1 is at least as good as both neighbours.
      if (trend == 0 || relation == BcdGreater || relation == BcdNotComparable) {
        trend = trend == 0 || relation == BcdNotComparable ? (relation == BcdGreater ? 1 : relation == BcdEqual ? 2 : 0) : 1;
        x0 = x1;
        y0 = y1;
        x1 = x2;
        y1 = y2;
        continue;
      }
      // y1 is a turning point of the sampled values: refine [x0, x2] about it.
      restart = true;
      position = x1;
      BcdNumber a = x0, m = x1, b = x2, fa = y0, fm = y1, fb = y2;
      const BcdNumber two = graph::FromInt(2);
      BcdNumber p = graph::Quotient(graph::Sum(a, m), two);
      BcdNumber q = graph::Quotient(graph::Sum(m, b), two);
      BcdNumber fp{}, fq{};
      if (const uint8_t status = EvaluateForSolve(p, fp, which); status != 0) return status;
      if (const uint8_t status = EvaluateForSolve(q, fq, which); status != 0) return status;
      // A quarter point equal to, or not comparable with, its end gives no usable bracket, so the
      // scan restarts further on.
      if (Compare(fp, fa, kind) != BcdLess && Compare(fp, fa, kind) != BcdGreater) break;
      if (Compare(fq, fb, kind) != BcdLess && Compare(fq, fb, kind) != BcdGreater) break;
      // A turning point already found beyond a in this direction skips this bracket.
      if (!graph::IsSpecial(result) && solve::IsBeyond(result, a, direction)) break;
      bool dropped = false;
      for (int halving = 0; halving < 32 && !dropped; ++halving) {
        // Each round halves the bracket about the best point; for a = 0, m = 1, b = 2 with fq
        // better, the bracket becomes 1, 1.5, 2.
        if (Better(fq, fm, kind)) {
          a = m, fa = fm, m = q, fm = fq;
        } else if (Better(fp, fm, kind)) {
          b = m, fb = fm, m = p, fm = fp;
        } else {
          a = p, fa = fp, b = q, fb = fq;
        }
        p = graph::Quotient(graph::Sum(a, m), two);
        q = graph::Quotient(graph::Sum(m, b), two);
        if (const uint8_t status = EvaluateForSolve(p, fp, which); status != 0) return status;
        if (const uint8_t status = EvaluateForSolve(q, fq, which); status != 0) return status;
        // Any point with no value inside the bracket drops it.
        dropped = graph::IsSpecial(fp) || graph::IsSpecial(fq);
      }
      if (dropped) break;
      Candidate outcome = Candidate::Drop;
      if (const uint8_t status = CheckCandidate(which, m, result, outcome); status != 0) return status;
      if (outcome == Candidate::Found) return SolveFound;
    }
  }
}

}  // namespace fw
