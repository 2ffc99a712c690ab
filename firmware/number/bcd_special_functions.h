// Factorial, permutations and combinations, quotient and remainder, and the logarithm
// helpers on the work slots.
#pragma once

namespace fw {

// W0 := W0! for a whole number in range, else BcdInvalidValue.
void BcdFactorialWorker();
// n in W0, r in W1; BcdFunctionCode 8: W0 := nPr, 9: W0 := nCr.
void BcdPermCombWorker();
// W0 := the integer quotient of W0 by W1, W1 := the remainder, R0 := 0; R0 := 1 when the
// operands are not whole numbers within its size limits.
void BcdDivRemWorker();
// W0 := log10 W1 / log10 W0 (the base in W0).
void BcdLogBaseWorker();
// W0 := log10(1 + W0) for |W0| below 1.
void BcdLogNearOne();

}  // namespace fw
