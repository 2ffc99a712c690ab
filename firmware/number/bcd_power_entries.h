// Powers and roots at the level of the evaluator's tokens.
#pragma once

namespace fw {

void BcdPowerExact();    // [ER0] := [ER0] ^ [ER2], exact where possible
void BcdPowerGeneral();  // the power of a two-part base to a two-part exponent
void BcdXthRoot();       // [ER0] := the [ER0]-th root of [ER2]
void BcdPostfixReciprocal();
void BcdPostfixCube();
void BcdComplexSquare();  // two-part z^2
void BcdComplexCube();    // two-part z^3
void BcdPowerSetup();     // the reciprocal of the two-part value at [ER0]

// The engine's entries of the exact power (ER0 = base, ER2 = exponent) and root (ER0 =
// index, ER2 = radicand): [ER0] := the result, R0 := its kind; R4-R15 and SP kept.
void BcdPowerExactEntry();
void BcdRootExactEntry();
// ER0 = a two-part base (and result), ER2 = a real exponent: [ER0] := z^y, R0 := the kind.
void BcdPowerGeneralCore();

}  // namespace fw
