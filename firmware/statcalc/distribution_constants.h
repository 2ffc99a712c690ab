// Constant objects of the distribution routines, in the order they lie in the data space.
#pragma once

#include <array>
#include <cstddef>

#include "firmware/number/bcd_number.h"

namespace fw {

// A rational approximation (a0 + a1 t + ... + an t^n) / (1 + b1 t + ... + bn t^n). The
// denominator lies directly after the numerator: the evaluator finds b1 at a0 + 14 (n + 1).
template <std::size_t Degree>
struct RationalCoefficients {
  std::array<BcdNumber, Degree + 1> numerator;  // a0 ... an
  std::array<BcdNumber, Degree> denominator;    // b1 ... bn
};

// The inverse error function in two ranges: a central approximation in y^2 and one for the
// tail; the denominators without their constant term 1.
struct ErfInvCoefficientTables {
  std::array<BcdNumber, 4> central_numerator;    // a0 ... a3
  std::array<BcdNumber, 4> central_denominator;  // b1 ... b4
  std::array<BcdNumber, 4> tail_numerator;       // c0 ... c3
  std::array<BcdNumber, 2> tail_denominator;     // d1, d2
};

extern const BcdNumber DistrHalf;         // 0.5
extern const BcdNumber DistrTwelve;       // 12
extern const BcdNumber DistrPlusMax;      // 9.99e99
extern const BcdNumber DistrMinusMax;     // -9.99e99
extern const BcdNumber DistrLn10;         // ln 10, rounded
extern const BcdNumber DistrSqrt2;        // √2
extern const BcdNumber DistrSqrtPiHalf;   // √π / 2
extern const BcdNumber DistrSqrtTwoPi;    // √(2π)
extern const BcdNumber DistrInvSqrtPi;    // 1 / √π
extern const BcdNumber DistrLnSqrtPi;     // ln √π
extern const BcdNumber DistrLnSqrtTwoPi;  // ln √(2π)
// The convergence tolerance 3e-7 of the incomplete beta and gamma functions, twice.
extern const BcdNumber DistrTolerance;
extern const BcdNumber DistrToleranceCopy;
// Entry i is ln((i + 2)!): ln k! for k = 2 ... 51, each rounded to 23 digits.
extern const std::array<BcdNumber, 50> LnFactorialTable;
extern const BcdNumber DistrHalfCopy;                       // 0.5 once more
extern const RationalCoefficients<2> ErfSmallCoefficients;  // erf(x) / x for |x| <= 0.5, t = x^2
extern const RationalCoefficients<6> ErfcMidCoefficients;   // erfc for 0.5 < x <= 4, t = x
extern const RationalCoefficients<3> ErfcTailCoefficients;  // erfc for x > 4, t = 1 / x^2
extern const BcdNumber ErfInvSplitPoint;                    // 0.7
extern const ErfInvCoefficientTables ErfInvCoefficients;

}  // namespace fw
