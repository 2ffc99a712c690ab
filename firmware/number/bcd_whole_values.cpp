/*
 * Converts between the packed BcdNumber layout and __int128 whole values. Reading takes the sign
 * and biased exponent from the exponent bytes and builds the value from the digits down to the
 * units place. It gives no value for a flagged lead, an exponent outside 0..BcdDigits-1 or a
 * nonzero digit below the units. Writing lays out the digits and exponent the same way.
 */
#include "firmware/number/bcd_whole_values.h"

namespace fw {

namespace {

int DigitAt(const BcdNumber& n, unsigned i) {
  if (i == 0) return n[0] & 0x0F;
  const uint8_t byte = n[(i + 1) / 2];
  return i % 2 == 1 ? byte >> 4 : byte & 0x0F;
}

}  // namespace

std::optional<__int128> BcdWholeValue(const BcdNumber& n) {
  if (n[0] >= BcdFlaggedLead) return std::nullopt;
  if (n == BcdNumber{}) return __int128{0};
  const uint8_t high = n[BcdExponentHigh];
  const uint8_t low = n[BcdExponentLow];
  const bool negative = high >= 5;
  // High byte 6 and low byte 0x02 read as negative with exponent 1*100 + 0 + 2 - 100 = 2, so
  // digits 0..2 are whole.
  const int exponent = (high % 5) * 100 + (low >> 4) * 10 + (low & 0x0F) - 100;
  if (exponent < 0 || exponent >= static_cast<int>(BcdDigits)) return std::nullopt;
  __int128 value = 0;
  for (unsigned i = 0; i < BcdDigits; ++i) {
    if (static_cast<int>(i) <= exponent) {
      value = value * 10 + DigitAt(n, i);
    } else if (DigitAt(n, i) != 0) {
      return std::nullopt;
    }
  }
  return negative ? -value : value;
}

BcdNumber BcdWholeNumber(__int128 value) {
  BcdNumber n{};
  if (value == 0) return n;
  const bool negative = value < 0;
  if (negative) value = -value;
  uint8_t digits[40] = {};
  int count = 0;
  for (__int128 v = value; v != 0; v /= 10) ++count;
  __int128 v = value;
  for (int i = count - 1; i >= 0; --i) {
    digits[i] = static_cast<uint8_t>(v % 10);
    v /= 10;
  }
  n[0] = digits[0];
  for (unsigned i = 1; i < BcdDigits; i += 2)
    n[(i + 1) / 2] = static_cast<uint8_t>(digits[i] << 4 | digits[i + 1]);
  // For -345: count is 3, the word is 102, the low byte 0x02 and the high byte 1 + 5 = 6.
  const unsigned word = static_cast<unsigned>(count - 1) + 100;
  n[BcdExponentLow] = static_cast<uint8_t>(((word / 10) % 10) << 4 | word % 10);
  n[BcdExponentHigh] = static_cast<uint8_t>(word / 100 + (negative ? 5 : 0));
  return n;
}

}  // namespace fw
