// The element screen of the vector application: one object as a titled grid of values.
#pragma once

#include <array>
#include <cstdint>

#include "firmware/system/keys/key_reading.h"

namespace fw {

// Keys this screen and the statistics and vector loops turn into key 0 as soon as they are
// read; zero-terminated.
inline constexpr std::array<uint16_t, 4> VectorBlockedKeys = {KeyCodeRecurringMark, 0x00A5,
                                                              KeyCodeMixedFraction, 0};

// The key, or 0 for a key on VectorBlockedKeys.
uint16_t FilterVectorBlockedKey(uint16_t key);

}  // namespace fw
