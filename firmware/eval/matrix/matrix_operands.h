// Matrix and vector operands of the scanner: the names that load a reference, and the
// finishing of a reference that ends a calculation.
#pragma once

namespace fw {

// Matrix and vector names (0xFB 0x20-0xFB 0x2F): a scanner-class handler, R2 answered.
void LoadMatrixReference();
// ER0 = a value that should be a matrix or vector reference: every element adjusted,
// R0 = 0; anything else is marked as the special value of kind 3, R0 = 3.
void FinishMatrixElements();

}  // namespace fw
