// The operators of complex calculation (MODE_Main 0xC4) on two-part values.
#pragma once

namespace fw {

// Z set when the imaginary parts of both operands ([ER0 + 14] and [ER12 + 42]) are zero;
// XR0 kept.
void BothImagPartsZero();

void EvalPolarEntry();  // the angle sign: a complex value from magnitude and angle
void ComplexAdd();
void ComplexSubtract();
void ComplexMultiply();
void ComplexDivide();
void ComplexNegate();
void ComplexPostfixReciprocal();

}  // namespace fw
