// Native conversions between 14-byte numbers kept anywhere in host memory and 32-bit
// unsigned integers. They compute through the engine's entries, so a number in the
// emulated RAM is worked on in place and any other through a copy on the emulated stack.
#pragma once

#include <cstdint>

namespace fw {

// The whole number 0 .. 2^32 - 1 held in `number`. The number is consumed: it is left
// holding its value divided by 2^24, whole part. A value outside the range gives a
// meaningless integer (a negative one gives 0 bytes; a top part of 256 or more is cut).
uint32_t BcdToInt32(uint8_t* number);
// number := value, an exact whole number (at most 10 digits).
void BcdFromInt32(uint8_t* number, uint32_t value);

}  // namespace fw
