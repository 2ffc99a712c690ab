// Moving the relative cell references of a formula text, as a fill or a copy does for
// every target cell.
#pragma once

#include <cstdint>

namespace fw {

// The field a shifted text goes into: 49 bytes and the terminator.
inline constexpr unsigned ShiftedTextBytes = 50;

// Copies the zero-terminated `text` into `result` (ShiftedTextBytes) with every relative
// reference moved by the shifts; a part that leaves the sheet becomes 0x25. Answers 1, or 0
// (nothing written) when the text or the result passes 49 bytes.
uint8_t ShiftReferences(const uint8_t* text, uint8_t* result, int8_t row_shift, int8_t column_shift);

}  // namespace fw
