// Constant objects that the evaluator's routines read from the emulated data space.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "firmware/number/bcd_number.h"

namespace fw {

// Results recognised as multiples of pi have a denominator that divides this (25200).
extern const BcdNumber PiFormCommonDenominator;

// The 47 scientific constants of the tokens 0xFD30-0xFD5E (ScientificConstants), number i
// at offset 14 i, and two spare zero bytes.
extern const std::array<uint8_t, 660> ScientificConstantTable;

// Unit conversion factors: entry k serves the conversion codes 2k + 1 (multiply) and
// 2k + 2 (divide), one entry per pair of the conversion list (UnitConversions); the rest
// are zero.
inline constexpr std::size_t UnitFactorCount = 156;
extern const std::array<BcdNumber, UnitFactorCount> UnitFactorTable;

// Base-N integer arithmetic: the digits of 2147483647, the limit 2^31 as a number, and the
// powers 10^9 ... 10 as 32-bit little-endian words.
extern const std::array<uint8_t, 10> DecimalLimitDigits;
extern const BcdNumber Int32RangeLimit;
extern const std::array<uint8_t, 36> PowersOfTenTable;

// Exact values of sine (15, 30, 45, 60, 75 degrees) and tangent (15, 30, 60, 75 degrees):
// the decimal values, each directly followed in the data space by the same values in exact
// form (the sine ones 70 bytes on, the tangent ones 56 bytes on).
extern const std::array<BcdNumber, 5> SineValueTable;
extern const std::array<BcdNumber, 5> SineExactTable;
extern const std::array<BcdNumber, 4> TangentValueTable;
extern const std::array<BcdNumber, 4> TangentExactTable;

}  // namespace fw
