#include "firmware/statcalc/manual_simplification.h"

#include <array>

#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_fraction_form.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/statcalc/simplify_setting.h"
#include "firmware/system/errors.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;
constexpr uint8_t kNotDivisible = 5;
// The divisor slot's answer when no factor was used.
constexpr uint8_t kNoFactorLead = 0x70;
constexpr std::size_t kMarkByte = 7;
constexpr unsigned kLargestFactor = 9999;

// Three numbers on the emulated stack for the parts and their quotients.
class SimplifyFrame {
 public:
  SimplifyFrame() {
    emu::EmuPush(nullptr, 3 * BcdBytes);
    base_ = Regs.SP;
  }
  ~SimplifyFrame() { emu::EmuPop(nullptr, 3 * BcdBytes); }
  SimplifyFrame(const SimplifyFrame&) = delete;
  SimplifyFrame& operator=(const SimplifyFrame&) = delete;

  uint16_t Number(unsigned i) const { return static_cast<uint16_t>(base_ + i * BcdBytes); }

 private:
  uint16_t base_ = 0;
};

BcdNumber Load(uint16_t at) {
  BcdNumber number{};
  LoadGroup(at, number.data(), BcdBytes);
  return number;
}

void PutNoFactor(uint16_t divisor) {
  BcdNumber marker{};
  marker[0] = kNoFactorLead;
  StoreGroup(divisor, marker.data(), BcdBytes);
}

uint8_t Refuse(uint16_t value, uint8_t kind) {
  Regs.R[2] = kind;
  Regs.SetER(0, value);
  BcdSetKind();
  return kind;
}

bool IsZero(uint16_t number) {
  return On(BcdSignOf, number) == BcdSignZero;
}

// The common start: true when the value is a fraction to work on; otherwise `status`
// holds the answer (the marker already in the divisor slot when the option is off).
bool StartSimplify(uint16_t value, uint16_t divisor, uint8_t& status) {
  status = 0;
  IsSimplifyManual();
  if (Regs.R[0] == 0) {
    PutNoFactor(divisor);
    return false;
  }
  const uint8_t lead = Load(value)[0];
  if (lead >= BcdSpecialLead) {
    status = Refuse(value, MathError);
    return false;
  }
  if (BcdFlagNibble(lead) != BcdFractionForm) {
    status = Refuse(value, ArgumentError);
    return false;
  }
  return true;
}

// [at] := the numerator (code 1, signed) or the denominator (code 2) of the value.
void PartOf(uint16_t at, uint16_t value, void (*part)()) {
  On(BcdCopy, at, value);
  On(part, at);
}

// value := the fraction numerator / denominator, left unreduced as manual simplification
// leaves it; the answer is its kind.
uint8_t Rebuild(uint16_t value, uint16_t numerator, uint16_t denominator) {
  const uint8_t kind = On(BcdWholePairFraction, numerator, denominator);
  On(BcdCopy, value, numerator);
  return kind;
}

uint8_t ByCommonPrime(uint16_t value, uint16_t divisor, const SimplifyFrame& frame) {
  if (Load(value)[kMarkByte] != FractionSimplifiableMark) {
    PutNoFactor(divisor);
    return 0;
  }
  const uint16_t n = frame.Number(0), m = frame.Number(1), g = frame.Number(2);
  PartOf(n, value, BcdPartConvert1);
  PartOf(m, value, BcdPartConvert2);
  On(BcdCopy, g, m);
  On(BcdWholePairGcd, g, n);
  const BcdNumber gcd = Load(g);
  if (gcd[0] == 1 && gcd[BcdExponentLow] == 0) {
    PutNoFactor(divisor);
    return 0;
  }
  On(BcdCopy, divisor, g);
  Regs.SetER(0, divisor);
  SmallestPrimeFactor();
  On(BcdDiv, n, divisor);
  On(BcdDiv, m, divisor);
  return Rebuild(value, n, m);
}

// [quotient] := [part] / [divisor] when it divides exactly; false otherwise. [part] is
// used up as the remainder.
bool DivideExactly(uint16_t part, uint16_t divisor, uint16_t quotient) {
  const uint8_t sign_byte = Load(part)[BcdExponentHigh];
  On(BcdCopy, quotient, divisor);
  On(BcdDivMod, part, quotient);
  if (!IsZero(part)) return false;
  StoreGroup(static_cast<uint16_t>(quotient + BcdExponentHigh), &sign_byte, 1);
  return true;
}

uint8_t ByTypedDivisor(uint16_t value, uint16_t divisor, const SimplifyFrame& frame) {
  const uint16_t work = frame.Number(0), n = frame.Number(1), m = frame.Number(2);
  PartOf(work, value, BcdPartConvert1);
  if (!DivideExactly(work, divisor, n)) return Refuse(value, kNotDivisible);
  PartOf(work, value, BcdPartConvert2);
  if (!DivideExactly(work, divisor, m)) return Refuse(value, kNotDivisible);
  return Rebuild(value, n, m);
}

void Simplify(uint8_t (*step)(uint16_t, uint16_t, const SimplifyFrame&)) {
  ReturnSlot return_slot;
  const uint16_t value = Regs.ER(0);
  const uint16_t divisor = Regs.ER(2);
  uint8_t status = 0;
  if (StartSimplify(value, divisor, status)) {
    SimplifyFrame frame;
    status = step(value, divisor, frame);
  }
  Regs.R[0] = status;
}

}  // namespace

void SimplifyPairWithDivisor() {
  Simplify(ByCommonPrime);
}

void SimplifyPairStatus() {
  Simplify(ByTypedDivisor);
}

void SmallestPrimeFactor() {
  const uint16_t at = Regs.ER(0);
  BcdNumber number = Load(at);
  // The exponent byte says how many of the leading digits make the number.
  const std::array<unsigned, 4> digits = {
      static_cast<unsigned>(number[0] & 0x0F),
      static_cast<unsigned>(number[1] >> 4),
      static_cast<unsigned>(number[1] & 0x0F),
      static_cast<unsigned>(number[2] >> 4),
  };
  const unsigned count = number[BcdExponentLow] <= 2 ? number[BcdExponentLow] + 1u : 4u;
  unsigned n = 0;
  for (unsigned i = 0; i < count; ++i) n = n * 10 + digits[i];
  Regs.R[0] = 0;
  if (n < 2) return;

  unsigned factor = 2;
  if (n % 2 != 0) {
    // N = q d + r is kept as d grows by 2, without a division per step.
    unsigned d = 3;
    unsigned q = n / 3;
    int r = static_cast<int>(n % 3);
    while (r != 0) {
      d += 2;
      r -= 2 * static_cast<int>(q);
      while (r < 0) {
        --q;
        r += static_cast<int>(d);
      }
    }
    factor = d;
  }
  if (factor > kLargestFactor) return;

  const unsigned width = factor >= 1000 ? 4 : factor >= 100 ? 3 : factor >= 10 ? 2 : 1;
  std::array<uint8_t, 4> out{};
  for (unsigned i = width, f = factor; i-- > 0; f /= 10) out[i] = static_cast<uint8_t>(f % 10);
  number[0] = static_cast<uint8_t>((number[0] & 0xF0) | out[0]);
  number[1] = static_cast<uint8_t>(out[1] << 4 | out[2]);
  number[2] = static_cast<uint8_t>(out[3] << 4 | (number[2] & 0x0F));
  if (width < 4) number[2] = 0;
  number[BcdExponentLow] = static_cast<uint8_t>(width - 1);
  StoreGroup(at, number.data(), BcdBytes);
}

}  // namespace fw
