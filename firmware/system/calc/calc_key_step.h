// One step of the calculation screen on the key in NowKeyCode.
#pragma once

#include <cstdint>

namespace fw {

// Returns the key handlers' return code (1 unless a handler changed it).
uint8_t ProcessCalcKey(uint8_t refresh);

}  // namespace fw
