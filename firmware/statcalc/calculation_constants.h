// Constant objects of the solve, integration, spreadsheet range, prime factorisation and
// normal tail routines, in the order they lie in the data space.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "firmware/number/bcd_number.h"

namespace fw {

// Exponent words, low byte first, written over the number 1 (or 1.5) to give the restart
// points of Solve: 1, -1, 1e-5, -1e-5, 1e-50, -1e-50, 1e7, -1e7.
extern const std::array<uint8_t, 16> SolveStartTable;

// The Gauss (7-point) and Kronrod (15-point) rule on [-1, 1], each value rounded to 23
// digits, in the order the integration walks them: the 7-point and the 15-point weight of
// the centre; each Gauss node with its 15-point and 7-point weight; each Kronrod node with
// its weight. Each number is an object of its own, and `LargestNumber` follows them.
extern const std::array<BcdNumber, 19> GaussKronrodConstants;

// 9.9999999999999999999999e99: all 23 digits 9.
extern const BcdNumber LargestNumber;

// The 100 composite numbers below 1000 prime to 2, 3 and 5, in increasing order: each the
// word byte 0 x 256 + byte 1 of its memory form, stored low byte first (49: 0x90 0x04).
extern const std::array<uint8_t, 200> CompositeSkipTable;

// 1009^2: a cofactor left after trial division by every prime below 1000 is proven prime
// only below it.
extern const BcdNumber PrimeFactorBound;

// The constant p and the coefficients b1 ... b5 of the polynomial approximation of the
// normal upper tail (Abramowitz and Stegun 26.2.17).
extern const std::array<BcdNumber, 6> NormalTailCoefficients;

}  // namespace fw
