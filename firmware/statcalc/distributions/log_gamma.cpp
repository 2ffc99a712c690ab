// ln(1 + v), ln Γ and ln B: the factorials from a table of ln k! up to 51 and from
// Stirling's series with one correction term above.
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/statcalc/distribution_constants.h"
#include "firmware/statcalc/distributions/distr_steps.h"
#include "firmware/statcalc/distributions/distribution_entry.h"
#include "firmware/statcalc/distributions/distribution_kernels.h"
#include "firmware/system/errors.h"
#include "runtime/register_file.h"

namespace fw {
namespace distr {

namespace {
constexpr uint8_t LargestTabled = 51;
// Entry i of the table is ln((i + 2)!) = ln Γ(i + 3).
constexpr unsigned FirstTabledArgument = 3;

}  // namespace

uint8_t Log1pAt(uint16_t v) {
  On(BcdLog10OnePlus, v);
  return Mul(v, ConstantAt(&DistrLn10));
}

uint8_t LnGammaAt(uint16_t y) {
  if (const uint8_t status = DistrCheckPositive(y); status != 0) return status;
  if (Equal(y, One()) || Equal(y, Two())) {
    Copy(y, Zero());
    return 0;
  }
  if (Equal(y, ConstantAt(&DistrHalf))) {
    Copy(y, ConstantAt(&DistrLnSqrtPi));
    return 0;
  }
  Frame frame(2);
  const uint16_t l = frame[0];
  const uint16_t h = frame[1];
  emu::Regs.SetER(0, l);
  emu::Regs.R[2] = LargestTabled;
  BcdFromByte();
  if (!Greater(y, l)) {
    // Nothing lies before the table: a y under 3 other than those above has no entry.
    const unsigned k = On(BcdToByte, y);
    if (k < FirstTabledArgument) return ArgumentError;
    Copy(y, static_cast<uint16_t>(ConstantAt(&LnFactorialTable) + BcdBytes * (k - FirstTabledArgument)));
    return 0;
  }
  Copy(l, y);
  Ln(l);
  Copy(h, y);
  Sub(h, ConstantAt(&DistrHalf));
  Mul(l, h);
  Copy(h, y);
  Mul(h, ConstantAt(&DistrTwelve));
  Reciprocal(h);
  Add(l, h);
  Sub(y, l);
  Negate(y);
  return Add(y, ConstantAt(&DistrLnSqrtTwoPi));
}

uint8_t LnBetaAt(uint16_t a, uint16_t b) {
  Frame frame(1);
  const uint16_t t = frame[0];
  Copy(t, a);
  AddAlt(t, b);
  if (const uint8_t status = LnGammaAt(a); status != 0) return status;
  if (const uint8_t status = LnGammaAt(t); status != 0) return status;
  Sub(a, t);
  Copy(t, b);
  if (const uint8_t status = LnGammaAt(t); status != 0) return status;
  return Add(a, t);
}

}  // namespace distr

using namespace distr;

void BcdLog1p() {
  Answer(Log1pAt(emu::Regs.ER(0)));
}
void LnGamma() {
  Answer(LnGammaAt(emu::Regs.ER(0)));
}
void LnBeta() {
  const uint16_t a = emu::Regs.ER(0);
  const uint16_t b = emu::Regs.ER(2);
  Answer(LnBetaAt(a, b));
}

}  // namespace fw
