// Rows and columns of numbers as the list, matrix, coefficient and spreadsheet editors
// show them: up to 4 x 4 cells in one of the fixed layouts, the current cell reversed.
#pragma once

#include <array>
#include <cstdint>

namespace fw {

// The 14-byte number of row r, column c (from 1) at 4 (r - 1) + (c - 1); null for an
// empty cell. Editors show numbers from RAM and copies of their own (absolute values).
using ValueGridCells = std::array<const uint8_t*, 16>;

inline constexpr uint8_t GridLayoutList = 0;
inline constexpr uint8_t GridLayoutSystem = 1;
inline constexpr uint8_t GridLayoutPolynomial = 2;
inline constexpr uint8_t GridLayoutNarrow = 4;

// Counts above 4 are held to 4; a count of 0 draws nothing.
void DrawValueGrid(uint8_t rows, uint8_t columns, uint8_t current_row, uint8_t current_column,
                   const ValueGridCells& cells, uint8_t layout);

}  // namespace fw
