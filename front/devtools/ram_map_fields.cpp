/*
 * Parses the RAM map's number fields and checks a Memset request. ParseNumberText trims the text
 * and chooses the base, ParseUnsigned reads the digits into a 64-bit total held to 32 bits, and
 * CheckMemsetFields runs the four fields through it in order, filling the parameters as each one
 * passes.
 */
#include "front/devtools/ram_map_fields.h"

#include <cctype>

namespace {

// The cast keeps bytes above 0x7F from reaching isspace as negative values.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // 99 is above any base, so every other character ends the digit run.
  return 99;
}

// The C library's unsigned conversion, held to 32 bits whatever the host's long is: the
// digits run as far as they go, and the text counts as read only when none is left over.
bool ParseUnsigned(std::string_view text, unsigned base, uint32_t& value) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
  // The prefix is skipped only when a hex digit follows, so "0x" alone reads the 0, stops at the x
  // and fails.
  if (base == 16 && text.size() > i + 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      DigitValue(text[i + 2]) < 16)
    i += 2;
  const std::size_t firstDigit = i;
  uint64_t magnitude = 0;
  bool overflow = false;
  for (; i < text.size() && DigitValue(text[i]) < static_cast<int>(base); ++i) {
    magnitude = magnitude * base + static_cast<unsigned>(DigitValue(text[i]));
    // Digits keep being consumed after saturating, so the text still reads to its end, but the
    // result is refused.
    if (magnitude > UINT32_MAX) {
      overflow = true;
      magnitude = UINT32_MAX;
    }
  }
  // With no digit at all nothing was read, not even a sign.
  const std::size_t end = i == firstDigit ? 0 : i;
  // A sign negates modulo 2^32: "-1" gives 0xFFFFFFFF.
  value = static_cast<uint32_t>(negative ? 0u - static_cast<uint32_t>(magnitude) : magnitude);
  return end == text.size() && !overflow;
}

}  // namespace

bool ParseNumberText(std::string_view text, uint32_t& value) {
  text = Trimmed(text);
  // Only a lowercase "0x" picks hexadecimal: "0X10" is read as decimal and fails at the X.
  return ParseUnsigned(text, text.starts_with("0x") ? 16 : 10, value);
}

MemsetField CheckMemsetFields(std::string_view destination, std::string_view offset, std::string_view value,
                              std::string_view size, MemsetParameters& parameters) {
  constexpr uint32_t First = 0x9000, Last = 0xEFFF;
  uint32_t address = 0;
  if (!ParseNumberText(destination, address) || address < First || address > Last)
    return MemsetField::Destination;
  uint32_t shift = 0;
  // Each term is bounded first, so the sum cannot wrap.
  if (!ParseNumberText(offset, shift) || shift > 0x6000 || address + shift > Last) return MemsetField::Offset;
  parameters.address = address + shift;
  if (!ParseNumberText(value, parameters.value) || parameters.value > 0xFF) return MemsetField::Value;
  // The end is summed in 64 bits because size may reach 2^32 - 1: from 0xEFF0 a size of 16 ends on
  // 0xEFFF and passes, while 17 fails.
  if (!ParseNumberText(size, parameters.size) || parameters.size == 0 ||
      uint64_t{parameters.address} + parameters.size - 1 > Last)
    return MemsetField::Size;
  return MemsetField::None;
}
