// Recognising exact forms of computed decimals.
#pragma once

namespace fw {

// ER0 = a group of three numbers whose first is a plain decimal: when an exact fraction is
// recognised, the group becomes its integer part, numerator and denominator and R0 is not
// 0; R0 := 0 (Z set) when there is none.
void ExamineNumberFormFlag();

// ER0 = a group of five numbers whose first is a plain decimal. R0 := 1 when a fraction
// w + n/d is recognised (the group's first three numbers become w, n and d), 0xFF when the
// magnitude is out of range, 0 when there is no fraction.
void ExamineNumberForm();
// ER0 = the same group. R0 := 0xFF when the value is (w + r/d) pi with d dividing 25200
// (the group's first three numbers become d, r and w), else 0.
void ConvertNumberForm();

}  // namespace fw
