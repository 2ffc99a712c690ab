// The native kernels of the polynomial equation solvers: the exact cases of the executive's
// root finder (repeated roots, Ferrari's factor when the resolvent has a double root), the
// ordering of real roots and the merging of equal roots. They compute with the number
// engine's exact entries on the coefficient and work areas of the equation overlay
// (EqnCoefArea, EqnWorkArea), so roots stay exact root forms where the engine can hold them.
// A kernel given a record array is handed the bytes from its start to the end of RAM.
//
// Root records are 56 bytes: real part, imaginary part, then the multiplicity (16 bits; 0
// marks an empty record).
#pragma once

#include <cstdint>
#include <span>

namespace fw {

// EqnCoefArea+84 := (4 P3^3 + Q^2) / 27 from P3 (+56) and Q (+70); the division's status.
uint8_t PolyDiscriminantTerm();
// The resolvent quantities of the monic quartic at EqnWorkArea+238..280: -I/4 and J/8 to
// EqnCoefArea+56/+70 (and EqnWorkArea+420/+434); 1 when both are zero.
uint8_t PolyPrepareCubicTerms();
// EqnWorkArea+336 := p^2 - 4r of the depressed quartic, with its intermediate terms kept.
void PolyPrepareQuarticTerms();
// Two double roots y = +-w of the depressed quartic: 2 (3 for inequalities) when written,
// 4 when they are complex and complex results are off, 0 when not applicable.
uint8_t PolyRootPairFromSquareRoot(std::span<uint8_t> records);
// The cubic's exact double root: 1 with record 0 the simple and record 1 the double root.
uint8_t PolyRootPairFromCoefficients(std::span<uint8_t> records);
// Ferrari's quadratic factor (index 0 or 1) when the resolvent has a double root: 1 when
// set up in EqnCoefArea (x^2 + (+14) x + (+28)).
uint8_t PolyStoreReducedRoots(uint8_t index);
// The exact check that EqnWorkArea+406 - s is a double root given records 0 and 1:
// the number of records then in use, or 0.
uint8_t PolyRootLoopComplex(std::span<uint8_t> records);
// The triple root of the quartic (the exact checks skipped when `argument` is not 0): 2
// with the larger root first, or 0.
uint8_t PolyTestRootTerms(std::span<uint8_t> records, uint8_t argument);
// Equal roots merged into one record with their multiplicities added, records sorted (real
// roots descending, then complex ones); at most four records. The number of distinct
// roots, or in the inequality application a pattern code.
uint8_t MarkDuplicateRoots(std::span<uint8_t> records, uint8_t count);

// Converted routines: the real parts of the two (B) or three (A) records at EqnWorkArea
// into EqnCoefArea+14, +28 (+42) in descending order.
void EquationWorkVariantA();
void EquationWorkVariantB();

}  // namespace fw
