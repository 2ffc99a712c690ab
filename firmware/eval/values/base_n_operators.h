// Base-N integer arithmetic (MODE_Main 2): signed 32-bit values, bitwise operators.
#pragma once

namespace fw {

// FunctionTokenTable entries: "Not(", "Neg(", "or", "xor", "xnor", "and".
void BaseNNot();
void BaseNNeg();
void BaseNOr();
void BaseNXor();
void BaseNXnor();
void BaseNAnd();

// R0 = the status of an operation, R6 = MODE_Main, the result at [ER12]. In MODE_Main 2 a
// successful result outside the signed 32-bit range turns into the math error 3; otherwise
// R0 stands. ER2 and R4-R15 kept.
void CheckBaseNRange();

}  // namespace fw
