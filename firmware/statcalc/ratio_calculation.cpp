/*
 * Solves a ratio for its missing place as X = f0 · f2 / f1, taking the three known values from
 * APPWORK and swapping the first two when MODE_sub is 2, so A : B = C : X gives B·C/A. The
 * caller's registers are saved first, and every exit restores them with only R0 changed. The
 * product is checked through BcdComplexPartSelect and refused if zero. It is then reset into the
 * input state, stored in KEKKADATA with a zero imaginary part and appended to history.
 */
#include "firmware/statcalc/ratio_calculation.h"

#include <array>
#include <cstring>

#include "firmware/apps/matvcteqn_work.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_pair_operators.h"
#include "firmware/statcalc/result_storing.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/history.h"
#include "firmware/system/display/busy_indicator.h"
#include "firmware/system/errors.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"
#include "runtime/services.h"

namespace fw {
namespace {

constexpr uint16_t kResetBytes = 270;
constexpr uint8_t kRootFormFlag = 0x80;
constexpr uint8_t kFractionFlag = 0x20;
constexpr int kLargeExponent = 50;

using Pair = std::array<uint8_t, 2 * BcdBytes>;

// The service's exponent word is read as signed, so tiny values give negative exponents.
int DecimalExponent(const uint8_t* number) {
  return static_cast<int16_t>(emu::CallBcdExponentOf(number));
}

// The exponent test is applied only when neither the root-form nor the fraction flag is set in the
// lead byte.
bool Plain(const uint8_t* number) {
  return (number[0] & (kRootFormFlag | kFractionFlag)) == 0;
}

}  // namespace

void ExecuteTwoTemplateCalc() {
  const emu::RegisterFile kept = emu::Regs;
  ShowBusyIndicator();
  const uint8_t* values = emu::APPWORK.Data();
  const bool second_variant = MODE_sub == 2;
  std::array<uint8_t, BcdBytes> f0{}, f1{}, f2{};
  std::memcpy(f0.data(), values + (second_variant ? BcdBytes : 0), BcdBytes);
  std::memcpy(f1.data(), values + (second_variant ? 0 : BcdBytes), BcdBytes);
  std::memcpy(f2.data(), values + 2 * BcdBytes, BcdBytes);
  emu::SvcTestSetup2D();
  if (emu::Regs.R[0] != 1)
    for (auto* n : {&f0, &f1, &f2}) emu::CallBcdPrepareOperand(n->data());

  // Dividing first keeps two huge (or two tiny) factors from leaving the exponent range.
  const int e0 = DecimalExponent(f0.data());
  const int e2 = DecimalExponent(f2.data());
  // With e0 = 60 and e2 = 55, both are at least 50, so f0 is divided by f1 before the multiply by
  // f2 can overflow.
  const bool divide_first = Plain(f0.data()) && Plain(f2.data()) &&
                            ((e0 <= -kLargeExponent && e2 <= -kLargeExponent) ||
                             (e0 >= kLargeExponent && e2 >= kLargeExponent));
  if (divide_first) {
    emu::CallBcdExactDivCheck(f0.data(), f1.data());
    emu::CallBcdMulExact(f0.data(), f2.data());
  } else {
    emu::CallBcdMulExact(f0.data(), f2.data());
    emu::CallBcdExactDivCheck(f0.data(), f1.data());
  }

  Pair result{};
  std::memcpy(result.data(), f0.data(), BcdBytes);
  {
    const unsigned pushed = emu::EmuPassBuffer(0, result.data(), result.size());
    BcdComplexPartSelect();
    const uint8_t status = emu::Regs.R[0];
    // Bytes go back into `result` only when EmuPassBuffer reports that it pushed them.
    if (pushed != 0) emu::EmuPop(result.data(), result.size());
    if (status != 0) {
      emu::Regs = kept;
      emu::Regs.R[0] = status;
      return;
    }
  }
  std::memcpy(f0.data(), result.data(), BcdBytes);
  emu::CallBcdDropFlag(f0.data());
  // A zero lead byte after the flag is dropped marks a zero result, which is refused as a math
  // error.
  if (f0[0] == 0) {
    emu::Regs = kept;
    emu::Regs.R[0] = MathError;
    return;
  }
  ResetInputForResult(EquationResults, kResetBytes);
  std::memset(result.data(), 0, result.size());
  std::memcpy(result.data(), f0.data(), BcdBytes);
  emu::CallBcdSetSmallInt(0, result.data() + BcdBytes);
  std::memcpy(emu::KEKKADATA.Data(), result.data(), result.size());
  AppendHistoryEntry();
  emu::Regs = kept;
  emu::Regs.R[0] = 0;
}

}  // namespace fw
