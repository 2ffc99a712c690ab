// The element-wise, scalar and vector handlers of MatrixOpTable and their members called
// directly. ER0 = the first operand (a matrix or vector reference, and the result), ER2 =
// the second; R0 := 0 or the error's kind, the first operand then holding the special value
// of that kind: 3 for an operand of the wrong kind, 9 for an undefined slot, 8 for a bad
// argument, 1 after a break, else the failing element step's status. XR4 and QR8 kept.
#pragma once

namespace fw {

// Entry 0: the vector's length replaces the reference.
void VectorNorm();
// Element by element: Rnd( (entry 2, vectors too), Abs( (entry 1), and the 0x40 mark dropped
// with the exact form sought (the executive's preparation). The snap that ends a line whose
// value is a matrix or vector is the fourth member, FinishMatrixElements (matrix_operands.h).
void MatrixRnd();
void MatrixAbs();
void MatrixPrepareElements();
// Entries 11 and 12 (the number at ER2, of kind nibble below 6): every element times or
// divided by it, with the break key polled after each. The third member divides as the
// handlers of whole matrices do: whole numbers give exact fractions.
void MatrixTimesNumber();
void MatrixDivideByNumber();
void MatrixDivideByNumberChecked();
// Two vectors of one length: the dot product (entry 13) and the angle between them
// (entry 20) replace the first; the cross product (entry 14) goes into the first's slot as a
// 3-component vector.
void VectorPairNumber();
void VectorPairProduct();
void VectorPairAngle();
// Entry 18: ER0 names the result slot, ER2 holds n (1-4, else 8): the n x n identity.
void MatrixIdentity();
// Entry 19: the vector divided by its length (a zero vector gives 3).
void VectorUnit();

}  // namespace fw
