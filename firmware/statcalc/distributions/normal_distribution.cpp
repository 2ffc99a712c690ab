// The normal density, the probability between two bounds and the inverse normal.
#include "firmware/apps/distr_work.h"
#include "firmware/statcalc/distribution_constants.h"
#include "firmware/statcalc/distributions/distr_steps.h"
#include "firmware/statcalc/distributions/distribution_entry.h"
#include "firmware/statcalc/distributions/distribution_kernels.h"
#include "firmware/system/errors.h"

namespace fw {

namespace {

using namespace distr;
// From |z| >= 100 the density is far below the smallest number.
constexpr int16_t NegligibleDensityExponent = 2;

// σ must be positive. z = (x - μ)/σ; an overflowing quotient or |z| of 100 or more gives 0, else
// the density is e^(-z²/2) / (σ√(2π)). Example: x = 3, μ = 1, σ = 2 give z = 1, e^-0.5 = 0.6065, /
// 2 = 0.3033, / 2.5066 = 0.1210.
WorkerOutcome NormalPdSteps() {
  if (const uint8_t status = DistrCheckPositive(DistrSigma); status != 0) return Refused(status);
  Frame frame(1);
  const uint16_t z = frame[0];
  Copy(z, DistrX);
  Sub(z, DistrMu);
  if (Div(z, DistrSigma) != 0) return Done(DistrStoreZero());
  // Tested before squaring, so the steps below only see |z| under 100 and z²/2 under 5000.
  if (ExponentOf(z) >= NegligibleDensityExponent) return Done(DistrStoreZero());
  Square(z);
  Div(z, Two());
  Negate(z);
  Exp(z);
  Div(z, DistrSigma);
  Div(z, ConstantAt(&DistrSqrtTwoPi));
  return Done(DistrStoreResult(z));
}

// (bound - μ) / σ; an overflowing quotient stands at ±9.99E99.
void Standardize(uint16_t into, uint16_t bound) {
  // σ is positive, so the saturated sign follows the bound's side of μ.
  Copy(into, bound);
  Sub(into, DistrMu);
  if (Div(into, DistrSigma) != 0) {
    Copy(into, ConstantAt(&DistrPlusMax));
    if (Less(bound, DistrMu)) Negate(into);
  }
}

// erf of a bound within ±0.5, erfc of its magnitude beyond.
uint8_t ErfOrErfc(uint16_t bound, int& region) {
  // region is taken before bound is overwritten. The caller reads its sign, positive above and
  // negative below, to turn erfc back into erf: 1 - erfc(x) above and erfc(|x|) - 1 below.
  region = ErfRegionOf(bound);
  if (region == 0) return ErfAt(bound);
  Abs(bound);
  return ErfcAt(bound);
}

WorkerOutcome NormalCdSteps() {
  if (const uint8_t status = DistrCheckPositive(DistrSigma); status != 0) return Refused(status);
  if (Greater(DistrLower, DistrUpper)) return Refused(ArgumentError);
  Frame frame(2);
  const uint16_t a = frame[0];
  const uint16_t b = frame[1];
  Standardize(a, DistrLower);
  Standardize(b, DistrUpper);
  // Also catches two bounds that both saturated to the same ±9.99E99.
  if (Equal(a, b)) return Done(DistrStoreZero());
  Div(a, ConstantAt(&DistrSqrt2));
  Div(b, ConstantAt(&DistrSqrt2));
  int ra = 0;
  int rb = 0;
  if (const uint8_t status = ErfOrErfc(a, ra); status != 0) return Refused(status);
  if (const uint8_t status = ErfOrErfc(b, rb); status != 0) return Refused(status);
  // b >= a, so these are the only pairs; each gives erf(b) - erf(a).
  const uint16_t p = b;
  if (ra > 0) {  // both tails above
    Sub(p, a);
    Negate(p);
  } else if (ra == 0 && rb == 0) {
    Sub(p, a);
  } else if (ra == 0) {
    Add(p, a);
    Sub(p, One());
    Negate(p);
  } else if (rb < 0) {
    Sub(p, a);
  } else if (rb == 0) {
    Sub(p, a);
    Add(p, One());
  } else {
    Add(p, a);
    Sub(p, Two());
    Negate(p);
  }
  // Φ(b) - Φ(a) = (erf(b/√2) - erf(a/√2)) / 2. Example: bounds -1 and 1 with μ = 0, σ = 1 give
  // ±0.7071, both beyond ±0.5; erfc(0.7071) = 0.3173 twice, then 2 - 0.6346 = 1.3654, halved to
  // 0.6827.
  Div(p, Two());
  return Done(DistrStoreResult(p));
}

WorkerOutcome InverseNormalSteps() {
  if (const uint8_t status = DistrCheckPositive(DistrSigma); status != 0) return Refused(status);
  if (const uint8_t status = DistrCheckUnitInterval(DistrArea); status != 0) return Refused(status);
  if (IsZero(DistrArea)) return Done(DistrStoreMinusMax());
  if (Equal(DistrArea, One())) return Done(DistrStorePlusMax());
  Frame frame(4);
  const uint16_t w = frame[0];
  const uint16_t m = frame[1];
  const uint16_t limit = frame[2];
  const uint16_t x = frame[3];
  Copy(w, DistrArea);
  // w = erfinv(2p - 1), so x = μ + σ√2·w below.
  if (const uint8_t status = ErfInvOfAreaAt(w); status != 0) return Refused(status);
  // Whether |w σ √2| stays below 9.99E99, decided without forming the product.
  const bool small_sigma = Less(DistrSigma, One());
  Copy(m, small_sigma ? DistrSigma : One());
  const uint16_t n = small_sigma ? One() : DistrSigma;
  Mul(m, w);
  Abs(m);
  Copy(limit, ConstantAt(&DistrPlusMax));
  Div(limit, n);
  Div(limit, ConstantAt(&DistrSqrt2));
  // With σ < 1 the test is σ|w| < 9.99E99/√2, otherwise |w| < 9.99E99/σ/√2; neither side can
  // overflow. Example: p = 0.975, σ = 2, μ = 10 give w ≈ 1.3859 and x ≈ 1.3859 × 2.8284 + 10 =
  // 13.92.
  if (Less(m, limit)) {
    Copy(x, w);
    Mul(x, DistrSigma);
    Mul(x, ConstantAt(&DistrSqrt2));
    if (Add(x, DistrMu) == 0) return Done(DistrStoreResult(x));
  }
  // Reached when the product would overflow or adding μ fails; the result saturates toward w's
  // sign.
  return Done(SignOf(w) == BcdSignPositive ? DistrStorePlusMax() : DistrStoreMinusMax());
}

}  // namespace

void NormalPd() {
  AnswerWorker(NormalPdSteps());
}
void NormalCd() {
  AnswerWorker(NormalCdSteps());
}
void InverseNormal() {
  AnswerWorker(InverseNormalSteps());
}

}  // namespace fw
