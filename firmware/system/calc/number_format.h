// Numbers written for the screen and for the input line.
#pragma once

#include <cstdint>
#include <span>

namespace fw {

// Writes the number as input-line tokens and answers their length; 0 for a special value.
uint8_t FormatNumberForInput(const uint8_t* number, std::span<uint8_t> tokens);
// Formats the number and draws it on the bottom line.
void DrawNumberLine(const uint8_t* number);

}  // namespace fw
