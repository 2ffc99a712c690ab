// The start-up state of the system variables.
#pragma once

#include <cstdint>

namespace fw {

// Resets the system state that must not survive a restart.
void InitSystemState();
// Brings the stored settings back into their ranges.
void ValidateSettings();
// The contrast screen: right and left change Contrast by one within 9-27; returns the key
// that left it (HOME, AC or BACK).
uint16_t RunContrastScreen();

inline constexpr uint8_t ContrastLowest = 9;
inline constexpr uint8_t ContrastHighest = 27;
inline constexpr uint8_t ContrastDefault = 18;

}  // namespace fw
