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

#include "runtime/ram_areas.h"
#include "runtime/ram_variable.h"

namespace fw {

inline constexpr std::size_t BcdBytes = 14;
inline constexpr std::size_t BcdDigits = 23;
using BcdNumber = std::array<uint8_t, BcdBytes>;

// ---- The stored number --------------------------------------------------------------

// Byte 0 holds the flag nibble (BcdFlagNibble) above the leading digit. Besides the forms
// below, 0x6 marks a matrix result and 0x9 a vector result.
inline constexpr uint8_t BcdFlagNibble(uint8_t lead) {
  return static_cast<uint8_t>(lead >> 4);
}
inline constexpr uint8_t BcdFractionForm = 0x2;  // exact fraction
inline constexpr uint8_t BcdCarriedMark = 0x4;   // flag nibble of a plain number carrying BcdCarriedFlag
inline constexpr uint8_t CompactRootForm = 0x8;
// The degree-minute-second mark: bit 0x40 of byte 0 on an otherwise plain number.
inline constexpr uint8_t BcdCarriedFlag = 0x40;
// A byte 0 at or above this is a special value whose kind (BcdKindCode) is the low nibble.
inline constexpr uint8_t BcdSpecialLead = 0xF0;
// A lead byte at or above this carries a flag nibble (or is not a digit at all).
inline constexpr uint8_t BcdFlaggedLead = 0x0A;
inline constexpr uint8_t BcdKindInvalid = 3;

// The error value every failing operation produces, and the second result of a division
// that has no whole-number remainder.
inline constexpr BcdNumber BcdInvalidValue{0xF3};
inline constexpr BcdNumber NoRemainderMark{0x70};

// Exponent word (bytes 12-13, little-endian): BCD of exponent + 100, plus this for a
// negative number.
inline constexpr uint16_t BcdNegativeWord = 0x0500;
inline constexpr uint8_t BcdNegativeHigh = BcdNegativeWord >> 8;  // the same in the high byte
// The high byte of the exponent word of a number from 1 up to 10^100, by its sign.
inline constexpr uint8_t BcdPositiveUnitsHigh = 0x01;
inline constexpr uint8_t BcdNegativeUnitsHigh = BcdPositiveUnitsHigh + BcdNegativeHigh;
inline constexpr std::size_t BcdExponentLow = 12;
inline constexpr std::size_t BcdExponentHigh = 13;

// BcdSignClass: the answer of BcdSignOf.
inline constexpr uint8_t BcdSignZero = 0x01;
inline constexpr uint8_t BcdSignNegative = 0x02;
inline constexpr uint8_t BcdSignPositive = 0x04;
inline constexpr uint8_t BcdSignUnclassified = 0xF0;

// BcdRelationCode: the answer of the comparisons. Single bits, so sets are masks.
inline constexpr uint8_t BcdEqual = 0x01;
inline constexpr uint8_t BcdLess = 0x02;
inline constexpr uint8_t BcdGreater = 0x04;
inline constexpr uint8_t BcdNotComparable = 0xF0;

// ---- CALBIOSWORKTOP: the number engine's one work area --------------------------------
//
// Work slots hold a number in BcdWorkSlot order: +0/+1 the exponent word, +2..+12 the
// digit pairs least significant first (memory bytes 11 down to 1), +13 the lead byte.
// W0-W2 lie 20 bytes apart with six work bytes after each; W3 has only two after it, as
// the temporaries start at 0x904C.
enum class BcdSlot : uint16_t {
  W0 = 0x9000,
  W1 = 0x9014,
  W2 = 0x9028,
  W3 = 0x903C,
  T0 = 0x904C,
  T1 = 0x905A,
  T2 = 0x9068,
};
static_assert(static_cast<uint16_t>(BcdSlot::W0) == emu::CALBIOSWORKTOP.Address());
inline constexpr std::size_t BcdSlotBytes = 14;
inline constexpr std::size_t BcdSlotLead = 13;

// Single work bytes and words, by the names the workers share.
inline constexpr emu::RamU8 BcdSignsDiffer{0x900E};
inline constexpr emu::RamU8 BcdShiftCount{0x900F};
inline constexpr emu::RamU8 BcdUnitsDigit{0x9010};
inline constexpr emu::RamU8 BcdKernelMode{0x9011};
// The catalogue's search state lies over the four bytes above (0x900E-0x9011); the
// catalogue clears it each time it opens.
inline constexpr emu::RamU32 CatalogSearch{0x900E};
inline constexpr emu::RamU8 BcdKernelPastTable{0x9012};  // the same byte as BcdPowerFlip
inline constexpr emu::RamU8 BcdPowerFlip{0x9012};
inline constexpr emu::RamU8 BcdKernelShiftCode{0x9013};
inline constexpr emu::RamU16 BcdIntExponent{0x9022};
inline constexpr emu::RamU8 BcdLogExpMode{0x9024};
inline constexpr emu::RamU8 BcdResultSign{0x9025};
inline constexpr emu::RamU8 BcdFunctionCode{0x9026};
inline constexpr emu::RamU8 BcdFunctionGroup{0x9027};
inline constexpr emu::RamU8 BcdExtensionDigits{0x9029};  // high byte of W2's exponent word
inline constexpr emu::RamU8 BcdQuadrantUnits{0x9036};
inline constexpr emu::RamU8 BcdQuadrantTens{0x9037};
inline constexpr emu::RamU8 BcdTrigSign{0x9038};
inline constexpr emu::RamU8 BcdNormSwap{0x9039};
inline constexpr emu::RamU8 BcdAtanState{0x903A};
inline constexpr emu::RamU8 AngleUnitByte{0x903B};
inline constexpr emu::RamU8 BcdUserCompareFlag{0x904A};
inline constexpr emu::RamU8 BcdUserSumFlag{0x904B};
inline constexpr emu::RamU8 FractionPartCode{0x9076};
inline constexpr emu::RamU8 BcdPowerState{0x9077};
inline constexpr emu::RamU16 BcdResultAddress{0x9078};
inline constexpr emu::RamU16 BcdResult2Address{0x907A};
inline constexpr emu::RamU8 BcdCancelKeepDigits{0x907C};
static_assert(BcdCancelKeepDigits.Address() < emu::CALBIOSWORKTOP.End());

// Parses a plain decimal literal ("-1.5", "2.52e4", "0.0000014628351584990054907445") into
// a BcdNumber. Gives nothing for malformed text, more than 23 significant digits, or a
// magnitude outside 10^-99 .. 10^100.
constexpr std::optional<BcdNumber> ParseBcdDecimal(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';

  uint8_t digits[BcdDigits] = {};
  std::size_t count = 0;  // significant digits kept
  int point_shift = 0;    // digits seen before the point, counted from the first significant one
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
  const int word =
      (biased / 100) * 0x100 + ((biased / 10) % 10) * 0x10 + biased % 10 + (negative ? BcdNegativeWord : 0);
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
