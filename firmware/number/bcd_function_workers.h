// Factorial, permutations and combinations, quotient and remainder, the logarithm
// helpers and the angle of a point, on the work slots.
#pragma once

namespace fw {

// W0 := W0! for a whole number in range, else BcdInvalidValue.
void BcdFactorialWorker();
// n in W0, r in W1; BcdFunctionCode 8: W0 := nPr, 9: W0 := nCr.
void BcdPermCombWorker();
// W0 := the integer quotient of W0 by W1, W1 := the remainder, R0 := 0. R0 := 1 (the
// slots left where the tests stopped) unless both operands are positive, below 10^10 and
// less than ten powers of ten apart, and the quotient and remainder are below 10^10 with
// no remainder digit below 10^-3.
void BcdDivRemWorker();
// Exponent words in BCD: ER0 := ER0 - ER2, C set on a borrow. The first form subtracts
// 0x0110 (ER2 := 0x0110), so C is set exactly for a positive number below 10^10. Leaves.
void BcdExpWordMinus110();
void BcdExpWordSubtract();
// W0 := log10 W1 / log10 W0 (the base in W0).
void BcdLogBaseWorker();
// W0 := log10(1 + W0) for |W0| below 1, else the error value.
void BcdLogNearOne();
// W0 := the angle of the point (x, y) = (W0, W1) in the unit of AngleUnitByte, from minus
// a half turn (excluded) to a half turn; the error value for (0, 0) or a special operand.
void BcdPolarAngleWorker();

}  // namespace fw
