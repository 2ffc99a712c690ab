#include "firmware/system/screens/menu_values.h"

#include <algorithm>
#include <array>

#include "firmware/system/calc/number_format.h"
#include "firmware/system/calc/result_display.h"
#include "firmware/system/calc/result_pieces.h"

namespace fw {
namespace {

constexpr uint8_t ExactPlacesKind = 13;
// Menu fields are drawn as one line of display characters, never laid out as templates: the
// exact form is asked for in character form, with its root forms let through.
constexpr bool AsTemplates = false;
constexpr uint8_t RootFormsInLine = 1;

uint8_t ShortForm(std::span<char> out, const BcdNumber& number, uint8_t style, uint8_t width) {
  std::fill(out.begin(), out.end(), '\0');
  FormatNumberShort(number, out, width, style);
  return 0;
}

}  // namespace

bool FitsMenuField(std::span<const char> tokens, int width) {
  int count = 0;
  int narrow = 0;
  for (std::size_t i = 0; i < tokens.size() && tokens[i] != '\0'; ++i) {
    const auto byte = static_cast<uint8_t>(tokens[i]);
    if (byte == 0x01) ++narrow;
    if (byte == 0x04 || byte >= 0xF0) ++i;
    ++count;
  }
  return count <= width + narrow;
}

uint8_t FormatMenuItemValue(std::span<char> out, const BcdNumber& number, uint8_t style, uint8_t width) {
  std::fill(out.begin(), out.end(), '\0');
  const uint8_t nibble = number[0] >> 4;
  switch (nibble) {
    case 0:
      return ShortForm(out, number, style, width);
    case 2:
    case 8: {
      std::array<uint8_t, ResultRecordBytes> value{};
      std::copy(number.begin(), number.end(), value.begin());
      if (FormatExactResult(out, value, 0, AsTemplates, RootFormsInLine, ExactPlacesKind) == ExactDecimalOnly)
        return ShortForm(out, number, style, width);
      break;
    }
    case 4:
      FormatNumberText(number, out, 0);
      break;
    default:
      return 255;
  }
  if (!FitsMenuField(out, width)) return ShortForm(out, number, style, width);
  return nibble;
}

}  // namespace fw
