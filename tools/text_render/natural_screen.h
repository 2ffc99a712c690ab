// The firmware's natural display run off the machine for the developer renderer: a token
// string laid out as the input line (column 0, top row 1, cursor at its start) or as a
// result, and the page's grey levels read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace devtools {

// Grey levels 0-3 of the 192 x 64 page, row by row; empty when the line does not lay out.
std::vector<int> NaturalScreenLevels(const std::vector<std::uint8_t>& line, bool result);

// Token bytes from hexadecimal text ("C8 1D 1A 31 1B"; blanks optional); false on a digit
// that is not hexadecimal or an odd count.
bool ParseTokenHex(const std::string& text, std::vector<std::uint8_t>& bytes);

}  // namespace devtools
