// Entries of the exact-value families that the number utilities and the one-argument
// entries call.
#pragma once

namespace fw {

// [ER0] := its plain decimal value (a fraction converted, a plain number kept; any other
// flag nibble gives the error value); R0 := the kind.
void BcdNormalizeCode3();

// [ER0] := [ER0] op [ER2], keeping exact fractions where the operands allow; R0 := the
// kind.
void BcdAddExact();
void BcdSubExact();
void BcdMulExact();
// [ER0] := [ER0] / [ER2] as a fraction or a decimal, chosen by the two lead bytes.
void BcdExactDivCheck();
// [ER0] := the fraction [ER0]/[ER2] of two whole numbers; R0 := the kind.
void BcdWholePairFraction();
// [ER0] := the square root of [ER0]: kept as an exact root form where it can be
// (BcdRootSign), or exact for fractions only (BcdSqrtExact); R0 := the kind.
void BcdRootSign();
void BcdSqrtExact();
// [ER0] := [ER0]^2 through the exact one-argument family; R0 := the kind.
void BcdPostfixSquare();

}  // namespace fw
