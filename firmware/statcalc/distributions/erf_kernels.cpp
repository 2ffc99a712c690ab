// The error function from fixed rational approximations: erf on |x| <= 0.5 in x², erfc in x
// up to 4 and in 1/x² beyond. No refinement follows, so the results carry the
// approximations' own error (about 7E-8 relative near 0, 7E-6 at x = 4).
#include "firmware/statcalc/distribution_constants.h"
#include "firmware/statcalc/distributions/distr_steps.h"
#include "firmware/statcalc/distributions/distribution_kernels.h"
#include "firmware/system/errors.h"
#include "runtime/register_file.h"

namespace fw {
namespace distr {

namespace {
// erf and erfc saturate from here on: the square would overflow.
constexpr int16_t SaturatedExponent = 50;

// The four numbers RationalEval works in.
enum BlockNumber : unsigned { Scratch, Power, Numerator, Denominator };

// Passes only the numerator's address: the evaluator reaches b1 just past an, where the struct
// lays the denominator. `first` is the frame index of the evaluator's four numbers.
template <std::size_t Degree>
uint8_t Rational(const RationalCoefficients<Degree>& table, uint16_t t, const Frame& frame, unsigned first) {
  return RationalEvalAt(Degree, ConstantAt(&table.numerator), t, frame[first]);
}

uint16_t Half() {
  return ConstantAt(&DistrHalfCopy);
}

}  // namespace

// Power holds t^i, and each term a_i t^i and b_i t^i is added to its sum. b_i lies at table + 14
// (degree + i), so for degree 2, b1 is 42 bytes after a0. The additions' statuses are answered
// when nonzero, and the division leaves the quotient in the Numerator number.
uint8_t RationalEvalAt(unsigned degree, uint16_t table, uint16_t t, uint16_t block) {
  const auto number = [&](unsigned k) { return static_cast<uint16_t>(block + BcdBytes * k); };
  const auto a = [&](unsigned i) { return static_cast<uint16_t>(table + BcdBytes * i); };
  const auto b = [&](unsigned i) { return static_cast<uint16_t>(table + BcdBytes * (degree + i)); };
  Copy(number(Power), One());
  Copy(number(Numerator), a(0));
  Copy(number(Denominator), One());
  for (unsigned i = 1; i <= degree; ++i) {
    if (BreakPressed()) return BreakError;
    Mul(number(Power), t);
    Copy(number(Scratch), number(Power));
    Mul(number(Scratch), a(i));
    if (const uint8_t status = Add(number(Numerator), number(Scratch)); status != 0) return status;
    Copy(number(Scratch), number(Power));
    Mul(number(Scratch), b(i));
    if (const uint8_t status = Add(number(Denominator), number(Scratch)); status != 0) return status;
  }
  return Div(number(Numerator), number(Denominator));
}

int ErfRegionOf(uint16_t x) {
  Frame frame(1);
  Copy(frame[0], x);
  Abs(frame[0]);
  // Exactly 0.5 still belongs to the small region.
  if (!Greater(frame[0], Half())) return 0;
  return IsNegative(x) ? -1 : 1;
}

uint8_t ErfSmallAt(uint16_t x) {
  Frame frame(5);  // t, then the evaluator's four
  Copy(frame[0], x);
  // erf x = x R(x²), so the sign of x carries through the final product.
  Square(frame[0]);
  if (const uint8_t status = Rational(ErfSmallCoefficients, frame[0], frame, 1); status != 0) return status;
  return Mul(x, frame[1 + Numerator]);
}

uint8_t ErfcLargeAt(uint16_t x) {
  Frame frame(6);  // F, t, then the evaluator's four
  const uint16_t f = frame[0];
  const uint16_t t = frame[1];
  // Up to 4 the rational gives F = e^(x²) erfc x directly. Beyond 4, F = (1/√π - t R(t)) / x with
  // t = 1/x², which the five steps form by subtracting and negating.
  if (!Greater(x, EngineConstant(4))) {
    if (const uint8_t status = Rational(ErfcMidCoefficients, x, frame, 2); status != 0) return status;
    Copy(f, frame[2 + Numerator]);
  } else {
    Copy(t, x);
    Square(t);
    Reciprocal(t);
    if (const uint8_t status = Rational(ErfcTailCoefficients, t, frame, 2); status != 0) return status;
    Copy(f, t);
    Mul(f, frame[2 + Numerator]);
    Sub(f, ConstantAt(&DistrInvSqrtPi));
    Div(f, x);
    Negate(f);
  }
  // x is only written from here on, once nothing can fail before the product.
  Copy(t, x);
  Square(t);
  Negate(t);
  Exp(t);
  const uint8_t status = Mul(t, f);
  Copy(x, t);
  return status;
}

uint8_t ErfAt(uint16_t x) {
  if (ExponentOf(x) >= SaturatedExponent) {
    const bool negative = IsNegative(x);
    Copy(x, One());
    if (negative) Negate(x);
    return 0;
  }
  const int region = ErfRegionOf(x);
  if (region == 0) return ErfSmallAt(x);
  Frame frame(1);
  const uint16_t e = frame[0];
  Copy(e, x);
  // For x < -0.5, erfc |x| - 1 = -erf |x| = erf x; for x > 0.5 the negation gives 1 - erfc x.
  if (region < 0) Abs(e);
  if (const uint8_t status = ErfcLargeAt(e); status != 0) return status;
  Sub(e, One());
  if (region > 0) Negate(e);
  Copy(x, e);
  return 0;
}

uint8_t ErfcAt(uint16_t x) {
  if (ExponentOf(x) >= SaturatedExponent) {
    // erfc tends to 2 at the far negative end and to 0 at the far positive end.
    Copy(x, IsNegative(x) ? Two() : Zero());
    return 0;
  }
  if (ErfRegionOf(x) == 0) {
    if (const uint8_t status = ErfSmallAt(x); status != 0) return status;
    Sub(x, One());
    Negate(x);
    return 0;
  }
  Frame frame(1);
  const uint16_t e = frame[0];
  Copy(e, x);
  Abs(e);
  if (const uint8_t status = ErfcLargeAt(e); status != 0) return status;
  if (IsNegative(x)) {
    // For negative x, erfc x = 2 - erfc |x|.
    Sub(e, Two());
    Negate(e);
  }
  Copy(x, e);
  return 0;
}

}  // namespace distr

using namespace distr;

void RationalEval() {
  const unsigned degree = emu::Regs.R[4];
  const uint16_t table = emu::Regs.ER(6);
  const uint16_t block = emu::Regs.ER(8);
  const uint16_t t = emu::Regs.ER(10);
  uint8_t status = 0;
  {
    // The register operands are read before the zero-number frame, which only saves and restores
    // R4-R15 around the evaluation, as the contract requires.
    Frame frame(0);
    status = RationalEvalAt(degree, table, t, block);
  }
  Answer(status);
}

void ErfRegion() {
  const int region = ErfRegionOf(emu::Regs.ER(0));
  // -1 becomes 0xFFFF in ER0.
  emu::Regs.SetER(0, static_cast<uint16_t>(region));
}

void Erf() {
  Answer(ErfAt(emu::Regs.ER(0)));
}
void Erfc() {
  Answer(ErfcAt(emu::Regs.ER(0)));
}

}  // namespace fw
