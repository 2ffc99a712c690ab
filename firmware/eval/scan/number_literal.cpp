#include "firmware/eval/scan/number_literal.h"

#include <optional>

#include "firmware/eval/evaluator_token_kind.h"
#include "firmware/eval/scan/calc_value.h"
#include "firmware/eval/scan/literal_digits.h"
#include "firmware/eval/scan/token_reading.h"
#include "firmware/eval/values/base_n_literal.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "firmware/system/modes.h"
#include "firmware/system/text/token_codes.h"

namespace fw {

namespace {

using emu::Regs;

// Exponents a number can hold; a literal beyond them is too large or vanishes.
constexpr int kExponentLimit = 99;
// The first stored digit may sit no further from the point than this.
constexpr int kDigitPositionLimit = 100;

constexpr bool IsDigit(uint16_t token) {
  return token >= TokenDigitZero && token <= TokenDigitNine;
}

// What the literal has seen so far.
enum class Seen { Nothing, LeadingZeros, Significant };

// The literal being read. The exponent digits, the position of the first stored digit and
// the state stay on the host; the digits themselves go to the frame's slot 2 (R10 counts
// them) as AppendLiteralDigit puts them there.
class LiteralReader {
 public:
  // R2: 0 when the literal is read and built, else the error.
  uint8_t Read(uint16_t first_token);

 private:
  // Each part answers the status of the literal once it is over, or nothing to go on.
  std::optional<uint8_t> IntegerPart(uint16_t token);
  std::optional<uint8_t> FractionPart();
  std::optional<uint8_t> RecurringPart();
  std::optional<uint8_t> SkipRepeats();
  std::optional<uint8_t> TenPowerPart();
  // Step 8 onwards: the ending token (already read), then the number.
  uint8_t Finish();
  uint8_t BuildNumber();

  // One significant (or non-leading) digit after the point.
  std::optional<uint8_t> FractionDigit(uint16_t token);

  void Append(uint16_t token) {
    Regs.R[0] = static_cast<uint8_t>(token);
    AppendLiteralDigit();
  }
  uint16_t Fetch(uint8_t& token_class) {
    FetchToken();
    token_class = Regs.R[2];
    return Regs.ER(0);
  }

