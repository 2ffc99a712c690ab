// Recognising exact forms of computed decimals: the simplest fraction within a tolerance,
// and rational multiples of pi whose denominator divides 25200. Both work on a group of
// five numbers (70 bytes) whose first holds the value.
#pragma once

namespace fw {

// ER0 = the group: when a fraction w + n/d is recognised, elements 0-2 := w, n, d (n and w
// with the value's sign) and R0 := 1; R0 := 0xFF when the magnitude lies outside 10^-8 ..
// below 10^7 (zero included) or is not whole from 10^6 on; R0 := 0 when no fraction of at
// most ten characters lies within the tolerance, with element 0 the value again.
void ExamineNumberForm();
// As ExamineNumberForm with 0xFF answered as 0; Z set when the answer is 0.
void ExamineNumberFormFlag();
// ER0 = the group: a value (w + r/d) x pi, d dividing 25200, gives element 0 := d, element
// 1 := r, element 2 := w, element 3 := the divisor of the reduction, d and r negative for a
// negative value, and R0 := 0xFF; R0 := 0 when there is no such form (zero and special
// values included).
void ConvertNumberForm();
// ER12 = a number, rounded in place half up to 19 digits; Z set when it is whole.
void IntegerAt19Digits();
// ER12 = the group (element 0 a positive value), ER10 = 448 bytes for the partial
// quotients: the simplest fraction within 4 x 10^(e - 17) of the value (e its exponent)
// to elements 0-2 (whole part, numerator, denominator) with R0 := 1, else R0 := 0.
void FindSimplestFraction();

// ER0 = a group of five numbers whose first is a plain decimal. R0 := 1 when a fraction
// w + n/d is recognised (the group's first three numbers become w, n and d), 0xFF when the
// magnitude is out of range, 0 when there is no fraction.
void ExamineNumberForm();
// ER0 = the same group. R0 := 0xFF when the value is (w + r/d) pi with d dividing 25200
// (the group's first three numbers become d, r and w), else 0.
void ConvertNumberForm();

}  // namespace fw
