// Numbers fitted into the short value fields of menus and editors.
#pragma once

#include <cstdint>
#include <span>

#include "firmware/number/bcd_number.h"

namespace fw {

// Writes `number` as display characters into `out` for a field of `width` characters: the
// one-line exact form of a fraction or root form, the sexagesimal text of a marked number,
// else (or when the exact text does not fit) the short decimal form in `style`. Answers 0
// for the short form, the flag nibble (2, 4 or 8) for the other forms, 255 with `out` empty
// for a value that cannot be shown.
uint8_t FormatMenuItemValue(std::span<char> out, const BcdNumber& number, uint8_t style, uint8_t width);

// Whether a token text fits `width` characters; the narrow spaces 0x01 take no cell.
bool FitsMenuField(std::span<const char> tokens, int width);

}  // namespace fw
