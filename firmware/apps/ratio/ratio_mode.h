// The ratio application's cursor: where each arrow key takes it from each of the three
// known values (1 A, 2 B, 3 the third), by variant (MODE_sub 1: A/B=X/D, 2: A/B=C/X).
#pragma once

#include <cstdint>

namespace fw {

// The position `key` moves to from `position`; the same position when it does not move.
uint8_t RatioCursorTarget(uint8_t variant, uint8_t position, uint16_t key);

}  // namespace fw
