// Element-wise sums and differences of two matrices or two vectors, and the helpers that
// find the operands' sizes and elements (the matrix routines share them).
#pragma once

namespace fw {

// ER0, ER2 = two references of one kind (matrix 0x6_, vector 0x9_) whose slots have the
// same size: each element of [ER0]'s slot := itself + (or -) the element of [ER2]'s slot.
// R0 := 0, or 3 for kinds or sizes that differ (an undefined slot, or one whose size lies
// outside 1-4, included; [ER0] then holds the error value), or the kind of a failing
// element operation. R4-R15 kept.
void BcdMatrixAdd();
void BcdMatrixSubtract();

// R4, R6 = slot numbers (low nibbles kept). ER8 := the size pair of slot R4 (R8 rows, R9
// columns), ER2 := MatKanriAll's address; Z when the pair is 0.
void BcdTokenHelperA();
// ER0 := the size pair of slot R6 from the table at ER2; Z when it is 0; R2 := 9.
void BcdTokenHelperD();
// R2 := 9. Z clear when ER8 and ER0 differ; else ER4 := the element block of slot R4, Z
// and S from R8.
void BcdTokenHelperB();
// ER2 := 14 x (4 x R12 + R13) and ER0 := ER4 + ER2: the element in row R12, column R13 of
// the block at ER4.
void BcdTokenHelperC();

}  // namespace fw
