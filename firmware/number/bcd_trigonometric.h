// Circular and hyperbolic functions and their inverses on W0, and their helpers.
//
// The workers read the code word at BcdFunctionCode (member: 1, 2, 3) and BcdFunctionGroup
// (8 sin/cos/tan, 9 their inverses, 0x0A sinh/cosh/tanh, 0x0B their inverses), and the
// angle unit in AngleUnitByte (below 5 degrees, 5 radians, above 5 grads). The result is
// left in W0, the error value for an argument out of range; W1-W3 and T0-T2 are
// clobbered, except that the arctangent (code word 0x0903) leaves T0-T2 as they were.
#pragma once

namespace fw {

// W0 := sin, cos or tan of W0 in the angle unit.
void BcdTrigWorker();
// W0 := asin, acos or atan of W0, as an angle in the angle unit.
void BcdInverseTrigWorker();
// W0 := sinh, cosh, tanh (group 0x0A) or asinh, acosh, atanh (group 0x0B) of W0.
void BcdHyperbolicWorker();

// W1 := the quarter turn Q in the angle unit (90, pi/2, 100), and W1 := 100 / Q.
void BcdLoadQuarterTurnW1();
void BcdLoadPerQuarterTurnW1();

// W0 = a remainder r in hundredths of a quarter turn (|r| <= 50), with the units and
// tens digits of the whole number of quarter turns in BcdQuadrantUnits and
// BcdQuadrantTens and the argument's sign in BcdTrigSign: W0 := |r| / 100, normalised;
// BcdQuadrantUnits := a selector whose lowest bit says that sine and cosine change places,
// BcdTrigSign := the sign of the result. A special W0 is left as it is.
void BcdTrigQuadrant();

// W0 := 1 + (W0 / W1)^2; BcdNormSwap := 0.
void BcdOnePlusQuotientSquare();
// W0 = x, W1 = 1, W3 = x: W0 := sqrt(x^2 + 1) (BcdFunctionCode 1) or sqrt(x^2 - 1) (2),
// formed from 1/x for |x| of 1 or more so that x^2 is never needed; W1 := W3.
void BcdRootSquarePlusMinusOne();
// W0 = a, W1 = b: D := b - a and S := a + 1 (a + W3 in group 0x0A). BcdFunctionCode 3:
// W0 := S, W1 := D; codes 1 and 2: W0 := sqrt(S x D), W1 := W3. T2 is clobbered.
void BcdRootOneMinusSquare();

}  // namespace fw
