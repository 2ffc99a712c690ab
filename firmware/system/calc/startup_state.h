// The start-up state of the system variables.
#pragma once

#include <cstdint>

namespace fw {

// Resets the system state that must not survive a restart.
void InitSystemState();
// Brings the stored settings back into their ranges.
void ValidateSettings();

}  // namespace fw
