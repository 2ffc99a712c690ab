/*
 * Copies a whole matrix between slots: the two-byte size record, then the 224-byte element block.
 * Each is read into a local buffer before it is written. The three entries differ only in which
 * registers name the source and the destination.
 */
#include "firmware/eval/matrix/matrix_copies.h"

#include <array>

#include "firmware/number/bcd_routine_frame.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;

void CopySlot(uint8_t from, uint8_t to) {
  // A slot number of 10 or more on either side returns before anything is read or written.
  if (from >= MatrixSlotCount || to >= MatrixSlotCount) return;
  std::array<uint8_t, MatrixBlockBytes> block{};
  std::array<uint8_t, 2> size{};
  LoadGroup(static_cast<uint16_t>(MatrixSizeRecords + 2 * from), size.data(), 2);
  StoreGroup(static_cast<uint16_t>(MatrixSizeRecords + 2 * to), size.data(), 2);
  LoadGroup(MatrixBlockOf(from), block.data(), MatrixBlockBytes);
  StoreGroup(MatrixBlockOf(to), block.data(), MatrixBlockBytes);
}

}  // namespace

void CopyMatrixSlot() {
  CopySlot(Regs.R[1], Regs.R[0]);
}

void CopyMatrixSlotB() {
  uint8_t reference = 0;
  if (!LoadByte(Regs.ER(0), reference)) return;
  // Only the low nibble of the lead byte names the slot, so 0x62 and 0x92 both copy slot 2 into
  // Ans; a failed load copies nothing.
  CopySlot(static_cast<uint8_t>(reference & 0x0F), MatrixAnswerSlot);
}

void CopyMatrixSlotC() {
  CopySlot(static_cast<uint8_t>(Regs.R[4] & 0x0F), static_cast<uint8_t>(Regs.R[5] & 0x0F));
}

}  // namespace fw
