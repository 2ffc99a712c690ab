// The random generator's step on its 32-bit state: Marsaglia's xorshift32 with the shift
// triple (13, 17, 5).
#pragma once

#include <cstdint>

namespace fw {

// value ^= term; kept := the new value (the generator keeps a copy of every stage).
void BcdXor32(uint32_t& value, uint32_t& kept, uint32_t term);
// x ^= x << 13, x ^= x >> 17, x ^= x << 5.
uint32_t BcdXorShiftStep(uint32_t state);

}  // namespace fw
