// The work fields of fills and pastes in the SPREADSHEET overlay.
#pragma once

#include <cstdint>

#include "firmware/eval/cells/sheet_cells.h"
#include "runtime/emu_memory.h"

namespace fw {

inline constexpr uint16_t FillValue = SheetFill;        // 14 bytes: the pasted cell's value
inline constexpr uint16_t FillText = SheetFill + 14;    // 50 bytes: a formula or value text
inline constexpr unsigned FillTextBytes = 50;
inline constexpr uint16_t FillRange = SheetFill + 64;   // 8 bytes: a range text
inline constexpr unsigned FillRangeBytes = 8;

inline uint8_t* FillBytes(uint16_t field) {
  return &emu::EmuRam[field - emu::RamStart];
}

}  // namespace fw
