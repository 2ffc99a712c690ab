// The row numbers at the left edge of the list screens.
#pragma once

#include <cstdint>

namespace fw {

// Draws the four numbers first, first + 1, ... (counting in a byte) in font 8 at rows 11,
// 21, 31 and 41, right-aligned in three cells; in the Reri Zaz they end at x 24 instead,
// and in the spreadsheet only the cursor's row (bCurGyou) is black, the others dark grey.
void DrawRowNumbers(uint8_t first);

}  // namespace fw
