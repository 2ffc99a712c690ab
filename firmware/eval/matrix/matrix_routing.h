// The matrix and vector routing of the token dispatcher: the kinds of the operands decide
// between the number path and an entry of MatrixOpTable, whose temporary slots it manages.
#pragma once

#include <cstdint>

namespace fw {

// R1 = token, R5 = pass counter (1 for a one-operand token, 0xFF after the second pass of a
// two-operand one), ER12 = frame (slot 0 the only or left operand, slot 1 the right one).
// R2 = 0 and R0 = 0xFF: the number path. R2 = 0 and R0 = entry: call that MatrixOpTable
// entry (Sikisyori2 written back). R2 nonzero: the dispatch ends with that status.
void RouteMatrixOperands();

inline constexpr uint8_t RouteToNumberPath = 0xFF;

}  // namespace fw

namespace fw {

// The temporary slots 5-9 of a scan, one bit each in a mask (bit 7 slot 5 ... bit 3 slot 9).
// R0 = mask: R4 := the first free slot (Z clear), or 0 with Z set when all five are taken.
// R5 is changed.
void FindFreeTempSlot();
// R0 = mask, R4 = slot 5-9: R0 := the mask with the slot taken (MarkTempSlot) or free
// (FreeTempSlot). R4 kept, R5 changed.
void MarkTempSlot();
void FreeTempSlot();
// Exchanges the frame's slots 0 and 1 (one value each); XR0 kept.
void SwapOperands();

// MatrixOpTable entries 7 and 8: slot 0 (a copy of slot 1's matrix) := its square or cube,
// by products with slot 1. R0 = the products' status.
void MatrixSquare();
void MatrixCube();
// MatrixOpTable entry 5: every element of [ER0]'s matrix or vector times -1, by entry 11
// with a -1 put into slot 1. R0 = that entry's status.
void NegateMatrixOperand();

}  // namespace fw
