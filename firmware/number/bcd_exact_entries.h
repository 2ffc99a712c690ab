// The exact-value entries: the result stays an exact fraction (or root form) where the
// operands allow it and falls back to a decimal otherwise.
//
// Entry protocol unless said otherwise: ER0 = emulated address of the first operand and of
// the result, ER2 = that of the second; R0 := the result's kind (0 ordinary, 3 the error
// value) with R4-R15 and SP as they were.
#pragma once

namespace fw {

// [ER0] := [ER0] op [ER2]. A root form on either side goes to the root-form operator of the
// operation, which stores the result and the kind itself. Otherwise a special operand
// gives the error value; fractions and whole numbers are computed exactly, anything else
// in decimal. A 0x40-marked operand turns the result into a decimal, marked again only as
// the plain entries mark it.
void BcdAddExact();
void BcdSubExact();
void BcdMulExact();
void BcdDivExact();
// [ER0] := [ER0] / [ER2]: two plain numbers through BcdDivideToFraction, anything else
// through BcdDivExact.
void BcdExactDivCheck();
// [ER0] := [ER0] / [ER2]: an exact reduced fraction of two whole numbers, else the decimal
// quotient.
void BcdDivideToFraction();

// The exact one-argument family on [ER0]: fractions are treated as numerator and
// denominator, plain numbers in decimal.
void BcdReciprocalExact();
void BcdSquareExact();
void BcdSqrtExact();  // a root form at [ER0] is made plain first
void BcdCubeRoot();   // likewise
void BcdCubeExact();
// [ER0] := x^2: a root form through the root-form multiplication, anything else through
// BcdSquareExact. R0 as that leaves it.
void BcdPostfixSquare();

// The square root of [ER0] kept as an exact root form where the natural display shows one,
// else as BcdSqrtExact. R0 := the kind (or the root-form combiner's status).
void BcdSqrtRootForm();
// The handler of the root sign: under manual simplification on the natural display a
// fraction whose parts are perfect squares gives the unreduced fraction of their roots,
// and one that is not has its parts reduced first; then BcdSqrtRootForm.
void BcdRootSign();

// By FractionPartCode 0, 1, 2, 3: [ER0] := the whole part, the numerator, the denominator
// of a fraction, or its decimal value; a plain number gives itself. A kind other than plain
// or fraction gives the error value.
void BcdPartConvert0();
void BcdPartConvert1();
void BcdPartConvert2();
void BcdNormalizeCode3();

// Two whole numbers [ER0], [ER2] (neither zero nor flagged, else the error value):
// [ER0] := the fraction [ER0]/[ER2] (reduced, or unreduced under manual simplification),
// the unreduced mixed number of their quotient, or their greatest common divisor.
void BcdWholePairFraction();
void BcdWholePairQuotient();
void BcdWholePairGcd();

// [ER0] := the exact fraction that the number-form examination finds for a plain decimal
// at [ER0]: R0 := 0 with Z set when [ER0] is exact afterwards (it was already a fraction
// or a root form, or it became a fraction), else 1 with [ER0] unchanged. R4, R8, R12 and
// R14 kept.
void BcdToFraction();

}  // namespace fw
