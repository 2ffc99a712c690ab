// The token dispatcher: applies one operator or function token to the values of the scan
// frame through the function-token table (numbers) or the matrix-operation table
// (matrix and vector operands).
#pragma once

#include <cstdint>

namespace fw {

// ER0 = token (R1 = 0xFE or 0xFA for a unit conversion, else 0), ER12 = frame, R11 =
// number-stack depth, R6 = nesting kind (kept). Checks the operand kinds, takes the left
// operand of a two-operand token from the number stack (R11 drops by one value), calls the
// token's handler, cleans up a numeric result and leaves R2 = status with the result in
// slot 0; while an argument is only stepped over a math or argument error becomes zero.
// R0-R5 are not kept; SP is.
void DispatchToken();

// R1 = an engineering-suffix token 0xDD-0xE7, R0 = MODE_Main, ER12 = frame: slot 0 (both
// parts in complex calculation) made decimal and scaled by 10^(18 - 3k), k counted from
// 0xDD with 0xE3 at 7. R0 := the kind of the last part scaled. R4-R7 kept.
void ApplyEngineeringSuffix();

}  // namespace fw
