// The fixed four-line message screens, by number.
#pragma once

#include <cstdint>

namespace fw {

inline constexpr int MessageScreenNotWhileVerifying = 50;  // not available while verifying
inline constexpr int MessageScreenQrRefused = 52;          // the QR code cannot be built
inline constexpr int MessageScreenEqual = 53;              // verify: true
inline constexpr int MessageScreenNotEqual = 54;           // verify: false

// Shows one of the fixed four-line message screens and returns the key that closed it;
// 0 without drawing for a number that has no screen.
uint16_t ShowMessageScreen(int number);

}  // namespace fw
