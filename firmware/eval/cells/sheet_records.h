// The cell records and the data area as the store's lookups and writes address them. Every
// place handed out lies inside its area: records and words come from RAM that a memory file
// may have written, so no length or offset read there is trusted.
#pragma once

#include <cstdint>

#include "firmware/eval/cells/sheet_cells.h"
#include "runtime/emu_memory.h"

namespace fw::sheet {

inline bool InSheet(uint8_t row, uint8_t column) {
  return row >= 1 && row <= SheetRows && column >= 1 && column <= SheetColumns;
}

inline unsigned IndexOf(uint8_t row, uint8_t column) {
  return SheetRows * (column - 1U) + (row - 1U);
}

inline uint8_t* RecordOf(unsigned index) {
  return &emu::EmuRam[SheetCellTable + 2 * index - emu::RamStart];
}

// A place inside the data area for `bytes` bytes at `offset`, or null past its end.
inline uint8_t* DataAt(unsigned offset, unsigned bytes) {
  if (offset + bytes > SheetDataBytes) return nullptr;
  return &emu::EmuRam[SheetData + offset - emu::RamStart];
}

// The values stored in front of cell `index`, and the formula bytes.
inline unsigned ValuesBefore(unsigned index) {
  unsigned before = 0;
  for (unsigned k = 0; k < index; ++k) before += (RecordOf(k)[1] & CellHasValue) != 0 ? 1 : 0;
  return before;
}

inline unsigned FormulaBytesBefore(unsigned index) {
  unsigned before = 0;
  for (unsigned k = 0; k < index; ++k) before += RecordOf(k)[0];
  return before;
}

}  // namespace fw::sheet
