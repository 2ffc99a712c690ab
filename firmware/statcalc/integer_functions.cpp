// "PGCD(", "PPCM(" and "Arond(" with both arguments: the greatest common divisor and the
// least common multiple of two whole numbers, and a number rounded to 0-9 decimal places.
// ER0 = the first operand and the result, ER2 = the second (read through a copy, never
// written); R0 := 0 or the kind of the special value left in the result.
#include <array>

#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_constants.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_rounding_entries.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_token_operators.h"
#include "firmware/statcalc/stat_token_functions.h"
#include "firmware/system/errors.h"
#include "runtime/code_tables.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;
constexpr uint8_t kGreatestCommonDivisor = 0;
constexpr uint8_t kLeastCommonMultiple = 1;
constexpr uint8_t kNegativeSignDigit = 5;

// `count` numbers of the routine's own on the emulated stack.
class LocalNumbers {
 public:
  explicit LocalNumbers(unsigned count) : bytes_(count * BcdBytes) {
    emu::EmuPush(nullptr, bytes_);
    base_ = Regs.SP;
  }
  ~LocalNumbers() { emu::EmuPop(nullptr, bytes_); }
  LocalNumbers(const LocalNumbers&) = delete;
  LocalNumbers& operator=(const LocalNumbers&) = delete;

  uint16_t operator[](unsigned i) const { return static_cast<uint16_t>(base_ + i * BcdBytes); }

 private:
  unsigned bytes_;
  uint16_t base_ = 0;
};

uint8_t LeadOf(uint16_t at) {
  uint8_t lead = 0;
  LoadByte(at, lead);
  return lead;
}

uint8_t KindOf(uint16_t at) {
  return On(BcdKind, at);
}

uint8_t Special(uint16_t result, uint8_t kind) {
  Regs.R[2] = kind;
  Regs.SetER(0, result);
  BcdSetKind();
  return kind;
}

bool IsWholeBelow1e10(uint16_t at) {
  return On(BcdIsWholeBelow1e10, at) == 0;
}

bool IsNegative(uint16_t at) {
  return On(BcdSignOf, at) == BcdSignNegative;
}

bool IsZero(uint16_t at) {
  return On(BcdSignOf, at) == BcdSignZero;
}

// Special operands travel: the first one as it is, the second one into the result.
bool PassSpecial(uint16_t x, uint16_t y, uint8_t& status) {
  if (LeadOf(x) >= BcdSpecialLead) {
    status = KindOf(x);
    return true;
  }
  if (LeadOf(y) >= BcdSpecialLead) {
    status = Special(x, KindOf(y));
    return true;
  }
  return false;
}

uint8_t DivisorOrMultiple(uint16_t x, uint16_t y_operand, uint8_t mode) {
  LocalNumbers local(2);
  const uint16_t y = local[0], g = local[1];
  On(BcdCopy, y, y_operand);
  uint8_t status = 0;
  if (PassSpecial(x, y, status)) return status;

  On(BcdClearFlagNormalize, x);
  On(BcdCopy, g, x);
  if (!IsWholeBelow1e10(g)) return Special(x, ArgumentError);
  On(BcdClearFlagNormalize, y);
  if (!IsWholeBelow1e10(y)) return Special(x, ArgumentError);

  const bool multiple = mode == kLeastCommonMultiple;
  if (multiple && (IsNegative(y) || IsNegative(x))) return Special(x, ArgumentError);
  if (IsZero(y)) {
    On(BcdAbs, g);
  } else if (IsZero(x)) {
    On(BcdCopy, g, y);
    On(BcdAbs, g);
  } else {
    On(BcdWholePairGcd, g, y);
  }
  if (IsZero(g) || !multiple) {
    On(BcdCopy, x, g);
    return 0;
  }
  On(BcdDiv, x, g);
  On(BcdMul, x, y);
  if (!IsWholeBelow1e10(x)) return Special(x, ArgumentError);
  return 0;
}

// A count of places is a whole number from 0 to 9: exponent word 0x01nn or zero.
bool IsPlaceCount(uint16_t n) {
  if (On(BcdIsWholeBelow1e23, n) != 0) return false;
  std::array<uint8_t, BcdBytes> bytes{};
  LoadGroup(n, bytes.data(), BcdBytes);
  return (bytes[BcdExponentHigh] & 0x0F) < kNegativeSignDigit && bytes[BcdExponentLow] == 0;
}

uint8_t RoundToPlaces(uint16_t x, uint16_t n_operand) {
  LocalNumbers local(3);
  const uint16_t power = local[0], kept = local[1], n = local[2];
  On(BcdCopy, n, n_operand);
  uint8_t status = 0;
  if (PassSpecial(x, n, status)) return status;

  On(BcdCopy, kept, x);
  On(BcdClearFlagNormalize, x);
  if (KindOf(x) != 0) return Special(x, MathError);
  On(BcdClearFlagNormalize, n);
  if (!IsPlaceCount(n)) return Special(x, ArgumentError);

  // 10^n: the number 1 with n as the low byte of its exponent word.
  On(BcdCopy, power, emu::DataObjectAddress(&BcdConstImage[1]));
  const uint8_t places = static_cast<uint8_t>(LeadOf(n) & 0x0F);
  StoreGroup(static_cast<uint16_t>(power + BcdExponentLow), &places, 1);

  On(BcdMul, x, power);
  On(BcdIntegerOpA, x);
  // An overflow on the way leaves the number as it came.
  if (On(BcdDiv, x, power) != 0) On(BcdCopy, x, kept);
  return 0;
}

void RunWithOperands(uint8_t (*body)(uint16_t, uint16_t)) {
  ReturnSlot return_slot;
  const uint16_t x = Regs.ER(0);
  const uint16_t y = Regs.ER(2);
  Regs.R[0] = body(x, y);
}

}  // namespace

void TokenFunctionNoName44() {
  RunWithOperands([](uint16_t x, uint16_t y) { return DivisorOrMultiple(x, y, kGreatestCommonDivisor); });
}

void TokenFunctionNoName45() {
  RunWithOperands([](uint16_t x, uint16_t y) { return DivisorOrMultiple(x, y, kLeastCommonMultiple); });
}

void TokenFunctionNoName46() {
  RunWithOperands(RoundToPlaces);
}

// "EntEx(": the largest whole number not above x; a special operand is refused as a math
// error before the floor sees it.
void TokenFunctionEntEx() {
  ReturnSlot return_slot;
  const uint16_t x = Regs.ER(0);
  On(BcdClearFlagNormalize, x);
  if (KindOf(x) != 0) {
    Regs.R[0] = Special(x, MathError);
    return;
  }
  Regs.SetER(0, x);
  BcdFloor();
}

}  // namespace fw
