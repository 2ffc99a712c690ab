// The settings that the setup items write, the mark of the choice in force, and the
// resets of the confirmation lists.
#pragma once

#include <cstdint>

namespace fw {

// Applies one setup item (0xEC02-0xEC6A); 1 when the screen behind the menu must be
// rebuilt, else 0.
uint8_t ApplySetupItem(uint16_t code);

inline constexpr uint8_t NoSetupChoice = 4;

// For the setup list of `index` (0-31) in SetupLists: the visible index of the choice in force,
// NoSetupChoice for none.
uint8_t CurrentSetupChoice(uint8_t index);

// The resets of the confirmation lists.
enum class ResetOutcome { Home, Ac };
// Runs the reset of item 0xEE08 (setup), 0xEE09 (variables) or 0xEE0A (everything).
ResetOutcome ApplyResetItem(uint16_t item);

}  // namespace fw
