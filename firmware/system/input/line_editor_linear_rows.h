// The linear line cut into display rows from TopPos: the cursor moved a row up or down
// and the window scrolled back a row.
#pragma once

#include <cstdint>

namespace fw {

// The cursor to the same column of the row above (below), or that row's end when it is
// shorter; 1 when there is no such row, the cursor then unchanged.
uint8_t LineCursorUp();
uint8_t LineCursorDown();
// TopPos back by one row.
void LineScrollLeft();

}  // namespace fw
