// The sheet screen: a window of 4 rows by 4 columns with its header, row numbers and lines,
// and on the bottom line the cursor cell or a prompt.
#pragma once

#include <cstdint>

namespace fw {

inline constexpr uint8_t SheetScreenCell = 0;   // first page; the cursor cell below
inline constexpr uint8_t SheetScreenPick = 1;   // second page; the pick prompt
inline constexpr uint8_t SheetScreenCopy = 2;   // second page; the copy prompt
inline constexpr uint8_t SheetScreenCut = 3;    // second page; the cut prompt

void DrawSheet(uint8_t variant);
// The bands and lines, into the page IsWriteVRAM selects.
void DrawSheetGrid();

}  // namespace fw
