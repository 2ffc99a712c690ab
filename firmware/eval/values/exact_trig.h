// "sin(", "cos(" and "tan(": exact values for the angles that have one, else the number
// engine's functions.
#pragma once

namespace fw {

// ER0 = operand and result, R2 = angle unit (0 for SETUP_ANGLE); R0 := the kind.
void EvalSin();
void EvalCos();
void EvalTan();

}  // namespace fw
