// The list and menu selection engine.
#pragma once

#include <cstdint>

namespace fw {

// Runs the selection list `code` (0xEBnn); leaves the chosen item in `code` and answers a
// result 0-4.
uint8_t SelectFromList(uint16_t& code);

}  // namespace fw

namespace fw {

// Shows one of the fixed four-line message screens and returns the key that closed it;
// 0 without drawing for a number that has no screen.
uint16_t ShowMessageScreen(int number);

}  // namespace fw