  int exponent_digits_ = -1;  // none yet; else the value of the one or two digits read
  int exponent_digit_count_ = 0;
  bool exponent_negative_ = false;
  int position_ = -1;  // decimal exponent of the first stored digit
  Seen seen_ = Seen::Nothing;
  bool repeated_to_full_ = false;
  uint16_t ending_token_ = 0;
};

uint8_t LiteralReader::Read(uint16_t first_token) {
  Regs.R[10] = 0;
  const std::optional<uint8_t> status = IntegerPart(first_token);
  return status ? *status : Finish();
}

std::optional<uint8_t> LiteralReader::IntegerPart(uint16_t token) {
  for (;;) {
    if (token == TokenRecurringMark ||
        !(IsDigit(token) || token == TokenDecimalPoint || token == TokenTimesTenMark))
      return SyntaxError;
    if (token == TokenDecimalPoint) return FractionPart();
    if (token == TokenTimesTenMark) return TenPowerPart();
    if (token == TokenDigitZero && seen_ != Seen::Significant) {
      seen_ = Seen::LeadingZeros;
    } else {
      seen_ = Seen::Significant;
      if (++position_ == kDigitPositionLimit) return MathError;
      Append(token);
    }
    uint8_t token_class = 0;
    token = Fetch(token_class);
    if (token_class > KindExpressionEnd) return SyntaxError;
    if (token_class != KindNumberCharacter) {
      ending_token_ = token;
      return std::nullopt;
    }
  }
}

std::optional<uint8_t> LiteralReader::FractionDigit(uint16_t token) {
  if (token == TokenDigitZero && seen_ != Seen::Significant) {
    if (--position_ == -kDigitPositionLimit) return MathError;
    return std::nullopt;
  }
  seen_ = Seen::Significant;
  Append(token);
  return std::nullopt;
}

std::optional<uint8_t> LiteralReader::FractionPart() {
  if (seen_ == Seen::Nothing) seen_ = Seen::LeadingZeros;
  for (;;) {
    uint8_t token_class = 0;
    const uint16_t token = Fetch(token_class);
    if (token_class > KindExpressionEnd) return SyntaxError;
    if (token_class != KindNumberCharacter) {
      ending_token_ = token;
      return std::nullopt;
    }
    if (token == TokenRecurringMark) return RecurringPart();
    if (token == TokenTimesTenMark) return TenPowerPart();
    if (!IsDigit(token)) return SyntaxError;  // a second point, or a letter digit
    if (const auto status = FractionDigit(token)) return status;
  }
}

std::optional<uint8_t> LiteralReader::RecurringPart() {
  uint8_t token_class = 0;
  Fetch(token_class);
  if (token_class != KindNumberCharacter) return SyntaxError;
  PreviousTokenPosition();
  const uint16_t repeat_start = Regs.ER(14);
  if (Regs.R[10] >= LiteralDigitLimit) return SkipRepeats();
  for (;;) {
    const uint16_t token = Fetch(token_class);
    if (token_class != KindNumberCharacter) {
      // Only a repeat that holds a significant digit is read again; one of zeros ends.
      if (seen_ != Seen::Significant) {
        ending_token_ = token;
        return std::nullopt;
      }
      Regs.SetER(14, repeat_start);
      continue;
    }
    if (!IsDigit(token)) return SyntaxError;
    if (const auto status = FractionDigit(token)) return status;
    if (Regs.R[10] == LiteralDigitLimit) {
      repeated_to_full_ = true;
      return SkipRepeats();
    }
  }
}

std::optional<uint8_t> LiteralReader::SkipRepeats() {
  for (;;) {
    uint8_t token_class = 0;
    const uint16_t token = Fetch(token_class);
    if (token_class > KindExpressionEnd) return SyntaxError;
    if (token_class != KindNumberCharacter) {
      ending_token_ = token;
      return std::nullopt;
    }
    if (!IsDigit(token)) return SyntaxError;
  }
}

std::optional<uint8_t> LiteralReader::TenPowerPart() {
  if (seen_ == Seen::Nothing) {
    seen_ = Seen::Significant;
    position_ = 0;
    Append(0x31);
  }
  for (;;) {
    uint8_t token_class = 0;
    const uint16_t token = Fetch(token_class);
    if (token_class == KindNumberCharacter) {
      if (!IsDigit(token) || exponent_digit_count_ == 2) return SyntaxError;
      exponent_digits_ = (exponent_digit_count_ == 0 ? 0 : 10 * exponent_digits_) + (token - TokenDigitZero);
      ++exponent_digit_count_;
      continue;
    }
    if (exponent_digit_count_ != 0) {
      ending_token_ = token;
      return std::nullopt;
    }
    if (token > 0xFF) return SyntaxError;
    if (token == TokenNegativeSign || token == TokenMinus)
      exponent_negative_ = !exponent_negative_;
    else if (token != TokenPlus)
      return SyntaxError;
  }
}

uint8_t LiteralReader::Finish() {
  if (ending_token_ == TokenNegativeSign) return SyntaxError;
  if (const uint8_t status = BuildNumber(); status != 0) return status;
  if (MODE_Main == ModeComplex) {
    SavedRegisters er0(0, 4);
    Regs.SetER(0, static_cast<uint16_t>(Regs.ER(12) + ImaginaryPartOffset));
    Regs.R[2] = 0;
    BcdSetSmallInt();
  }
  PreviousTokenPosition();
  Regs.R[7] = 4;
  return 0;
}

uint8_t LiteralReader::BuildNumber() {
  const uint16_t slot0 = Regs.ER(12);
  if (seen_ != Seen::Significant) {
    Regs.SetER(0, BcdConstZeroAddress());
    StoreCalcValue();
    return 0;
  }
  int exponent = exponent_digit_count_ == 0 ? 0 : exponent_digits_;
  if (exponent_negative_) exponent = -exponent;
  exponent += position_;
  if (exponent > kExponentLimit) return MathError;
  if (exponent < -kExponentLimit) {
    Regs.SetER(0, BcdConstZeroAddress());
    StoreCalcValue();
    return 0;
  }
  BcdNumber number{};
  const int biased = exponent >= 0 ? exponent : exponent + 100;
  number[BcdExponentLow] = static_cast<uint8_t>((biased / 10) << 4 | biased % 10);
  number[BcdExponentHigh] = exponent >= 0 ? 1 : 0;
  StoreGroup(slot0, number.data(), BcdBytes);
  Regs.EA = static_cast<uint16_t>(slot0 + ScanSlot2);
  PackLiteralDigits();

  Regs.SetER(0, slot0);
  if (repeated_to_full_) BcdEvalPrep();
  Regs.SetER(0, slot0);
  BcdAdjustKeepFlag();
  return Regs.R[0] != 0 ? MathError : 0;
}

}  // namespace

void ScanNumberLiteral() {
  if (Regs.R[7] >= 3) {
    Regs.R[2] = SyntaxError;
    return;
  }
  if (MODE_Main == ModeBaseN) {
    PreviousTokenPosition();
    Regs.R[0] = static_cast<uint8_t>(TokenBinaryPrefix + ((MODE_sub & 0x0C) >> 2));
    ScanBaseNLiteral();
    return;
  }
  const uint16_t first_token = Regs.ER(0);
  uint8_t status = 0;
  {
    SavedRegisters r8_to_r11(8, 4);
    ReturnSlot frame;
    LiteralReader reader;
    status = reader.Read(first_token);
  }
  Regs.R[2] = status;
}

}  // namespace fw
