// The quantity a search drives to zero, and the small number questions the searches share.
#pragma once

#include <cstdint>

#include "firmware/apps/graph/solve_search.h"
#include "firmware/number/bcd_number.h"

namespace fw::solve {

// r(x): f(x) for a root, f(x) - g(x) for an intersection, f(x) - target for x-Cal.
uint8_t Residual(SolveSelector selector, const BcdNumber& x, const BcdNumber& target, uint16_t kind, BcdNumber& r);
uint8_t ResidualSlope(SolveSelector selector, const BcdNumber& x, uint16_t kind, BcdNumber& m);

bool IsExactZero(const BcdNumber& n);
bool IsNegative(const BcdNumber& n);
BcdNumber Magnitude(BcdNumber n);
// n rounded half up to `digits` significant digits; false when that gives no number.
bool RoundTo(const BcdNumber& n, int digits, BcdNumber& out);
// a lies strictly beyond b in the direction.
bool IsBeyond(const BcdNumber& a, const BcdNumber& b, uint16_t direction);

}  // namespace fw::solve
