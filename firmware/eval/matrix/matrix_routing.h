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
