/*
 * Converts between BCD numbers, a ten-digit packed decimal magnitude in R8 to R4 and the 32-bit
 * word in XR0. A number becomes a word through BcdToPackedDigits and then PackedDigitsToInt32,
 * with the sign passed in R10. A word becomes a number through Int32ToPackedDigits and then
 * PackedDigitsToBcd, with the sign passed in R9. The packed registers are the only link within
 * each pair, so each pair must run in that order with R4 to R10 left untouched between its two
 * calls.
 */
#include "firmware/eval/values/base_n_words.h"

#include <array>
#include <cstdint>

#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/admin_mcs.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;

constexpr uint64_t kTenDigits = 10'000'000'000ULL;
constexpr uint8_t kBinarySub = 1;

uint32_t Word() {
  return uint32_t{Regs.R[0]} | uint32_t{Regs.R[1]} << 8 | uint32_t{Regs.R[2]} << 16 | uint32_t{Regs.R[3]} << 24;
}

void SetWord(uint32_t word) {
  for (unsigned i = 0; i < 4; ++i) Regs.R[i] = static_cast<uint8_t>(word >> (8 * i));
}

uint64_t Packed() {
  uint64_t value = 0;
  // R8 holds the most significant pair: R6 = 0x01, R5 = 0x23 and R4 = 0x45, with R7 and R8 zero,
  // give 12345.
  for (unsigned r = 8; r >= 4; --r) value = value * 100 + (Regs.R[r] >> 4) * 10 + (Regs.R[r] & 0x0F);
  return value;
}

void SetPacked(uint64_t value) {
  for (unsigned r = 4; r <= 8; ++r) {
    const auto pair = static_cast<uint8_t>(value % 100);
    Regs.R[r] = static_cast<uint8_t>((pair / 10) << 4 | pair % 10);
    value /= 100;
  }
}

// Digit 0 is the low nibble of byte 0. Digits 1 and 2 are the high and low nibbles of byte 1,
// digits 3 and 4 those of byte 2, and so on.
unsigned Nibble(const BcdNumber& number, unsigned digit) {
  if (digit == 0) return number[0] & 0x0F;
  const uint8_t pair = number[(digit + 1) / 2];
  return digit % 2 == 1 ? pair >> 4 : pair & 0x0F;
}

// The whole part of the magnitude, modulo 10^10 (larger values are never converted).
uint64_t WholeMagnitude(const BcdNumber& number) {
  const unsigned word = number[BcdExponentLow] | number[BcdExponentHigh] << 8;
  // Negative numbers carry BcdNegativeWord added to the exponent word. Removing it leaves the
  // biased BCD exponent: 0x0103 reads as 103 and gives exponent 3.
  const unsigned biased_bcd = word >= BcdNegativeWord ? word - BcdNegativeWord : word;
  const int exponent = static_cast<int>((biased_bcd >> 8) * 100 + ((biased_bcd >> 4) & 0x0F) * 10 + (biased_bcd & 0x0F)) - 100;
  uint64_t value = 0;
  // Digits 0 through the exponent form the whole part, and places past the stored mantissa count
  // as zeros, so 1.5 x 10^2 gives 150. A negative exponent runs no iteration, so a magnitude below
  // 1 gives 0.
  for (int digit = 0; digit <= exponent; ++digit) {
    const unsigned d = digit < static_cast<int>(BcdDigits) ? Nibble(number, static_cast<unsigned>(digit)) : 0;
    value = (value * 10 + d) % kTenDigits;
  }
  return value;
}

}  // namespace

void Int32Negate() {
  SetWord(0U - Word());
}

void BcdToPackedDigits() {
  ReturnSlot frame;
  const uint16_t number_address = Regs.ER(0);
  BcdNumber number{};
  LoadGroup(number_address, number.data(), BcdBytes);
  BcdSignOf();  // standard frame: R4-R15 come back
  Regs.R[10] = Regs.R[0] == BcdSignNegative ? 1 : 0;
  Regs.SetER(0, number_address);
  // Lead bytes of BcdSpecialLead and above mark a special number, which converts to 0.
  SetPacked(number[0] >= BcdSpecialLead ? 0 : WholeMagnitude(number));
}

void PackedDigitsToInt32() {
  const uint64_t magnitude = Packed();
  const bool negative = Regs.R[10] == 1;
  bool outside = false;
  // Only base 2 tests a range, -32768 to 32767; a magnitude of 32768 lies inside only when the
  // value is negative.
  if (MODE_sub == kBinarySub) outside = magnitude > 0x8000 || (magnitude == 0x8000 && !negative);
  SetWord(static_cast<uint32_t>(magnitude));
  if (negative) Int32Negate();
  Regs.SetFlag(emu::FlagC, outside);
}

void Int32ToPackedDigits() {
  const uint32_t word = Word();
  if (word == 0) {
    SetPacked(0);
    Regs.R[9] = 0;
    return;
  }
  // The magnitude of a negative word is its two's-complement negation: 0xFFFFFFFF gives 1, and
  // 0x80000000 gives 2147483648.
  const bool negative = (word & 0x80000000U) != 0;
  SetPacked(negative ? 0U - word : word);
  Regs.R[9] = negative ? BcdNegativeUnitsHigh : BcdPositiveUnitsHigh;
}

void PackedDigitsToBcd() {
  BcdNumber number{};
  if (Regs.R[9] != 0) {
    std::array<uint8_t, 10> digits{};
    uint64_t rest = Packed();
    for (unsigned i = digits.size(); i-- > 0; rest /= 10) digits[i] = static_cast<uint8_t>(rest % 10);
    unsigned first = 0;
    while (first + 1 < digits.size() && digits[first] == 0) ++first;
    number[0] = digits[first];
    for (unsigned i = first + 1; i < digits.size(); ++i) {
      const unsigned place = i - first;  // digit place in the mantissa, 1 = high nibble of byte 1
      const unsigned byte = (place + 1) / 2;
      number[byte] = static_cast<uint8_t>(number[byte] | (place % 2 == 1 ? digits[i] << 4 : digits[i]));
    }
    // The exponent is 9 minus the lead's index: 12345 has its lead at index 5, so the exponent is
    // 4.
    number[BcdExponentLow] = static_cast<uint8_t>(9 - first);
  }
  // R9 supplies the high exponent byte, which carries the sign; with R9 = 0 every byte of the
  // number stays zero.
  number[BcdExponentHigh] = Regs.R[9];
  StoreGroup(Regs.ER(14), number.data(), BcdBytes);
}

}  // namespace fw
