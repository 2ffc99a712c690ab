// The calculation application's loop, the entry into a mode and the step between two applications.
#pragma once

#include <cstdint>

namespace fw {

// Runs the calculation screen until it is left; returns the leaving key code.
uint16_t RunCalculateMode();
// Enters mode `mode` with its variant `sub_mode`.
void EnterMode(uint8_t mode, uint8_t sub_mode);
// The step after every application: runs the mode menu and enters the chosen mode, whose
// code it returns.
uint8_t FinishModeRun();

}  // namespace fw
