// The list and menu selection engine.
#pragma once

#include <cstdint>

namespace fw {

// Runs the selection list `code` (0xEBnn); leaves the chosen item in `code` and answers a
// result 0-4.
uint8_t SelectFromList(uint16_t& code);

}  // namespace fw
