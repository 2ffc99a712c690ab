// The calculator's 14-byte decimal number.
//
// Byte 0: flag nibble (high) and the leading digit (low); bytes 1-11: 22 more packed BCD
// digits, most significant first (23 digits in all); bytes 12-13: a little-endian word
// holding the exponent plus 100 in three BCD digits, plus 0x500 when the number is
// negative. The value is d.ddd... x 10^exponent. Zero is fourteen zero bytes; a byte 0 of
// 0xF0 or more is a special value whose kind is the low nibble.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fw {

inline constexpr std::size_t BcdBytes = 14;
inline constexpr std::size_t BcdDigits = 23;
using BcdNumber = std::array<uint8_t, BcdBytes>;

// Parses a plain decimal literal ("-1.5", "2.52e4", "0.0000014628351584990054907445") into
// a BcdNumber. Gives nothing for malformed text, more than 23 significant digits, or a
// magnitude outside 10^-99 .. 10^100.
constexpr std::optional<BcdNumber> ParseBcdDecimal(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';

  uint8_t digits[BcdDigits] = {};
  std::size_t count = 0;      // significant digits kept
  int point_shift = 0;        // digits seen before the point, counted from the first significant one
  bool seen_point = false, seen_digit = false, seen_significant = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    const char c = text[i];
    if (c == '.') {
      if (seen_point) return std::nullopt;
      seen_point = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    seen_digit = true;
    if (c == '0' && !seen_significant) {
      if (seen_point) --point_shift;
      continue;
    }
    seen_significant = true;
    if (!seen_point) ++point_shift;
    if (count == BcdDigits) {
      if (c != '0') return std::nullopt;
      continue;
    }
    digits[count++] = static_cast<uint8_t>(c - '0');
  }
  if (!seen_digit) return std::nullopt;

  int exponent_part = 0;
  if (i < text.size()) {
    ++i;  // the 'e'
    bool exp_negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) exp_negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    for (; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9' || exponent_part > 1000) return std::nullopt;
      exponent_part = exponent_part * 10 + (text[i] - '0');
    }
    if (exp_negative) exponent_part = -exponent_part;
  }

  BcdNumber number{};
  if (!seen_significant) return number;  // zero, whatever its sign
  const int exponent = point_shift - 1 + exponent_part;
  if (exponent < -99 || exponent > 99) return std::nullopt;

  number[0] = digits[0];
  for (std::size_t k = 1; k < BcdDigits; k += 2)
    number[1 + k / 2] = static_cast<uint8_t>((digits[k] << 4) | digits[k + 1]);
  const int biased = exponent + 100;
  const int word = (biased / 100) * 0x100 + ((biased / 10) % 10) * 0x10 + biased % 10 + (negative ? 0x500 : 0);
  number[12] = static_cast<uint8_t>(word & 0xFF);
  number[13] = static_cast<uint8_t>(word >> 8);
  return number;
}

namespace detail {
// Not constexpr on purpose: reaching it during constant evaluation stops the build.
inline void InvalidBcdLiteral() {}
}  // namespace detail

// A decimal literal checked at compile time: BcdLiteral("1.4142135623730950488017").
consteval BcdNumber BcdLiteral(std::string_view text) {
  const std::optional<BcdNumber> number = ParseBcdDecimal(text);
  if (!number) detail::InvalidBcdLiteral();
  return *number;
}

}  // namespace fw
