// The spreadsheet's bytes in APPWORK that the system layer reads.
#pragma once

#include <cstdint>

#include "runtime/ram_variable.h"

namespace fw {

// 0 none, 1 filling with a formula, 2 filling with a value.
inline constexpr emu::RamU8 SheetFillKind{0xC5C4};

// The 14-byte value of cell (row, column) in APPWORK, or null when the cell has none or lies
// outside the 45 x 5 sheet.
uint8_t* GetCellValue(uint8_t row, uint8_t column);

}  // namespace fw
