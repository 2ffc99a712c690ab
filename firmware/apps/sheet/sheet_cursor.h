// The sheet's window of 4 rows by 4 columns over 45 rows by 5, and the cursor in it.
#pragma once

#include <cstdint>

namespace fw {

// Moves the window and the cursor for `key`: 0 when something moved, 1 when nothing did.
uint8_t MoveSheetCursor(uint16_t key);

// The cursor's cell.
uint8_t SheetCursorRow();
uint8_t SheetCursorColumn();

}  // namespace fw
