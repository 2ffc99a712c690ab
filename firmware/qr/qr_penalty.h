// The penalty score that picks the automatic mask, over a symbol drawn in a page.
#pragma once

#include <cstdint>

namespace fw {

// Runs of five or more modules of one colour, 2 x 2 blocks of one colour, finder-like
// rows and columns (dark, light, dark x 3, light, dark with a light or outside module on
// each side) and the share of dark modules. 0 for a page other than 1 or 2 or a symbol
// that would reach outside the page.
int ScoreQrPenalty(int module_count, uint8_t doubled_modules, int x_offset, int y_offset, uint8_t page);

}  // namespace fw
