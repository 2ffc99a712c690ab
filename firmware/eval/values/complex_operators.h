// The operators of complex calculation (MODE_Main 0xC4) on two-part values.
#pragma once

namespace fw {

void EvalPolarEntry();  // the angle sign: a complex value from magnitude and angle
void ComplexAdd();
void ComplexSubtract();
void ComplexMultiply();
void ComplexDivide();
void ComplexNegate();
void ComplexPostfixReciprocal();

}  // namespace fw
