// The symbol picker: two columns of characters, five lines a screen.
#pragma once

#include <cstdint>

namespace fw {

// Runs the grid of item code `code` (0xEB9A-0xEBA1): the chosen character code (0xFE00
// plus its byte), or HOME, AC or BACK.
uint16_t RunSymbolGrid(uint16_t code);

// Draws grid `grid` (its SymbolGridTable index; any other value an empty grid) with the
// cursor on cell `cursor` and line `top` at the top, on the second page.
void DrawSymbolGrid(uint16_t code, int grid, int cursor, int top);

}  // namespace fw
