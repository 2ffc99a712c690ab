// Element steps and register-convention wrappers that the matrix handlers and the
// equation executive share. a and b are the element arrays at ER4 and ER6; offsets are
// byte offsets of elements. Products are BcdMulExact's, differences BcdSubExact's.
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
// [ER12] := [ER12] x a[R8].
void MatMulElementInto();
// ER6 += 14, then [ER6] := a[R8] x a[R9] - a[R10] x a[R11], [ER12] as scratch; R8 and R9
// changed; R0 := the subtraction's status.
void MatMinor2();

// Wrappers: ER0 := the destination (and ER2 := the source where that register is fixed).
void MulAtER6();       // [ER6] := [ER6] x [ER2]
void MulAtER8();       // [ER8] := [ER8] x [ER2]
void MulAtER12();      // [ER12] := [ER12] x [ER2]
void CopyER6ToER10();  // [ER10] := [ER6]
void CopyER4ToER6();   // [ER6] := [ER4]
void CopyToER6();      // [ER6] := [ER2]
void CopyToER8();      // [ER8] := [ER2]
void CopyToER10();     // [ER10] := [ER2]
void CopyER4ToER0();   // [ER0] := [ER4], ER2 := ER4

}  // namespace fw
