// A number in a short fixed width: fixed point while its digits fit, else mantissa and
// exponent.
#include <algorithm>
#include <array>
#include <optional>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/calc/result_pieces.h"
#include "firmware/system/calc/result_pieces_buffer.h"
#include "firmware/system/input/token_strings.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/bcd_bridges.h"

namespace fw {
namespace {

constexpr uint8_t kRoundToTenDigits = 11;
// The kind value that a function-table value may have and still skip the error test.
constexpr uint8_t kKindNotNumeric = 15;
constexpr int kFixedExponentLimit = 10;
constexpr int kSmallestFixedExponent = -2;
constexpr std::size_t kExponentTextBytes = 20;

// The no-value marker has every byte 0xFF.
bool IsNoValue(const BcdNumber& number) {
  return std::all_of(number.begin(), number.end(), [](uint8_t b) { return b == 0xFF; });
}

// Clears the output first, so a text too long for it leaves an empty string.
void WriteText(std::span<char> output, std::string_view text) {
  if (output.empty()) return;
  output[0] = 0;
  PieceBuffer(output).AppendAll({text});
}

// Digit places of the fixed-point form, or none when the exponent form is needed.
std::optional<int> FixedPlaces(int e, int width) {
  const bool small_allowed = StateInputSub == InputSubRemainder;
  if (e >= kFixedExponentLimit || e >= width) return std::nullopt;
  if (!small_allowed && e < kSmallestFixedExponent) return std::nullopt;
  if (e < 0) return e - 1 + width;
  return e > width - 2 ? width : width - 1;
}

}  // namespace

void FormatNumberShort(const BcdNumber& number, std::span<char> output, uint8_t width, uint8_t style) {
  BcdNumber copy = number;
  // The no-value marker leaves the output untouched, not even cleared.
  if (IsNoValue(copy)) return;
  const bool table_value_kept =
      MODE_Main == ModeFunctionTable && IsVerify == 0 && emu::CallBcdKind(copy.data()) == kKindNotNumeric;
  if (!table_value_kept) {
    // A value that fails normalizing or keeps a flag nibble prints "ERROR", except the kept
    // function-table value.
    if (emu::CallBcdClearFlagNormalize(copy.data()) == 0 || BcdFlagNibble(copy[0]) != 0) {
      WriteText(output, "ERROR");
      return;
    }
  }
  emu::CallBcdRoundDigits(kRoundToTenDigits, copy.data());
  DigitRecord record{};
  if (UnpackNumber(copy, record) == 0) return;
  int w = width;
  // A sign takes one column of the width.
  if (record.sign != 0) --w;
  // Unpack failures and an empty output both return before anything is written.
  if (output.empty()) return;
  output[0] = 0;
  record.zero_mode = ZeroModeDrop;
  const bool grouping = style != 0;
  if (const std::optional<int> places = FixedPlaces(record.exponent, w)) {
    record.point = record.exponent;
    record.count = static_cast<uint8_t>(*places);
    FormatMantissaText(record, output, grouping);
    return;
  }
  std::array<char, kExponentTextBytes> exponent{};
  FormatExponentText(record, exponent);
  exponent.back() = 0;
  // n is the exponent text's length in tokens; the mantissa gets what is left after one more
  // column. For example, w = 10 and n = 3 give 6 digits. A signed number that would have one
  // column or fewer left keeps that extra column.
  const int n = CountTokens(std::span(reinterpret_cast<const uint8_t*>(exponent.data()), exponent.size()));
  int places = w - n - 1;
  if (record.sign != 0 && w - n <= 1) places = w - n;
  record.point = 0;
  record.count = static_cast<uint8_t>(places);
  FormatMantissaText(record, output, grouping);
  // The exponent is appended after the mantissa, and only when it fits whole.
  PieceBuffer(output).AppendAll({exponent.data()});
}

}  // namespace fw
