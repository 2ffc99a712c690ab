// The sheet's window of 4 rows by 4 columns over 45 rows by 5, and the cursor in it.
#pragma once

#include <cstdint>

namespace fw {

inline constexpr uint16_t SheetKeyUp = 0xFC1C;
inline constexpr uint16_t SheetKeyDown = 0xFC1D;
inline constexpr uint16_t SheetKeyRight = 0xFC1E;
inline constexpr uint16_t SheetKeyLeft = 0xFC1F;
inline constexpr uint16_t SheetKeyAdvance = 0xFC2D;
inline constexpr uint16_t SheetKeyPageUp = 0xFC48;
inline constexpr uint16_t SheetKeyPageDown = 0xFC49;

// Moves the window and the cursor for `key`: 0 when something moved, 1 when nothing did.
uint8_t MoveSheetCursor(uint16_t key);

// The cursor's cell.
uint8_t SheetCursorRow();
uint8_t SheetCursorColumn();

}  // namespace fw
