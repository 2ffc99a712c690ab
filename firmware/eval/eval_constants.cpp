/*
 * Builds at compile time the constant tables the evaluator reads: numbers parsed from decimal text
 * or from shared lists, words computed in a loop, and exact forms given byte by byte. The
 * scientific constants and unit factors come from the same lists as their tokens' texts, so a
 * table position and its token stay in step.
 */
#include "firmware/eval/eval_constants.h"

#include "firmware/system/text/scientific_constant_list.h"
#include "firmware/system/text/unit_conversion_list.h"

namespace fw {

namespace {

constexpr std::array<uint8_t, 36> LittleEndianPowersOfTen() {
  std::array<uint8_t, 36> bytes{};
  // Starts at 10^9 and divides by 10 every four bytes, giving nine words down to 10, low byte
  // first: 10 is stored as 0x0A 0 0 0.
  uint32_t power = 1000000000;
  for (std::size_t i = 0; i < bytes.size(); i += 4, power /= 10)
    for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(power >> (8 * k));
  return bytes;
}

// Number i at offset 14 i, from the same list as the constants' token texts.
constexpr std::array<uint8_t, 660> PackScientificConstants() {
  std::array<uint8_t, 660> bytes{};
  // 47 constants at BcdBytes each fill 658 bytes; the last two stay zero.
  for (std::size_t i = 0; i < ScientificConstants.size(); ++i) {
    const std::optional<BcdNumber> number = ParseBcdDecimal(ScientificConstants[i].value);
    // A text that does not parse goes to detail::InvalidBcdLiteral rather than leaving a zero
    // entry.
    if (!number) detail::InvalidBcdLiteral();
    for (std::size_t k = 0; k < BcdBytes; ++k) bytes[i * BcdBytes + k] = (*number)[k];
  }
  return bytes;
}

// Entry k from conversion pair k of the same list as the conversions' token texts; the
// entries past the list stay zero.
constexpr std::array<BcdNumber, UnitFactorCount> PackUnitFactors() {
  // The assertion stops a longer list from writing past the table.
  static_assert(UnitConversions.size() <= UnitFactorCount);
  std::array<BcdNumber, UnitFactorCount> factors{};
  for (std::size_t k = 0; k < UnitConversions.size(); ++k) {
    const std::optional<BcdNumber> number = ParseBcdDecimal(UnitConversions[k].factor);
    if (!number) detail::InvalidBcdLiteral();
    factors[k] = *number;
  }
  return factors;
}

}  // namespace

// constinit makes each table a constant fixed at compile time, with no set-up at run time.
constinit const BcdNumber PiFormCommonDenominator = BcdLiteral("25200");

constinit const std::array<uint8_t, 660> ScientificConstantTable = PackScientificConstants();

constinit const std::array<BcdNumber, UnitFactorCount> UnitFactorTable = PackUnitFactors();

// The digits of 2147483647, most significant first, one per byte.
constinit const std::array<uint8_t, 10> DecimalLimitDigits = {2, 1, 4, 7, 4, 8, 3, 6, 4, 7};
constinit const BcdNumber Int32RangeLimit = BcdLiteral("2147483648");
constinit const std::array<uint8_t, 36> PowersOfTenTable = LittleEndianPowersOfTen();

// Five entries of BcdBytes each, so the exact forms placed after them begin 70 bytes on.
constinit const std::array<BcdNumber, 5> SineValueTable = {
    BcdLiteral("0.2588190451025207623489"),  BcdLiteral("0.5"),
    BcdLiteral("0.70710678118654752440084"), BcdLiteral("0.86602540378443864676372"),
    BcdLiteral("0.96592582628906828674974"),
};

// Root forms, except 1/2, which is an exact fraction.
constinit const std::array<BcdNumber, 5> SineExactTable = {
    BcdNumber{0x80, 0x02, 0x01, 0x04, 0x00, 0x06, 0x01, 0x04, 0x00, 0x00, 0x00, 0x00, 0x01,
              0x06},  // (√6-√2)/4
    BcdNumber{0x21, 0xA2, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x01},  // 1/2
    BcdNumber{0x80, 0x00, 0x00, 0x01, 0x00, 0x02, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00},  // √2/2
    BcdNumber{0x80, 0x00, 0x00, 0x01, 0x00, 0x03, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00},  // √3/2
    BcdNumber{0x80, 0x02, 0x01, 0x04, 0x00, 0x06, 0x01, 0x04, 0x00, 0x00, 0x00, 0x00, 0x01,
              0x01},  // (√6+√2)/4
};

// Four entries, so the exact forms after them begin 56 bytes on.
constinit const std::array<BcdNumber, 4> TangentValueTable = {
    BcdLiteral("0.26794919243112270647255"),
    BcdLiteral("0.57735026918962576450915"),
    BcdLiteral("1.7320508075688772935274"),
    BcdLiteral("3.7320508075688772935274"),
};

constinit const std::array<BcdNumber, 4> TangentExactTable = {
    BcdNumber{0x80, 0x01, 0x02, 0x01, 0x00, 0x03, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01},  // 2-√3
    BcdNumber{0x80, 0x00, 0x00, 0x01, 0x00, 0x03, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00},  // √3/3
    BcdNumber{0x80, 0x00, 0x00, 0x01, 0x00, 0x03, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00},  // √3
    BcdNumber{0x80, 0x01, 0x02, 0x01, 0x00, 0x03, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01},  // 2+√3
};

}  // namespace fw
