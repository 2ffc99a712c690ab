/*
 * Scans a base-N literal. The prefix token selects the base's digit limits. Digit tokens are then
 * read one at a time into the scan frame's literal slot, with leading zeros dropped and the base's
 * width enforced. Finally the digits become a number in the current value. Decimal digits go
 * straight into a BCD number. The other bases assemble a 32-bit word and convert it through the
 * packed-digit routines, so a full-width word with its top bit set becomes a negative value.
 */
#include "firmware/eval/values/base_n_literal.h"

#include <array>
#include <cstdint>

#include "firmware/eval/eval_constants.h"
#include "firmware/eval/scan/calc_value.h"
#include "firmware/eval/scan/literal_digits.h"
#include "firmware/eval/scan/token_reading.h"
#include "firmware/eval/values/base_n_words.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/errors.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;
constexpr uint8_t kLiteralClass = 4;
constexpr uint8_t kLastOperandClass = 10;
constexpr uint8_t kAfterOperand = 4;

struct BaseLimits {
  uint8_t highest_digit_token;
  uint8_t most_digits;
  uint8_t bits_per_digit;  // 0: decimal digits
};

// "b" (and anything below "o"), "o", "d", "h" (and anything above).
BaseLimits LimitsOf(uint8_t prefix) {
  // Each entry gives the highest digit token, the most significant digits allowed and the bits per
  // digit. Binary allows 32 one-bit digits, octal 11 three-bit digits, decimal 10 digits and
  // hexadecimal 8 four-bit digits.
  if (prefix <= 0xC1) return {0x31, 32, 1};
  if (prefix == 0xC2) return {0x37, 11, 3};
  if (prefix == 0xC3) return {0x39, 10, 0};
  return {0x3F, 8, 4};
}

// Records whether the literal had no digits (a syntax error), only zeros (the value zero) or at
// least one significant digit.
enum class Seen : uint8_t { Nothing, OnlyZeros, Digits };

// The literal's digits, leading zeros dropped, in the frame's literal slot; the status of
// the reading (the token after the last digit has been read).
uint8_t ReadDigits(const BaseLimits& base, uint16_t buffer, uint8_t& count, Seen& seen) {
  for (;;) {
    FetchToken();
    const uint8_t token_class = Regs.R[2];
    // A class above 10 is a syntax error. Any other class except 4 ends the literal with status 0,
    // after its token has already been read.
    if (token_class > kLastOperandClass) return SyntaxError;
    if (token_class != kLiteralClass) return 0;
    const uint8_t token = Regs.R[0];
    // The other literal characters (point, exponent) have no meaning in a base-N literal.
    if (token < TokenDigitZero || token > base.highest_digit_token) return SyntaxError;
    // A digit token's low nibble is its value: 0x37 gives 7, and hexadecimal tokens 0x3A to 0x3F
    // give 10 to 15.
    const auto digit = static_cast<uint8_t>(token & 0x0F);
    // Zeros before the first significant digit are not stored, so a hexadecimal 00FF keeps only
    // the two F digits.
    if (digit == 0 && seen != Seen::Digits) {
      seen = Seen::OnlyZeros;
      continue;
    }
    seen = Seen::Digits;
    // A digit beyond the base's width is a math error, not a syntax error.
    if (count >= base.most_digits) return MathError;
    std::array<uint8_t, 32> stored{};
    LoadGroup(buffer, stored.data(), count);
    // The tenth decimal digit triggers a digit-by-digit comparison with DecimalLimitDigits. The
    // first larger digit refuses the literal, the first smaller one accepts it, and digits that
    // are equal throughout also accept it.
    if (count + 1 == base.most_digits && base.bits_per_digit == 0) {
      for (unsigned i = 0; i <= count; ++i) {
        const uint8_t d = i < count ? stored[i] : digit;
        if (d > DecimalLimitDigits[i]) return MathError;
        if (d < DecimalLimitDigits[i]) break;
      }
    }
    // Eleven octal digits span 33 bits, so with 11 digits a leading digit of 4 or more would need
    // a 33rd bit; 37777777777 is the largest value accepted.
    if (count + 1 == base.most_digits && base.bits_per_digit == 3 && stored[0] >= 4) return MathError;
    StoreGroup(static_cast<uint16_t>(buffer + count), &digit, 1);
    ++count;
  }
}

void StoreValue(const BaseLimits& base, uint16_t buffer, uint8_t count) {
  const uint16_t value = Regs.ER(12);
  std::array<uint8_t, 32> digits{};
  LoadGroup(buffer, digits.data(), count);
  // In decimal, the exponent word gets 0x01 as its high byte and count - 1 as its low byte. The
  // stored digits then go to PackLiteralDigits, with EA holding the digit buffer and R10 holding
  // their count.
  if (base.bits_per_digit == 0) {
    BcdNumber number{};
    number[BcdExponentLow] = static_cast<uint8_t>(count - 1);
    number[BcdExponentHigh] = 0x01;
    StoreGroup(value, number.data(), BcdBytes);
    Regs.EA = buffer;
    Regs.R[10] = count;
    PackLiteralDigits();
    return;
  }
  uint32_t word = 0;
  // Each digit shifts in its bit width; hexadecimal digits 1 and F give the word 0x1F.
  for (unsigned i = 0; i < count; ++i) word = word << base.bits_per_digit | digits[i];
  for (unsigned i = 0; i < 4; ++i) Regs.R[i] = static_cast<uint8_t>(word >> (8 * i));
  Int32ToPackedDigits();
  // PackedDigitsToBcd writes to [ER14], which holds the scanner's token position, so ER14 points
  // at the value only for that call and is restored afterwards.
  const uint16_t scan = Regs.ER(14);
  Regs.SetER(14, value);
  PackedDigitsToBcd();
  Regs.SetER(14, scan);
}

}  // namespace

void ScanBaseNLiteral() {
  ReturnSlot frame;
  // The conversions use R4-R10; R7 is the answer.
  SavedRegisters r4_to_r6(4, 3);
  SavedRegisters r8_to_r11(8, 4);
  const BaseLimits base = LimitsOf(Regs.R[0]);
  const auto buffer = static_cast<uint16_t>(Regs.ER(12) + ScanSlot2);
  uint8_t count = 0;
  Seen seen = Seen::Nothing;
  const uint8_t status = ReadDigits(base, buffer, count, seen);
  // A failed read keeps its own error. No digit at all after the prefix is a syntax error.
  if (status != 0 || seen == Seen::Nothing) {
    Regs.R[2] = status != 0 ? status : SyntaxError;
    return;
  }
  // With only zeros, nothing was stored in the slot, so a zero BCD number is written directly.
  if (seen == Seen::OnlyZeros) {
    const BcdNumber zero{};
    StoreGroup(Regs.ER(12), zero.data(), BcdBytes);
  } else {
    StoreValue(base, buffer, count);
  }
  // The digit loop has already read the token after the literal; stepping back leaves that token
  // for the scanner to read next.
  PreviousTokenPosition();
  Regs.R[7] = kAfterOperand;
  Regs.R[2] = 0;
}

}  // namespace fw
