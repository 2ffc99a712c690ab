// The inverse error function in two pieces: a rational function of y² for |y| <= 0.7 and
// one of √(-ln((1 - |y|) / 2)) beyond, with coefficients of eight to ten digits and no
// refinement step.
#include "firmware/statcalc/distribution_constants.h"
#include "firmware/statcalc/distributions/distr_steps.h"
#include "firmware/statcalc/distributions/distribution_kernels.h"
#include "firmware/system/errors.h"

namespace fw {
namespace distr {

namespace {

// sum := first + Σ z^i c_i over `terms` coefficients from `coefficients` on, polling the
// break key before each term; a failing addition's status returned.
uint8_t PowerSum(uint16_t sum, uint16_t first_coefficient, uint16_t coefficients, unsigned terms, uint16_t z,
                 const Frame& frame, unsigned scratch) {
  const uint16_t power = frame[scratch];
  const uint16_t term = frame[scratch + 1];
  Copy(sum, first_coefficient);
  Copy(power, One());
  for (unsigned i = 0; i < terms; ++i) {
    if (BreakPressed()) return BreakError;
    Mul(power, z);
    Copy(term, power);
    Mul(term, static_cast<uint16_t>(coefficients + BcdBytes * i));
    if (const uint8_t status = Add(sum, term); status != 0) return status;
  }
  return 0;
}

}  // namespace

uint8_t ErfInvCentralAt(uint16_t y) {
  Frame frame(5);  // z, N, D, power, term
  const uint16_t z = frame[0];
  const uint16_t n = frame[1];
  const uint16_t d = frame[2];
  Copy(z, y);
  Square(z);
  const uint16_t a = ConstantAt(&ErfInvCoefficients.central_numerator);
  if (const uint8_t status = PowerSum(n, a, a + BcdBytes, 3, z, frame, 3); status != 0) return status;
  if (const uint8_t status = PowerSum(d, One(), ConstantAt(&ErfInvCoefficients.central_denominator), 4, z, frame, 3);
      status != 0)
    return status;
  Mul(y, n);
  return Div(y, d);
}

uint8_t ErfInvTailAt(uint16_t q) {
  Frame frame(5);
  const uint16_t z = frame[0];
  const uint16_t n = frame[1];
  const uint16_t d = frame[2];
  Copy(z, q);
  Div(z, Two());
  Ln(z);
  Negate(z);
  SquareRoot(z);
  const uint16_t c = ConstantAt(&ErfInvCoefficients.tail_numerator);
  if (const uint8_t status = PowerSum(n, c, c + BcdBytes, 3, z, frame, 3); status != 0) return status;
  if (const uint8_t status = PowerSum(d, One(), ConstantAt(&ErfInvCoefficients.tail_denominator), 2, z, frame, 3);
      status != 0)
    return status;
  Copy(q, n);
  return Div(q, d);
}

uint8_t ErfInvCentralCopyAt(uint16_t y) {
  Frame frame(1);
  Copy(frame[0], y);
  const uint8_t status = ErfInvCentralAt(frame[0]);
  if (status == 0) Copy(y, frame[0]);
  return status;
}

uint8_t ErfInvTailCopyAt(uint16_t q) {
  if (IsZero(q)) {
    Copy(q, ConstantAt(&DistrPlusMax));
    return 0;
  }
  Frame frame(1);
  Copy(frame[0], q);
  const uint8_t status = ErfInvTailAt(frame[0]);
  if (status == 0) Copy(q, frame[0]);
  return status;
}

uint8_t ErfInvOfAreaAt(uint16_t p) {
  Frame frame(3);  // 2p, y, |y| (then w or q)
  const uint16_t y2 = frame[0];
  const uint16_t y = frame[1];
  const uint16_t v = frame[2];
  Copy(y2, p);
  Mul(y2, Two());
  Copy(y, y2);
  Sub(y, One());
  Copy(v, y);
  Abs(v);
  if (!Greater(v, ConstantAt(&ErfInvSplitPoint))) {
    const uint8_t status = ErfInvCentralCopyAt(y);
    if (status == 0) Copy(p, y);
    return status;
  }
  const uint16_t q = v;
  const uint16_t half = ConstantAt(&DistrHalfCopy);
  Copy(q, y2);
  if (!Less(p, half)) {
    Sub(q, Two());
    Negate(q);
  }
  const uint8_t status = ErfInvTailCopyAt(q);
  if (status != 0) return status;
  if (!Greater(p, half)) Negate(q);
  Copy(p, q);
  return 0;
}

}  // namespace distr
}  // namespace fw
