// The special functions behind the distributions: the rational evaluator and the error
// function pieces, the inverse error function, log-gamma, and the incomplete beta and gamma
// functions with their continued fractions and series. Converted routines: x at [ER0]
// (replaced by the result on success), a second operand at [ER2], a third operand's address
// as the word on top of the emulated stack; status in R0 (see distribution_entry.h); R4-R15
// and SP kept.
#pragma once

#include <cstdint>

namespace fw {

// R4 = degree n, ER6 = the coefficient table (a0 ... an, then b1 ... bn), ER10 = t, ER8 = four
// numbers of the caller's: scratch, power, numerator, denominator. The numerator number
// receives (a0 + ... + an t^n) / (1 + b1 t + ... + bn t^n).
void RationalEval();
// ER0 := 0 for |x| <= 0.5, 1 for x > 0.5, 0xFFFF for x < -0.5.
void ErfRegion();
void Erf();
void Erfc();

void BcdLog1p();  // ln(1 + v)
// ln Γ(y) for y = 0.5, 1, 2, whole y from 3 to 51 and any y above 51.
void LnGamma();
void LnBeta();  // ln B(a, b), b at [ER2]

void BetaI();   // I_x(a, b); b stacked
void GammaQ();  // Q(a, x); the tolerance stacked
// Tests, nothing stored: R0 = 1 when |[ER0]| <= |[ER2]| x [stacked], else 0; and when
// |[ER0] - 1| <= [ER2].
void SeriesConverged();
void RatioConverged();

namespace distr {

// The same from native steps, on emulated addresses, and the pieces that only these steps
// call.
uint8_t RationalEvalAt(unsigned degree, uint16_t table, uint16_t t, uint16_t block);
int ErfRegionOf(uint16_t x);
uint8_t ErfSmallAt(uint16_t x);   // erf x, |x| <= 0.5
uint8_t ErfcLargeAt(uint16_t x);  // erfc x, x > 0.5
uint8_t ErfAt(uint16_t x);
uint8_t ErfcAt(uint16_t x);
// [p] := erfinv(2p - 1) for the area p, 0 < p < 1.
uint8_t ErfInvOfAreaAt(uint16_t p);
uint8_t ErfInvCentralCopyAt(uint16_t y);
uint8_t ErfInvTailCopyAt(uint16_t q);  // 9.99E99 for 0
uint8_t ErfInvCentralAt(uint16_t y);   // erfinv y for |y| <= 0.7
uint8_t ErfInvTailAt(uint16_t q);      // |erfinv y| from q = 1 - |y|
uint8_t Log1pAt(uint16_t v);
uint8_t LnGammaAt(uint16_t y);
uint8_t LnBetaAt(uint16_t a, uint16_t b);
uint8_t BetaIAt(uint16_t x, uint16_t a, uint16_t b);
uint8_t BetaPrefactorAt(uint16_t x, uint16_t a, uint16_t b);  // x^a (1 - x)^b / B(a, b)
uint8_t BetaFractionAt(uint16_t x, uint16_t a, uint16_t b);   // the continued fraction of I_x(a, b)
uint8_t GammaQAt(uint16_t x, uint16_t a, uint16_t tolerance);
uint8_t GammaPSeriesAt(uint16_t x, uint16_t a, uint16_t tolerance);    // P(a, x) by the series
uint8_t GammaQFractionAt(uint16_t x, uint16_t a, uint16_t tolerance);  // Q(a, x) by the continued fraction
uint8_t GammaPrefactorAt(uint16_t x, uint16_t a);                      // e^(a ln x - x - ln Γ(a))
bool SeriesConvergedAt(uint16_t u, uint16_t v, uint16_t w);
bool RatioConvergedAt(uint16_t v, uint16_t epsilon);

}  // namespace distr
}  // namespace fw
