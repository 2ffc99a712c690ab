// The regularized incomplete beta and gamma functions: Lentz's continued fractions and the
// gamma series, each with a fixed step limit past which the answer is the time-out.
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/statcalc/distribution_constants.h"
#include "firmware/statcalc/distributions/distr_steps.h"
#include "firmware/statcalc/distributions/distribution_entry.h"
#include "firmware/statcalc/distributions/distribution_kernels.h"
#include "firmware/system/errors.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace fw {
namespace distr {

namespace {
// The gamma series takes at most 900 terms and the gamma fraction 201 steps; the beta fraction
// stops at 300 through CounterAtLimit.
constexpr unsigned SeriesTerms = 900;
constexpr unsigned LastGammaFractionStep = 200;
// The gamma fraction's c starts at 1 scaled by 10^30, a large start value for Lentz's method.
constexpr int16_t InitialSmallReciprocalExponent = 30;

// The beta fraction's counter reads 300 when its lead digit is 3 and its exponent 2.
bool CounterAtLimit(uint16_t m) {
  // m counts 1, 2, 3 and so on, so 3 and 30 share the lead digit but not the exponent; 300 is the
  // first value to match.
  uint8_t lead = 0;
  LoadByte(m, lead);
  return lead == 0x03 && ExponentOf(m) == 2;
}

}  // namespace

// Tests |u| <= |v| w; the gamma series passes the term, the sum and the tolerance.
bool SeriesConvergedAt(uint16_t u, uint16_t v, uint16_t w) {
  Frame frame(2);
  Copy(frame[0], u);
  Abs(frame[0]);
  Copy(frame[1], v);
  Abs(frame[1]);
  Mul(frame[1], w);
  return !Greater(frame[0], frame[1]);
}

bool RatioConvergedAt(uint16_t v, uint16_t epsilon) {
  Frame frame(1);
  Copy(frame[0], v);
  Sub(frame[0], One());
  Abs(frame[0]);
  return !Greater(frame[0], epsilon);
}

uint8_t BetaPrefactorAt(uint16_t x, uint16_t a, uint16_t b) {
  Frame frame(2);
  const uint16_t l = frame[0];
  const uint16_t m = frame[1];
  // Computes exp(a ln x + b ln(1 - x) - ln B(a, b)), with ln(1 - x) taken as log1p of -x. A math
  // error from ln B makes the prefactor 0 and counts as success.
  Copy(l, a);
  if (const uint8_t status = LnBetaAt(l, b); status == MathError) {
    Copy(x, Zero());
    return 0;
  } else if (status != 0) {
    return status;
  }
  Negate(l);
  Copy(m, x);
  Ln(m);
  Mul(m, a);
  Add(l, m);
  Negate(x);
  Log1pAt(x);
  Mul(x, b);
  Add(x, l);
  return Exp(x);
}

uint8_t BetaFractionAt(uint16_t x, uint16_t a, uint16_t b) {
  Frame frame(11);
  const uint16_t qab = frame[0];
  const uint16_t qap = frame[1];
  const uint16_t qam = frame[2];
  const uint16_t c = frame[3];
  const uint16_t d = frame[4];
  const uint16_t h = frame[5];
  const uint16_t m = frame[6];
  const uint16_t m2 = frame[7];
  const uint16_t e = frame[8];
  const uint16_t u = frame[9];
  const uint16_t delta = frame[10];
  // Start of Lentz's method: c = 1, d = 1 / (1 - (a + b) x / (a + 1)), h = d.
  Copy(qab, a);
  Add(qab, b);
  Copy(qap, a);
  Add(qap, One());
  Copy(qam, a);
  Sub(qam, One());
  Copy(c, One());
  Copy(d, x);
  Mul(d, qab);
  Div(d, qap);
  Sub(d, One());
  Negate(d);
  Reciprocal(d);
  Copy(h, d);
  Copy(m, Zero());
  // u := first + second, a denominator or factor of the step.
  const auto sum = [&](uint16_t first, uint16_t second) {
    Copy(u, first);
    Add(u, second);
    return u;
  };
  // d := 1 + e d, c := 1 + e / c, d := 1 / d: one step of Lentz's method.
  const auto lentz = [&] {
    Mul(d, e);
    Add(d, One());
    // e is used up here in forming e / c; each step computes it afresh.
    Div(e, c);
    Copy(c, e);
    Add(c, One());
    Reciprocal(d);
  };
  for (;;) {
    if (BreakPressed()) return BreakError;
    AddAlt(m, One());
    Copy(m2, m);
    Mul(m2, Two());
    // The even step.
    Copy(e, m);
    Mul(e, x);
    Copy(u, b);
    Sub(u, m);
    Mul(e, u);
    Div(e, sum(qam, m2));
    Div(e, sum(a, m2));
    lentz();
    Mul(h, d);
    Mul(h, c);
    // The odd step.
    Copy(e, x);
    Negate(e);
    Div(e, sum(a, m2));
    Mul(e, sum(a, m));
    Mul(e, sum(qab, m));
    Div(e, sum(qap, m2));
    lentz();
    Copy(delta, d);
    Mul(delta, c);
    // A nonzero status from the h product is answered; a zero h ends with 0 before the ratio test.
    if (const uint8_t status = Mul(h, delta); status != 0) return status;
    if (IsZero(h)) {
      Copy(x, Zero());
      return 0;
    }
    // Converged when the step's factor d c lies within 3E-7 of 1.
    if (RatioConvergedAt(delta, ConstantAt(&DistrTolerance))) {
      Copy(x, h);
      return 0;
    }
    if (CounterAtLimit(m)) return TimeOutError;
  }
}

uint8_t BetaIAt(uint16_t x, uint16_t a, uint16_t b) {
  if (const uint8_t status = DistrCheckUnitInterval(x); status != 0) return status;
  if (IsZero(x) || Equal(x, One())) {
    Copy(x, IsZero(x) ? Zero() : One());
    return 0;
  }
  Frame frame(3);
  const uint16_t t = frame[0];
  const uint16_t r = frame[1];
  const uint16_t s = frame[2];
  Copy(t, x);
  // t := the prefactor x^a (1 - x)^b / B(a, b), which both branches share.
  if (const uint8_t status = BetaPrefactorAt(t, a, b); status != 0) return status;
  Copy(r, a);
  Add(r, One());
  Copy(s, a);
  Add(s, b);
  Add(s, Two());
  Div(r, s);
  // Below (a + 1)/(a + b + 2) the fraction of I_x(a, b) is used directly; otherwise I = 1 -
  // I_(1-x)(b, a), with a and b swapped. For a = b = 2 the split is 0.5, so x = 0.3 takes the
  // direct branch.
  if (Less(x, r)) {
    if (const uint8_t status = BetaFractionAt(x, a, b); status != 0) return status;
    Div(x, a);
    return Mul(x, t);
  }
  Sub(x, One());
  Negate(x);
  if (const uint8_t status = BetaFractionAt(x, b, a); status != 0) return status;
  Div(x, b);
  Mul(x, t);
  Sub(x, One());
  return Negate(x);
}

uint8_t GammaPrefactorAt(uint16_t x, uint16_t a) {
  Frame frame(2);
  const uint16_t l = frame[0];
  const uint16_t t = frame[1];
  // Forms x := a ln x - x - ln Γ(a), then e^x; a math error from ln Γ makes the prefactor 0.
  Copy(l, x);
  Ln(l);
  Mul(l, a);
  Negate(x);
  Add(x, l);
  Copy(t, a);
  if (const uint8_t status = LnGammaAt(t); status == MathError) {
    Copy(x, Zero());
    return 0;
  } else if (status != 0) {
    return status;
  }
  Sub(x, t);
  return Exp(x);
}

uint8_t GammaPSeriesAt(uint16_t x, uint16_t a, uint16_t tolerance) {
  if (const uint8_t status = DistrCheckNonNegative(x); status != 0) return status;
  if (IsZero(x)) {
    Copy(x, Zero());
    return 0;
  }
  Frame frame(3);
  const uint16_t ap = frame[0];
  const uint16_t sum = frame[1];
  const uint16_t delta = frame[2];
  // P(a, x) = e^-x x^a / Γ(a) times the sum 1/a + x/(a(a+1)) + ...; the first term is 1/a, and
  // each later term is the one before times x / (a + n).
  Copy(ap, a);
  Copy(sum, a);
  Reciprocal(sum);
  Copy(delta, sum);
  for (unsigned counter = SeriesTerms; counter != 0; --counter) {
    if (BreakPressed()) return BreakError;
    Add(ap, One());
    Mul(delta, x);
    Div(delta, ap);
    if (const uint8_t status = Add(sum, delta); status != 0) return status;
    if (SeriesConvergedAt(delta, sum, tolerance)) {
      if (const uint8_t status = GammaPrefactorAt(x, a); status != 0) return status;
      return Mul(x, sum);
    }
  }
  return TimeOutError;
}

uint8_t GammaQFractionAt(uint16_t x, uint16_t a, uint16_t tolerance) {
  Frame frame(7);
  const uint16_t b = frame[0];
  const uint16_t c = frame[1];
  const uint16_t d = frame[2];
  const uint16_t h = frame[3];
  const uint16_t i = frame[4];
  const uint16_t an = frame[5];
  const uint16_t delta = frame[6];
  // Fraction start: b = x + 1 - a, c = 1 scaled by 10^30, d = 1 / b, h = d.
  Copy(b, x);
  Add(b, One());
  Sub(b, a);
  Copy(c, One());
  emu::Regs.SetER(0, c);
  emu::Regs.SetER(2, InitialSmallReciprocalExponent);
  BcdScaleByPowerOfTen();
  Copy(d, b);
  Reciprocal(d);
  Copy(h, d);
  Copy(i, Zero());
  for (;;) {
    if (BreakPressed()) return BreakError;
    AddAlt(i, One());
    Copy(an, i);
    // Step i: an = -i (i - a), b grows by 2, then d = 1 / (an d + b) and c = b + an / c.
    Sub(an, a);
    Mul(an, i);
    Negate(an);
    Add(b, Two());
    Mul(d, an);
    Add(d, b);
    Reciprocal(c);
    Mul(c, an);
    Add(c, b);
    Reciprocal(d);
    Copy(delta, d);
    Mul(delta, c);
    if (const uint8_t status = Mul(h, delta); status != 0) return status;
    if (IsZero(h)) {
      Copy(x, Zero());
      return 0;
    }
    if (RatioConvergedAt(delta, tolerance)) {
      if (const uint8_t status = GammaPrefactorAt(x, a); status != 0) return status;
      return Mul(x, h);
    }
    // i counts only to 201, so its byte value suffices; a 201st step without convergence ends in
    // the time-out.
    if (On(BcdToByte, i) > LastGammaFractionStep) return TimeOutError;
  }
}

uint8_t GammaQAt(uint16_t x, uint16_t a, uint16_t tolerance) {
  if (const uint8_t status = DistrCheckNonNegative(x); status != 0) return status;
  if (const uint8_t status = DistrCheckPositive(a); status != 0) return status;
  Frame frame(1);
  Copy(frame[0], a);
  Add(frame[0], One());
  // Below a + 1 the series for P is used and Q = 1 - P; from a + 1 on, the fraction gives Q. For a
  // = 1, x = 2 the fraction is used.
  if (Less(x, frame[0])) {
    const uint8_t status = GammaPSeriesAt(x, a, tolerance);
    if (status == 0) {
      Sub(x, One());
      Negate(x);
    }
    return status;
  }
  return GammaQFractionAt(x, a, tolerance);
}

}  // namespace distr

using namespace distr;

namespace {

// x at [ER0], a at [ER2], the third operand on the stack.
struct ThreeOperands {
  // Read when the object is built, so it must exist before any Frame moves SP off the stacked
  // word.
  uint16_t x = emu::Regs.ER(0);
  uint16_t a = emu::Regs.ER(2);
  uint16_t third = StackedOperand();
};

}  // namespace

void BetaI() {
  const ThreeOperands o;
  Answer(BetaIAt(o.x, o.a, o.third));
}
void GammaQ() {
  const ThreeOperands o;
  Answer(GammaQAt(o.x, o.a, o.third));
}
void SeriesConverged() {
  const ThreeOperands o;
  Answer(SeriesConvergedAt(o.x, o.a, o.third) ? 1 : 0);
}
void RatioConverged() {
  // Only two operands: nothing is read from the stack.
  const uint16_t v = emu::Regs.ER(0);
  const uint16_t epsilon = emu::Regs.ER(2);
  Answer(RatioConvergedAt(v, epsilon) ? 1 : 0);
}

}  // namespace fw
