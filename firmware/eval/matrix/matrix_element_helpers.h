// Element steps that the matrix handlers and the equation executive share. a and b are the
// element arrays at ER4 and ER6; offsets are byte offsets of elements. Products are
// BcdMulExact's, differences BcdSubExact's.
#pragma once

namespace fw {

// Zero-fills the 224 bytes at [ER0]; ER2 := 224.
void ClearMatrixSlot();
// [ER14 + ER0] := a[ER10] x b[ER12] - a[ER12] x b[ER10], [ER8] as scratch; R0 := the
// subtraction's status.
void VectorCrossComponent();
// [ER6 + ER8] := -[ER4 + ER8]; ER0 and ER8 := the destination.
void MatNegateElement();
// [ER12] := a[R8] x a[R10] x a[R11]; R9 := 0, R8 := R11; ER0 := ER6, ER2 := ER12 for the
// caller's addition or subtraction.
void MatTripleProduct();
// ER6 += 14, then [ER6] := a[R8] x a[R9] - a[R10] x a[R11], [ER12] as scratch; R8 and R9
// changed; R0 := the subtraction's status.
void MatMinor2();

}  // namespace fw
