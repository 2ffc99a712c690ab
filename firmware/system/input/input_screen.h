// The input screen: entering it and the control of the input line.
#pragma once

#include <cstdint>

namespace fw {

// Bit 7 of `flags` keeps the line; a non-zero low nibble clears the page first.
void EnterInputScreen(uint8_t flags);

}  // namespace fw
