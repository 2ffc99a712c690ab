// Whole matrices moved between the slots of the matrix work area: the size record in
// MatKanriAll and the 224-byte element block in APPWORK. Slots 0-9 are A-D, Ans and the
// five temporaries; a slot number above 9 copies nothing. R0-R7 kept; no status.
#pragma once

#include <cstdint>

#include "firmware/system/admin_mcs.h"
#include "runtime/ram_areas.h"

namespace fw {

inline constexpr unsigned MatrixSlotCount = 10;
inline constexpr uint8_t MatrixAnswerSlot = 4;
inline constexpr uint8_t FirstTempSlot = 5;
inline constexpr unsigned MatrixBlockBytes = 224;
inline constexpr uint16_t MatrixElementArea = emu::APPWORK.Address();
inline constexpr uint16_t MatrixSizeRecords = MatKanriAll.Address();

// From slot R1 to slot R0.
void CopyMatrixSlot();
// ER0 = a matrix or vector reference (0x60 + slot or 0x90 + slot): its slot into Ans.
void CopyMatrixSlotB();
// From slot R4 & 0x0F to slot R5 & 0x0F.
void CopyMatrixSlotC();

// Emulated address of the element block of a slot (0-9).
constexpr uint16_t MatrixBlockOf(uint8_t slot) {
  return static_cast<uint16_t>(MatrixElementArea + MatrixBlockBytes * slot);
}

// R0 = the slot chosen, R1 = the slot being edited: the edited slot's size record and its
// elements are copied into the chosen slot.
void CopyMatrixSlot();

}  // namespace fw
