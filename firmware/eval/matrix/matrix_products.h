// Products of matrices and vectors, shared by the routing's entries.
#pragma once

namespace fw {

// ER0 = a matrix reference (the result goes into its slot), ER2 = a matrix reference:
// [ER0]'s matrix := [ER0]'s matrix x [ER2]'s matrix. R0 = 0 or the error's kind.
void MatMultiply();

}  // namespace fw
