// The binomial and Poisson probabilities: a point probability from the logarithms of its
// factors, a cumulative one from the incomplete beta or gamma function (no sum of point
// probabilities).
#include "firmware/apps/distr_work.h"
#include "firmware/statcalc/distribution_constants.h"
#include "firmware/statcalc/distributions/distr_steps.h"
#include "firmware/statcalc/distributions/distribution_entry.h"
#include "firmware/statcalc/distributions/distribution_kernels.h"
#include "firmware/system/errors.h"

namespace fw {

namespace {

using namespace distr;
// Passed to Refused for p, N and λ. The marked outcome leaves 0xFF in R1, and the list walk stops
// on it, while a refused x only fills its own row with the error value.
constexpr bool Shared = true;
// p below 1E-15 and N from 1E97 on are refused.
constexpr int16_t SmallestPExponent = -15;
constexpr int16_t LargestTrialsExponent = 97;

// The binomial types' common checks; a refusal is returned, else nothing.
bool BinomialRefused(WorkerOutcome& outcome) {
  // The order decides which status wins when several parameters are bad: p first, then x, then N.
  // Only p's and N's refusals are marked shared; the tiny-p math error and x's refusal are not.
  if (const uint8_t status = DistrCheckUnitInterval(DistrP); status != 0) {
    outcome = Refused(status, Shared);
  } else if (!IsZero(DistrP) && ExponentOf(DistrP) < SmallestPExponent) {
    outcome = Refused(MathError);
  } else if (const uint8_t x_status = DistrCheckWhole(DistrX); x_status != 0) {
    outcome = Refused(x_status);
  } else if (const uint8_t n_status = DistrCheckPositiveWhole(DistrTrials); n_status != 0) {
    outcome = Refused(n_status, Shared);
  } else {
    return false;
  }
  return true;
}

WorkerOutcome BinomialPdSteps() {
  WorkerOutcome refused;
  if (BinomialRefused(refused)) return refused;
  if (ExponentOf(DistrTrials) >= LargestTrialsExponent) return Refused(MathError);
  // With p = 0 all mass lies on 0, and with p = 1 all of it lies on N; both cases are answered
  // here, before ln p or ln(1 - p) is taken.
  if (IsZero(DistrP)) return Done(IsZero(DistrX) ? DistrStoreOne() : DistrStoreZero());
  if (Equal(DistrP, One())) return Done(Equal(DistrX, DistrTrials) ? DistrStoreOne() : DistrStoreZero());
  if (IsNegative(DistrX) || Greater(DistrX, DistrTrials)) return Done(DistrStoreZero());
  // Computes C(N, x) p^x (1-p)^(N-x) as exp((N-x) ln(1-p) - ln B(x+1, N-x+1) + x ln p - ln(N+1)),
  // since (N+1) B(x+1, N-x+1) = 1 / C(N, x). For N = 2, x = 1, p = 0.5: -0.693 + 1.792 - 0.693 -
  // 1.099 = -0.693, and e^-0.693 = 0.5.
  Frame frame(4);
  const uint16_t d = frame[0];
  const uint16_t l = frame[1];
  const uint16_t e = frame[2];
  const uint16_t t = frame[3];
  Copy(d, DistrTrials);
  SubAlt(d, DistrX);
  Copy(l, DistrP);
  Negate(l);
  Log1pAt(l);
  Mul(l, d);
  AddAlt(d, One());
  Copy(e, DistrX);
  AddAlt(e, One());
  if (const uint8_t status = LnBetaAt(e, d); status != 0) return Refused(status);
  if (BreakPressed()) return Refused(BreakError);
  Sub(l, e);
  Copy(t, DistrP);
  Ln(t);
  Mul(t, DistrX);
  Add(l, t);
  Copy(t, DistrTrials);
  Log1pAt(t);
  Sub(l, t);
  Exp(l);
  return Done(DistrStoreResult(l));
}

WorkerOutcome PoissonPdSteps() {
  if (const uint8_t status = DistrCheckPositive(DistrLambda); status != 0) return Refused(status, Shared);
  if (const uint8_t status = DistrCheckWhole(DistrX); status != 0) return Refused(status);
  if (IsNegative(DistrX)) return Done(DistrStoreZero());
  Frame frame(2);
  const uint16_t l = frame[0];
  const uint16_t t = frame[1];
  // P(X = x) = e^(x ln λ - λ - ln x!), with ln x! taken as ln Γ(x + 1). For λ = 2, x = 1 the
  // exponent is ln 2 - 2 - 0 = -1.307, which gives 0.271.
  Copy(l, DistrX);
  AddAlt(l, One());
  // A math error from ln Γ is answered as probability 0, not refused.
  if (const uint8_t status = LnGammaAt(l); status == MathError) {
    return Done(DistrStoreZero());
  } else if (status != 0) {
    return Refused(status);
  }
  if (BreakPressed()) return Refused(BreakError);
  Add(l, DistrLambda);
  Copy(t, DistrLambda);
  Ln(t);
  Mul(t, DistrX);
  Sub(t, l);
  Exp(t);
  return Done(DistrStoreResult(t));
}

WorkerOutcome BinomialCdSteps() {
  WorkerOutcome refused;
  if (BinomialRefused(refused)) return refused;
  if (IsNegative(DistrX)) return Done(DistrStoreZero());
  // When x >= N the whole support is covered, so the answer is 1 without the beta function. Past
  // this test N - x, the beta parameter b, is at least 1.
  if (!Less(DistrX, DistrTrials)) return Done(DistrStoreOne());
  Frame frame(5);
  const uint16_t p = frame[0];
  const uint16_t r = frame[1];
  const uint16_t s = frame[2];
  const uint16_t a = frame[3];
  const uint16_t b = frame[4];
  // P(X <= x) = I_(1-p)(N-x, x+1) = 1 - I_p(x+1, N-x). Here r = (x+2)/(N+3), which equals BetaI's
  // own split (a+1)/(a+b+2) for a = x+1, b = N-x; for N = 10, x = 3 it is 5/13.
  Copy(p, DistrP);
  Copy(r, DistrX);
  AddAlt(r, Two());
  Copy(s, DistrTrials);
  AddAlt(s, EngineConstant(3));
  Div(r, s);
  Copy(a, DistrX);
  AddAlt(a, One());
  Copy(b, DistrTrials);
  SubAlt(b, DistrX);
  uint8_t status = 0;
  // The fraction converges fast on the side of the mean: 1 - I_p(x + 1, N - x) above it,
  // I_(1-p)(N - x, x + 1) below.
  if (Greater(p, r)) {
    status = BetaIAt(p, a, b);
    if (status == 0) {
      Sub(p, One());
      Negate(p);
    }
  } else {
    Sub(p, One());
    Negate(p);
    status = BetaIAt(p, b, a);
  }
  if (status != 0) return Refused(status);
  return Done(DistrStoreResult(p));
}

WorkerOutcome PoissonCdSteps() {
  if (const uint8_t status = DistrCheckPositive(DistrLambda); status != 0) return Refused(status, Shared);
  if (const uint8_t status = DistrCheckWhole(DistrX); status != 0) return Refused(status);
  if (IsNegative(DistrX)) return Done(DistrStoreZero());
  Frame frame(2);
  const uint16_t a = frame[0];
  const uint16_t y = frame[1];
  // P(X <= x) = Q(x + 1, λ), the upper regularized incomplete gamma; for λ = 2, x = 0 this is e^-2
  // = 0.135.
  Copy(a, DistrX);
  AddAlt(a, One());
  Copy(y, DistrLambda);
  if (const uint8_t status = GammaQAt(y, a, ConstantAt(&DistrToleranceCopy)); status != 0)
    return Refused(status);
  return Done(DistrStoreResult(y));
}

}  // namespace

// Each entry hands the native outcome to the routine contract: the status goes in R0 and the
// shared mark in R1.
void BinomialPd() {
  AnswerWorker(BinomialPdSteps());
}
void PoissonPd() {
  AnswerWorker(PoissonPdSteps());
}
void BinomialCd() {
  AnswerWorker(BinomialCdSteps());
}
void PoissonCd() {
  AnswerWorker(PoissonCdSteps());
}

}  // namespace fw
