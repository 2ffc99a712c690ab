// The numeric searches behind G-Solve and trace: f(x) or g(x) at a point with a break poll,
// the central-difference derivative, the column scan for sign changes refined by Newton's
// method, and the half-column scan for turning points. Statuses: 0 found, 10 no (further)
// solution, 1 break, anything else the evaluation's error.
#pragma once

#include <cstdint>

#include "firmware/number/bcd_number.h"
#include "firmware/system/errors.h"

namespace fw {

enum GraphSolveKind : uint16_t {
  SolveRoot = 0x7620,
  SolveMax = 0x7621,
  SolveMin = 0x7622,
  SolveIntersection = 0x7624,
  SolveXCal = 0x7626,
};

inline constexpr uint8_t SolveFound = 0;
inline constexpr uint8_t SolveNone = 10;
inline constexpr int SolveNotExact = -1;

// `first` is the function searched (0 f, 1 g); an intersection is first minus second.
struct SolveSelector {
  uint8_t first = 0;
  uint8_t second = 1;
};

// y = f(x) (which 0) or g(x) (1). A math error leaves y special of kind 3 with status 0.
uint8_t EvaluateForSolve(const BcdNumber& x, BcdNumber& y, uint8_t which);
// 10^(E(x) - n), 10^-n for x = 0; the special value of kind 3 below the smallest exponent.
BcdNumber DerivativeStep(const BcdNumber& x, int n);
uint8_t NumericDerivative(BcdNumber& m, const BcdNumber& x, uint8_t which);
uint8_t DifferenceDerivative(BcdNumber& m, const BcdNumber& x, SolveSelector selector);
// 1 when a is a number and b lies within a relative 1E-6 of it (absolute when a is 0).
uint8_t IsNearlyEqual(const BcdNumber& a, const BcdNumber& b);
BcdNumber IntegerToNumber(int32_t n);

// 0 (x replaced by an exact solution), SolveNotExact, 10, or an evaluation status.
int TryZeroSolution(SolveSelector selector, BcdNumber& x, const BcdNumber& target, uint16_t kind);
int TryRoundedSolution(SolveSelector selector, BcdNumber& x, const BcdNumber& target, uint16_t kind);
// Newton's method on the residual of `kind` inside [lo, hi], from x.
uint8_t RefineSolution(SolveSelector selector, const BcdNumber& lo, const BcdNumber& hi, BcdNumber& x,
                       const BcdNumber& step, const BcdNumber& target, uint16_t kind);
// A new solution in the column from a in the direction is written to `previous`.
uint8_t RefineInColumn(SolveSelector selector, const BcdNumber& a, const BcdNumber& target, BcdNumber& previous,
                       const BcdNumber& step, uint16_t kind, uint16_t direction);
// Root, intersection and x-Cal; `position` is where the scan starts and is advanced.
uint8_t ScanForSolution(SolveSelector selector, uint16_t direction, const BcdNumber& target, BcdNumber& position,
                        BcdNumber& previous, uint16_t kind);
// Max and Min; `result` holds the previous turning point and receives the new one.
uint8_t ScanForExtremum(SolveSelector selector, uint16_t direction, uint16_t kind, BcdNumber& position,
                        BcdNumber& result);

}  // namespace fw
