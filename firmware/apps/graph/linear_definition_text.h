// The one-line text of a definition typed in natural display: the template layout turned
// into linear tokens, with brackets only where the linear reading needs them. The graph's
// list screen and its definition and tangent lines show definitions this way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "firmware/system/input/token_line.h"

namespace fw {

// Writes the linear form of `source` (up to its terminator) into `destination`: at most
// its size less one bytes, never half a token, always terminated.
void MakeLinearDefinitionText(std::span<const uint8_t> source, std::span<uint8_t> destination);

inline constexpr uint8_t NotABracketedPart = 0;
inline constexpr uint8_t BracketsNeeded = 1;
inline constexpr uint8_t NoBrackets = 2;

// For the 0x1A or 0x1B at `at`: whether the part it opens or closes needs brackets.
uint8_t NeedsArgumentBrackets(const TokenLine& line, std::size_t at);
// For the 0x1D or 0x1E at `at`: whether the fraction-like template it encloses needs
// brackets (1) or not (2).
uint8_t NeedsSeparatorBrackets(const TokenLine& line, std::size_t at);

}  // namespace fw
