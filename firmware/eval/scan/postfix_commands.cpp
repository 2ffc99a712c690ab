// The simplification command and the conversions to rectangular and polar form: commands
// that end the expression with an end code telling the caller how to show the value.
#include "firmware/eval/scan/postfix_commands.h"

#include "firmware/eval/evaluator_token_kind.h"
#include "firmware/eval/scan/calc_value.h"
#include "firmware/eval/scan/operand_tokens.h"
#include "firmware/eval/scan/precedence.h"
#include "firmware/eval/scan/token_reading.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/statcalc/manual_simplification.h"
#include "firmware/statcalc/simplify_setting.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;
constexpr uint8_t kExpressionEnd = 0xFF;
constexpr uint8_t kSimplified = 0xFC;
constexpr uint8_t kFractionKind = 0x20;
constexpr uint8_t kNoDigit = 0xFF;
constexpr unsigned kMostDivisorDigits = 4;
constexpr uint8_t kFormCodeOffset = 0x2B;   // token + this = the end code of the form
constexpr uint8_t kVariableToStore = 0xD0;  // variable token + this = its store command

uint16_t Slot1() {
  return static_cast<uint16_t>(Regs.ER(12) + ScanSlot1);
}

// The typed divisor, its digits read as a whole number, into slot 1; answers 0, or the
// error, with ER14 back on the end token. `digits` := how many were typed.
uint8_t ReadDivisor(unsigned& digits) {
  BcdNumber divisor = BcdLiteral("1");
  digits = 0;
  for (;;) {
    ReadDigitToken();
    const uint8_t digit = Regs.R[0];
    const bool is_digit = Regs.Flag(emu::FlagC) && digit != kNoDigit;
    if (!is_digit && digit == 0x0A) break;
    if (!is_digit || digits == kMostDivisorDigits || (digits == 0 && digit == 0)) return SyntaxError;
    switch (digits) {
      case 0:
        divisor[0] = digit;
        break;
      case 1:
        divisor[1] = static_cast<uint8_t>(digit << 4);
        break;
      case 2:
        divisor[1] = static_cast<uint8_t>(divisor[1] + digit);
        break;
      default:
        divisor[2] = static_cast<uint8_t>(digit << 4);
        break;
    }
    if (digits > 0) divisor[BcdExponentLow] = static_cast<uint8_t>(digits);
    ++digits;
  }
  PreviousTokenPosition();
  emu::EmuStore(Slot1(), divisor.data(), BcdBytes);
  return 0;
}

uint8_t Simplify() {
  ReduceAll();
  if (Regs.R[2] != 0) return Regs.R[2];
  IsSimplifyManual();
  uint8_t lead = 0;
  LoadGroup(Regs.ER(12), &lead, 1);
  if (Regs.R[0] != 0 && (lead & 0xF0) != kFractionKind) return ArgumentError;
  unsigned digits = 0;
  if (const uint8_t status = ReadDivisor(digits); status != 0) return status;
  Regs.SetER(0, Regs.ER(12));
  Regs.SetER(2, Slot1());
  (digits == 0 ? SimplifyPairWithDivisor : SimplifyPairStatus)();
  if (Regs.R[0] != 0) return Regs.R[0];
  SkipToken();
  return kSimplified;
}

uint8_t ConvertForm(uint16_t form) {
  FetchToken();
  const uint8_t next_kind = Regs.R[2];
  uint8_t status = 0;
  if (next_kind == KindStore) {
    Regs.R[7] = 4;
    ScanStoreToken();
    status = Regs.R[2];
  } else if (next_kind == KindExpressionEnd) {
    if (Sikisyori2 != 0) {
      const auto command = static_cast<uint8_t>(Sikisyori2 + kVariableToStore);
      Sikisyori2 = 0;
      PreviousTokenPosition();
      Regs.R[7] = 4;
      Regs.SetER(0, static_cast<uint16_t>(TokenLeadFB << 8 | command));
      ScanStoreTokenUnchecked();
      status = Regs.R[2];
    } else {
      PreviousTokenPosition();
      ReduceAll();
      if (Regs.R[2] != 0) return Regs.R[2];
      SkipToken();
      status = kExpressionEnd;
    }
  } else {
    return SyntaxError;
  }
  if (status != kExpressionEnd) {
    Regs.R[7] = 4;
    return status;
  }
  return static_cast<uint8_t>(form + kFormCodeOffset);
}

}  // namespace

void ScanSimplifyCommand() {
  Regs.R[2] = Simplify();
}

void ScanFormConversion() {
  Regs.R[2] = ConvertForm(Regs.ER(0));
}

}  // namespace fw
