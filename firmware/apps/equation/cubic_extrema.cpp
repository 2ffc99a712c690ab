// The local extrema of a solved cubic and the quadratic helpers they are found with.
#include <array>
#include <cstring>

#include "firmware/apps/equation/equation_results.h"
#include "firmware/number/bcd_display_settings.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/statcalc/result_storing.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/screen_states.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"

namespace fw {
namespace {

// Siml_AnsType value stored when the derivative has no two distinct real roots; the result
// screen's message tables have a page for this type.
constexpr uint8_t kNoExtremum = 5;
// CallCompareOperandCopies answers this when both roots are the same number. A double root of the
// derivative gives no extrema.
constexpr uint8_t kSameOperands = 0x01;

// The root sign of the number engine on a host number: d := sqrt d, kept exact where the
// natural display shows roots.
uint8_t RootSign(BcdNumber& d) {
  // Registers are saved because the buffer pass and BcdRootSign work through emu::Regs. The kind
  // is read from R[0] before they are put back, and d is overwritten only when the pass answered
  // nonzero.
  const emu::RegisterFile kept = emu::Regs;
  const unsigned pushed = emu::EmuPassBuffer(0, d.data(), BcdBytes);
  BcdRootSign();
  const uint8_t kind = emu::Regs.R[0];
  if (pushed != 0) emu::EmuPop(d.data(), BcdBytes);
  emu::Regs = kept;
  return kind;
}

}  // namespace

// Builds d as b times b first, then 4 times a times c in a local, and subtracts. Example: a 3, b
// 0, c -3 gives d = 0 - (-36) = 36.
uint8_t QuadDiscriminant(const BcdNumber& a, const BcdNumber& b, const BcdNumber& c, BcdNumber& d) {
  BcdNumber four_ac{};
  emu::CallBcdCopy(d.data(), b.data());
  emu::CallBcdMulExact(d.data(), b.data());
  emu::CallBcdSetSmallInt(4, four_ac.data());
  emu::CallBcdMulExact(four_ac.data(), a.data());
  emu::CallBcdMulExact(four_ac.data(), c.data());
  emu::CallBcdSubExact(d.data(), four_ac.data());
  return emu::CallBcdKind(d.data());
}

// d must hold the discriminant on entry, and RootSign's kind is not checked. Example: a 3, b 0, d
// 36 gives sqrt 6, two_a 6, x1 = 6 / 6 = 1 and x2 = -6 / 6 = -1.
uint8_t QuadraticRoots(const BcdNumber& a, const BcdNumber& b, BcdNumber& d, BcdNumber& x1, BcdNumber& x2) {
  BcdNumber minus_b = b;
  emu::CallBcdNegate(minus_b.data());
  RootSign(d);
  BcdNumber two_a{};
  emu::CallBcdSetSmallInt(2, two_a.data());
  emu::CallBcdMulExact(two_a.data(), a.data());
  x1 = minus_b;
  emu::CallBcdAddExact(x1.data(), d.data());
  x2 = minus_b;
  emu::CallBcdSubExact(x2.data(), d.data());
  const uint8_t first = emu::CallBcdExactDivCheck(x1.data(), two_a.data());
  const uint8_t second = emu::CallBcdExactDivCheck(x2.data(), two_a.data());
  // Both divisions always run; when both fail, the first one's status is answered.
  return first != 0 ? first : second;
}

// Coefficient k is multiplied by x 3-k times, so index 0 is the cubic term and index 3 the
// constant. Example: 1, 0, -3, 0 at x 1 gives 1 + 0 - 3 + 0 = -2.
uint8_t EvalCubic(const std::array<BcdNumber, 4>& coefficients, const BcdNumber& x, BcdNumber& y) {
  std::memset(y.data(), 0, BcdBytes);
  for (int k = 0; k < 4; ++k) {
    BcdNumber term = coefficients[k];
    for (int power = 3 - k; power > 0; --power) emu::CallBcdMulExact(term.data(), x.data());
    // The first term replaces y rather than being added to the zeroed buffer.
    if (k == 0) {
      y = term;
    } else {
      emu::CallBcdAddExact(y.data(), term.data());
    }
  }
  return emu::CallBcdKind(y.data());
}

void AppendEquationResult(const BcdNumber& number) {
  // The caller's registers come back unchanged, so several numbers can be appended in a row.
  const emu::RegisterFile kept = emu::Regs;
  emu::EmuPassBuffer(0, number.data(), BcdBytes);
  emu::Regs.R[2] = 1;
  emu::Regs.R[3] = 1;
  StoreResultForDisplay();
  emu::Regs = kept;
}

// Reads four coefficients from consecutive BcdBytes cells of APPWORK and forms the derivative 3a
// x^2 + 2b x + c. Example: x^3 - 3x gives 3x^2 - 3, discriminant 36, roots 1 and -1, and results
// appended as -1, 2, 1, -2.
uint8_t FindCubicExtrema() {
  std::array<BcdNumber, 4> k{};
  const uint8_t* cells = emu::APPWORK.Data();
  const bool drop = !NaturalDisplayOn();
  for (int i = 0; i < 4; ++i) {
    std::memcpy(k[i].data(), cells + i * BcdBytes, BcdBytes);
    emu::CallBcdPrepareOperand(k[i].data());
    if (drop) emu::CallBcdDropFlag(k[i].data());
  }
  BcdNumber a{}, b{}, d{};
  emu::CallBcdSetSmallInt(3, a.data());
  emu::CallBcdMulExact(a.data(), k[0].data());
  emu::CallBcdSetSmallInt(2, b.data());
  emu::CallBcdMulExact(b.data(), k[1].data());
  // A nonzero kind from the discriminant goes straight back as the status.
  if (const uint8_t status = QuadDiscriminant(a, b, k[2], d); status != 0) return status;
  // A zero or negative discriminant gives no two distinct critical points, so no extrema.
  if (emu::CallBcdSignOf(d.data()) == BcdSignPositive) {
    BcdNumber x1{}, x2{};
    if (const uint8_t status = QuadraticRoots(a, b, d, x1, x2); status != 0) return status;
    if (emu::CallCompareOperandCopies(x1.data(), x2.data()) != kSameOperands) {
      BcdNumber y1{}, y2{};
      if (const uint8_t status = EvalCubic(k, x1, y1); status != 0) return status;
      if (const uint8_t status = EvalCubic(k, x2, y2); status != 0) return status;
      // The root taken with minus the square root comes first.
      for (const BcdNumber* n : {&x2, &y2, &x1, &y1}) AppendEquationResult(*n);
      return 0;
    }
  }
  // Reached with a non-positive discriminant or equal roots. This is not an error, so 0 is
  // answered.
  Siml_AnsType = kNoExtremum;
  return 0;
}

}  // namespace fw
