// Which items of a selection list are shown in the present state.
#pragma once

#include <cstdint>

namespace fw {

// The state tests behind the item conditions of the catalogue and the option menus.
bool IsItemConditionMet(uint8_t condition);
// The tests of the result-format list, on the result in KEKKADATA.
bool IsResultItemShown(uint8_t condition);
// Whether a value of the mode 0x4B record is an exact fraction.
bool AnyMode4BValueFlag20();

// Every test in turn: true when an item with `condition` is shown (0 always is).
bool IsItemShown(uint8_t condition);

}  // namespace fw
