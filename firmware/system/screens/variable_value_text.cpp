// A variable's value as the variable list writes it: a real number in the ten characters
// of the menu fields, a complex one as its two parts in six or seven each.
#include <algorithm>
#include <array>
#include <cstring>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/calc/result_pieces.h"
#include "firmware/system/screens/menu_values.h"
#include "firmware/system/screens/variable_screen.h"
#include "firmware/system/text/charset.h"
#include "runtime/bcd_bridges.h"

namespace fw {
namespace {

constexpr uint8_t kImaginaryUnitGlyph = 0x80;
constexpr uint8_t kRootFormFlags = 0x40;
constexpr char kAsciiMinus = 0x2D;

bool IsExactForm(const BcdNumber& number) {
  const uint8_t nibble = BcdFlagNibble(number[0]);
  return nibble == BcdFractionForm || nibble == CompactRootForm;
}

// One part into `out`: the menu field's form, or the short decimal form at `fallback_width`
// when the exact form asked for could not be written.
void WritePart(std::span<char> out, const BcdNumber& number, uint8_t style, uint8_t width, bool fall_back,
               uint8_t fallback_width) {
  std::fill(out.begin(), out.end(), '\0');
  if (emu::CallBcdFlags(number.data()) == kRootFormFlags) {
    FormatNumberShort(number, out, width, 0);
    return;
  }
  const uint8_t answer = FormatMenuItemValue(out, number, style, width);
  if (fall_back && answer != BcdFlagNibble(number[0])) {
    std::fill(out.begin(), out.end(), '\0');
    FormatNumberShort(number, out, fallback_width, 0);
  }
}

void Append(std::span<char> text, std::size_t& length, const char* part) {
  for (; *part != '\0' && length + 1 < text.size(); ++part) text[length++] = *part;
  text[length] = '\0';
}

}  // namespace

void FormatVariableValue(ConstValueRecord value, std::span<char> text) {
  if (text.empty()) return;
  const uint8_t display_type = bSetDispType;
  BcdNumber real{};
  BcdNumber imaginary{};
  std::copy_n(value.begin(), BcdBytes, real.begin());
  std::copy_n(value.begin() + BcdBytes, BcdBytes, imaginary.begin());
  const uint8_t imaginary_sign = emu::CallBcdSignOf(imaginary.data());
  if (imaginary_sign == BcdSignZero) {
    std::fill(text.begin(), text.end(), '\0');
    FormatMenuItemValue(text, real, 0, 10);
    bSetDispType = display_type;
    return;
  }

  bSetDispType = 0;
  std::fill(text.begin(), text.end(), '\0');
  std::size_t length = 0;
  const bool real_zero = emu::CallBcdSignOf(real.data()) == BcdSignZero;
  std::array<char, 40> part{};
  if (!real_zero) {
    const bool negative = emu::CallBcdSignOf(real.data()) == BcdSignNegative;
    const uint8_t width = IsExactForm(real) && !negative ? 5 : 6;
    WritePart(part, real, 0, width, width == 5, 6);
    Append(text, length, part.data());
    if (imaginary_sign == BcdSignPositive) Append(text, length, "+");
  }

  // The imaginary part is written without its sign, which goes in front of it.
  BcdNumber magnitude = imaginary;
  if (imaginary_sign == BcdSignNegative) emu::CallBcdNegate(magnitude.data());
  uint8_t width = 6;
  if (real_zero && !IsExactForm(imaginary)) width = 7;
  const bool fall_back = IsExactForm(imaginary) && imaginary_sign == BcdSignPositive && real_zero;
  WritePart(part, magnitude, 1, width, fall_back, 7);
  if (imaginary_sign == BcdSignNegative) {
    const char sign[] = {real_zero ? static_cast<char>(kCharNegativeSign) : kAsciiMinus, '\0'};
    Append(text, length, sign);
  }
  ReplaceUnitCoefficient(part, kImaginaryUnitGlyph);
  Append(text, length, part.data());
  bSetDispType = display_type;
}

}  // namespace fw
