// The public one-argument entries: ER0 = emulated address of the operand, replaced by the
// result. They return R0 = the result's kind (0 ordinary, 3 the error value) with R4-R15
// and SP as they were. A special operand gives the error value; the 0x40 mark does not
// survive.
#pragma once

namespace fw {

// One body. The logarithms, exponentials and the factorial first turn a compact root
// form into its decimal in place; the square root, reciprocal and square do not (a root
// form gives the error value).
void BcdLog10();       // log10 x
void BcdLn();          // ln x
void BcdExp();         // e^x
void BcdPow10();       // 10^x
void BcdFactorial();   // x!
void BcdSqrt();        // the square root
void BcdReciprocal();  // 1 / x
void BcdSquare();      // x^2

// |x| in place, in its own form (a root form stays one); a special operand becomes kind
// 3 (R0 = 3), anything else R0 = 0, the mark cleared.
void BcdAbs();
// The whole part toward zero, and x minus it (with the sign of x).
void BcdIntPart();
void BcdFracPart();
// log10(1 + x); a flagged or special operand gives the error value.
void BcdLog10OnePlus();

}  // namespace fw
