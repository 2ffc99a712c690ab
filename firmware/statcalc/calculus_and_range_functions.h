// The special functions the scanner hands over to: they read their own arguments through
// the scanner's inner entry (or, for the range functions, their cell range) and leave the
// value in slot 0 of the frame. Entered with the token on top of the function stack and
// ER14 just after it; R2 = R0 = 0 or an error number.
#pragma once

namespace fw {

void EvalStepLoopFunction();   // 0x50, the sum over a stepped variable
void IntegrateGaussKronrod();  // 0x51
void EvalNumericDerivative();  // 0x52
void SheetRangeSum();          // 0x5B (and the unused 0x54-0x57)
void SheetRangeMin();          // 0x58
void SheetRangeMax();          // 0x59
void SheetRangeMean();         // 0x5A

}  // namespace fw
