// Key reading: key pairs from the host turned into the firmware's key codes.
#pragma once

#include <cstdint>

namespace fw {

inline constexpr uint16_t KeyCodeHome = 0xFC24;
inline constexpr uint16_t KeyCodeBack = 0xFC46;

// The next key code, after the key functions the flags allow; 0 for a swallowed key.
uint16_t GetKey(uint16_t flags);

}  // namespace fw
