// Native reduction of an angle in degrees into 0 <= a < 360, on a 14-byte number kept
// anywhere in host memory.
#pragma once

#include <cstdint>

namespace fw {

// a := a - 360 trunc(a / 360), plus 360 when that is negative and nonzero, its last
// digits snapped, and 0 when it reaches 360; zero and magnitudes of 10^23 or more give
// 0. Returns 0, or the kind of a special result (3 for a special operand, whose number
// then holds the error value).
uint8_t BcdReduceDegrees(uint8_t* number);

}  // namespace fw
