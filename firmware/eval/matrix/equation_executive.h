// The calculation executive of the equation application: simultaneous linear equations of
// 2-4 unknowns and polynomial equations of degree 2-4 (MODE_sub 1-6), from the coefficients
// the coefficient screen left in slots 0 and 1, to the solutions in slot 3, the history and
// KEKKADATA. R0 := 0, 1 after a break, 3 for a singular system or a failed normalisation,
// else the first failing step's status.
#pragma once

#include <cstdint>

namespace fw {

void ExecuteCalculation();

// Zero-fills STACK1 and STACK2, the 448 bytes from 0xBEC8.
void ClearWorkArea448();
// R0 = the number of resolvent roots in the records from 0xBFA8: ER0 := the root to take
// (a lone real root, or the largest real one, which the ordering kernels put at 0xBED6).
void ExecSelectRootRecord();
// R0 = 0: the two real roots ordered, else the three; ER0 := 0xBED6, the largest.
void ExecRunSolverKernel();

}  // namespace fw
