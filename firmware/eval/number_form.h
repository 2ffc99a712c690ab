// Recognising exact forms of computed decimals.
#pragma once

namespace fw {

// ER0 = a group of three numbers whose first is a plain decimal: when an exact fraction is
// recognised, the group becomes its integer part, numerator and denominator and R0 is not
// 0; R0 := 0 (Z set) when there is none.
void ExamineNumberFormFlag();

}  // namespace fw
