// The handlers of FunctionTokenTable that belong to the evaluator itself.
//
// Calling convention (set up by DispatchToken): ER0 = ER12 = the first operand, which
// receives the result; ER2 = ER12 + 28 = the second operand; R6 =
// MODE_Main. Each returns its status in R0 (0 success) with R6, ER12 and SP as it found
// them.
#pragma once

namespace fw {

void TokenNotHandled();   // R0 := 2: the token computes nothing here
void TokenPassThrough();  // R0 := 0, the operand unchanged: "(" and "="

// The exact arithmetic; in base-N calculation a result outside the signed 32-bit range
// is the math error 3.
void EvalAdd();
void EvalSubtract();
void EvalMultiply();
void EvalNegate();
// Exact division; in base-N calculation the quotient is cut to its integer part first.
void EvalDivide();
// Division with remainder: the integer quotient to [ER0], the remainder to [ER2].
void EvalQuotientRemainder();
// x / 100, the degree-minute-second mark dropped first.
void EvalPercent();

// The angle marks: the value taken in degrees, radians or grads, converted into the unit
// of SETUP_ANGLE.
void EvalDegreeMark();
void EvalRadianMark();
void EvalGradMark();

// "^(": the exact power, or in complex calculation the general one when either operand
// has an imaginary part.
void EvalPower();

// The second-argument forms of "Pol(" and "Rec(": both results of the coordinate
// conversion, snapped, stored into the variables x (slot 7) and y (slot 8).
void EvalPolResult();
void EvalRecResult();

// "f(" and "g(": the stored function at the operand, refused with the memory error 14
// when less than 1700 bytes of emulated stack remain.
void EvalFunctionF();
void EvalFunctionG();

}  // namespace fw
