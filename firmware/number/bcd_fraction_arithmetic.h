// Exact fraction arithmetic on the work slots: the dispatcher with its exactness score,
// numerator/denominator arithmetic, the finishing routines that turn a pair into a result,
// and the whole-number division and greatest common divisor they rest on.
//
// A pair is a numerator carrying the sign over a positive denominator: the first operand
// as W0/W1, the second as W3/T2. FractionPartCode holds the score: 5, plus 5 for each
// fraction operand and 3 for each whole-number operand (BcdIsIntegerW0).
#pragma once

namespace fw {

// W0 := W0 op W1 by BcdFunctionCode (4 add, 5 subtract, 6 multiply, 7 divide; 8 and 9 add
// and subtract at user level). Score 12 or more: exact, finished by BcdPackFractionManual
// under manual simplification, else by BcdReduceFraction; codes 8 and 9 become 4 and 5.
// Below 12: the decimal worker of the code on the decimal values (8 and 9 rewritten to 4
// and 5 before their user-level workers). The result is not normalised again.
void BcdExactArithmetic();
// FractionPartCode := the score. Two plain operands (lead bytes below 0x0A): W3 := W1 and
// nothing else. Otherwise W0/W1 := the first operand and W3/T2 := the second, as pairs
// from score 11 on, else as decimal values over 1.
void BcdPrepareExactOperands();
// The same without the early return: two whole numbers score 11 and come back as n/1.
void BcdQuotientAsFraction();
// W0 := numerator, W1 := denominator (positive) of W0/W1 op W3/T2 by BcdFunctionCode 4-7,
// not reduced; under manual simplification a sum or difference is formed over the least
// common denominator.
void BcdFractionArith();

// W0 numerator, W1 denominator (positive): W0 := the reduced result, a mixed or proper
// fraction, a whole number when the denominator reduces to 1, or the decimal value of a
// fraction that does not fit the form. A zero numerator gives 0, a zero denominator
// BcdInvalidValue; a special W0 is returned unchanged.
void BcdReduceFraction();
// The same without splitting off the whole part: an improper fraction.
void BcdReduceFractionImproper();
// The same pair packed unreduced (W2 := 0); when numerator and denominator have a common
// divisor above 1 and the result is a fraction, the simplifiable mark and R0 := 1, else
// R0 := 0.
void BcdPackFractionManual();
// After BcdIntDivRem: W0 := the quotient W2 plus the remainder W0 over the divisor W1, as
// an unreduced mixed number (BcdPackFraction), or the quotient alone when nothing remains.
void BcdFractionStep();

// W1 := the greatest common divisor of |W0| and |W1| (Euclid's algorithm, exact on finite
// decimals), W0 := 0. gcd(x, 0) = |x| and gcd(0, 0) = 0. A special operand makes W0
// BcdInvalidValue.
void BcdGcd();
// W0 dividend, W1 divisor: W2 := the quotient truncated toward zero to at most 23 digits,
// W0 := the remainder exact for it, both with the dividend's sign, normalised; W1 kept. A
// dividend smaller than the divisor, or a negative divisor, gives quotient 0 and the
// dividend as remainder. A zero or special divisor makes W0 and W2 BcdInvalidValue; a
// special W0 is returned unchanged.
void BcdIntDivRem();

}  // namespace fw
