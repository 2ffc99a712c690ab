// Copying or moving the cursor cell onto the cells the user points at.
#pragma once

#include <cstdint>

namespace fw {

// The paste screen: `cut` 1 moves the cell, 0 copies it (shifting a formula's relative
// references) as often as the user pastes. Answers 1 when left with HOME, else 0.
uint8_t PasteCells(uint8_t cut);

}  // namespace fw
