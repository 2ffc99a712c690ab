// Manual simplification of fraction results: the simplify command reduces the fraction in
// the scanner's slot 0 step by step or by a typed divisor.
#pragma once

namespace fw {

// ER0 = the value, ER2 = the divisor slot (the number 1): divides by the smallest common
// prime factor. R0 := 0, or 3 / 8 with the value replaced by a special value of that kind;
// the divisor slot := the factor used, or the no-factor marker.
void SimplifyPairWithDivisor();
// ER0 = the value, ER2 = the divisor slot holding the typed divisor (1-9999): divides by
// it. R0 := 0, or 3 / 5 / 8 as above.
void SimplifyPairStatus();

// ER0 = a whole number from 2 to 9999: replaced by its smallest prime factor; R0 := 0. A
// number below 2 has none and is left as it is.
void SmallestPrimeFactor();

}  // namespace fw
