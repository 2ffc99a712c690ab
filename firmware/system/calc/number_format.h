// Numbers as text: one BcdNumber written for the screen or as input tokens, and the bottom
// line that shows one number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "firmware/number/bcd_number.h"

namespace fw {

// Writes `number` as input tokens; their length, 0 for a special value.
std::size_t FormatNumberForInput(const BcdNumber& number, std::span<char> tokens);

// Formats `number` and draws it right-aligned on the bottom band of the page.
void DrawNumberLine(const BcdNumber& number);

inline constexpr std::size_t ResultRecordBytes = 2 * BcdBytes;

}  // namespace fw
