/*
 * Divides the numerator at ER12 by the denominator ScanSlot1 past it as an exact fraction, real or
 * complex. When another fraction template waits below on the function stack, the quotient becomes
 * the fraction part of a mixed number, and the whole part popped from the number stack is added to
 * it. R0 ends as 0 or an error code.
 */
#include "firmware/eval/values/fraction_template.h"

#include "firmware/eval/scan/calc_value.h"
#include "firmware/eval/scan/eval_stacks.h"
#include "firmware/eval/scan/precedence.h"
#include "firmware/eval/values/complex_operators.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_pair_operators.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "firmware/system/modes.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;
// Bit of a number's lead byte marking sexagesimal form; every operand and the whole part of a
// mixed number have it cleared.
constexpr uint8_t kSexagesimalFlag = 0x40;

uint8_t ByteAt(uint16_t address) {
  const uint8_t* host = emu::EmuHostAddress(address);
  return host != nullptr ? *host : 0;
}

void ClearSexagesimalFlag(uint16_t number) {
  const auto lead = static_cast<uint8_t>(ByteAt(number) & ~kSexagesimalFlag);
  emu::EmuStore(number, &lead, 1);
}

uint8_t SignOf(uint16_t number) {
  Regs.SetER(0, number);
  BcdSignOf();
  return Regs.R[0];
}

void Negate(uint16_t number) {
  Regs.SetER(0, number);
  BcdNegate();
}

bool IsWholeForFraction(uint16_t number) {
  Regs.SetER(0, number);
  BcdIsWholeBelow1e23();
  return Regs.R[0] == 0;
}

// A second fraction template waits below this one: the value is a mixed number.
bool MixedNumberPending() {
  // With R10 zero there is nothing below to inspect, so TopFunction is not called.
  if (Regs.R[10] == 0) return false;
  TopFunction();
  return Regs.ER(4) == TokenFraction;
}

// Steps 2 and 3: the quotient into the numerator's place; answers the status.
uint8_t Quotient(uint16_t numerator, uint16_t denominator) {
  if (MODE_Main == ModeComplex) {
    Regs.SetER(0, numerator);
    BothImagPartsZero();
    // Z clear means an imaginary part is nonzero: the pair is divided as complex numbers, and such
    // a quotient cannot become a mixed number.
    if (!Regs.Flag(emu::FlagZ)) {
      if (MixedNumberPending()) return MathError;
      Regs.SetER(0, numerator);
      Regs.SetER(2, denominator);
      BcdPairDiv();
      return Regs.R[0];
    }
  }
  // A zero denominator is an error, and a zero numerator is already the quotient.
  if (SignOf(denominator) == BcdSignZero) return MathError;
  if (SignOf(numerator) == BcdSignZero) return 0;
  // The sign moves to the numerator, so -1/-3 is divided as 1/3.
  if (SignOf(denominator) == BcdSignNegative) {
    Negate(denominator);
    Negate(numerator);
  }
  const bool whole_pair = IsWholeForFraction(numerator) && IsWholeForFraction(denominator);
  Regs.SetER(0, numerator);
  Regs.SetER(2, denominator);
  (whole_pair ? BcdWholePairFraction : BcdDivExact)();
  // Any nonzero status from either exact division is reported as MathError.
  return Regs.R[0] != 0 ? MathError : 0;
}

// Step 4: whole part w (on the number stack) and fraction part f into w + f, the sign of
// the whole part governing both.
uint8_t CombineMixedNumber(uint16_t result, uint16_t fraction) {
  Regs.R[10] = static_cast<uint8_t>(Regs.R[10] - 1);
  Regs.SetER(0, fraction);
  LoadCalcValue();
  Regs.SetER(2, result);
  PopNumber();
  // A complex part in either the whole part or the fraction makes the mixed number an error.
  if (MODE_Main == ModeComplex && (ByteAt(static_cast<uint16_t>(result + ImaginaryPartOffset)) != 0 ||
                                   ByteAt(static_cast<uint16_t>(fraction + ImaginaryPartOffset)) != 0))
    return MathError;
  ClearSexagesimalFlag(result);
  const uint8_t whole_sign = SignOf(result);
  const uint8_t fraction_sign = SignOf(fraction);
  // Each negative part flips the other, so the sum carries one sign: w = -2, f = 1/3 gives -2 +
  // -1/3 = -7/3, and w = 2, f = -1/3 gives the same. A zero part leaves both unchanged.
  if (whole_sign != BcdSignZero && fraction_sign != BcdSignZero) {
    if (whole_sign == BcdSignNegative) Negate(fraction);
    if (fraction_sign == BcdSignNegative) Negate(result);
  }
  Regs.SetER(0, result);
  Regs.SetER(2, fraction);
  BcdAddExact();
  return Regs.R[0];
}

}  // namespace

void EvalFractionTemplate() {
  ReturnSlot frame;
  SavedRegisters er4(4, 2);
  SavedRegisters er8(8, 2);
  const uint16_t numerator = Regs.ER(12);
  const auto denominator = static_cast<uint16_t>(numerator + ScanSlot1);
  ClearSexagesimalFlag(numerator);
  ClearSexagesimalFlag(denominator);
  uint8_t status = Quotient(numerator, denominator);
  if (status == 0 && MixedNumberPending()) status = CombineMixedNumber(numerator, denominator);
  Regs.R[0] = status;
}

}  // namespace fw
