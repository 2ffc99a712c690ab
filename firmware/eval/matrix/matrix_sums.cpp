/*
 * Adds or subtracts two matrices or two vectors element by element into the first operand's slot.
 * Combine checks the references and finds both sizes through BcdTokenHelperA, D and B. It then
 * walks the rows and columns, with BcdTokenHelperC giving each element's address and an exact add
 * or subtract doing the step. Any refusal stores BcdInvalidValue at the first reference.
 */
#include "firmware/eval/matrix/matrix_sums.h"

#include <cstdint>

#include "firmware/eval/matrix/matrix_copies.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/errors.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;
constexpr uint8_t kMatrixKind = 0x6;
constexpr uint8_t kVectorKind = 0x9;
constexpr uint8_t kLargestSide = 4;

uint16_t SizePairAt(uint16_t address) {
  uint8_t pair[2] = {};
  LoadGroup(address, pair, 2);
  // The low byte holds the rows and the high byte the columns, so in ER8 they land in R8 and R9.
  return static_cast<uint16_t>(pair[0] | pair[1] << 8);
}

bool Usable(uint8_t rows, uint8_t columns) {
  return rows >= 1 && rows <= kLargestSide && columns >= 1 && columns <= kLargestSide;
}

uint8_t Refuse(uint16_t first) {
  emu::EmuStore(first, BcdInvalidValue.data(), BcdBytes);
  return MathError;
}

uint8_t Combine(bool subtract) {
  const uint16_t first = Regs.ER(0);
  const uint16_t second = Regs.ER(2);
  uint8_t lead_first = 0;
  uint8_t lead_second = 0;
  LoadByte(first, lead_first);
  LoadByte(second, lead_second);
  const auto kind = static_cast<uint8_t>(lead_first >> 4);
  // The kind nibbles must match and be matrix or vector; a matrix with a vector is refused.
  if (kind != lead_second >> 4 || (kind != kMatrixKind && kind != kVectorKind)) return Refuse(first);
  Regs.R[4] = lead_first;
  Regs.R[6] = lead_second;
  // Slots past the ten blocks, like sizes outside 1-4 (RAM from a file), hold no matrix.
  if ((lead_first & 0x0F) >= MatrixSlotCount || (lead_second & 0x0F) >= MatrixSlotCount) return Refuse(first);
  BcdTokenHelperA();
  if (Regs.Flag(emu::FlagZ)) return Refuse(first);
  BcdTokenHelperD();
  if (Regs.Flag(emu::FlagZ)) return Refuse(first);
  BcdTokenHelperB();
  // Helper B only clears Z on a size mismatch, so the pairs are compared here: 2x3 with 3x2 is
  // refused.
  if (Regs.ER(8) != Regs.ER(0)) return Refuse(first);
  const uint8_t rows = Regs.R[8];
  const uint8_t columns = Regs.R[9];
  if (!Usable(rows, columns)) return Refuse(first);
  const uint16_t block_first = Regs.ER(4);
  const uint16_t block_second = MatrixBlockOf(Regs.R[6]);
  for (uint8_t row = 0; row < rows; ++row) {
    for (uint8_t column = 0; column < columns; ++column) {
      Regs.R[12] = row;
      Regs.R[13] = column;
      Regs.SetER(4, block_second);
      // The second operand's element is found first because helper C overwrites ER0 and ER2. ER4
      // is switched between the two blocks for each call.
      BcdTokenHelperC();
      const uint16_t element_second = Regs.ER(0);
      Regs.SetER(4, block_first);
      BcdTokenHelperC();
      Regs.SetER(2, element_second);
      (subtract ? BcdSubExact : BcdAddExact)();
      // A failing element stops the walk at once; the elements already done keep their new values.
      if (Regs.R[0] != 0) return Regs.R[0];
    }
  }
  return 0;
}

void MatrixSum(bool subtract) {
  ReturnSlot frame;
  SavedRegisters qr8(8, 8);
  // R4-R15 are restored on return because the helpers and the element loop use them as working
  // registers.
  SavedRegisters xr4(4, 4);
  const uint16_t first = Regs.ER(0);
  const uint8_t status = Combine(subtract);
  Regs.SetER(0, first);
  Regs.R[0] = status;
}

}  // namespace

void BcdMatrixAdd() {
  MatrixSum(false);
}

void BcdMatrixSubtract() {
  MatrixSum(true);
}

void BcdTokenHelperA() {
  Regs.R[4] &= 0x0F;
  Regs.R[6] &= 0x0F;
  Regs.SetER(8, SizePairAt(static_cast<uint16_t>(MatrixSizeRecords + 2 * Regs.R[4])));
  Regs.SetER(2, MatrixSizeRecords);
  Regs.SetFlag(emu::FlagZ, Regs.ER(8) == 0);
}

void BcdTokenHelperD() {
  Regs.SetER(0, SizePairAt(static_cast<uint16_t>(Regs.ER(2) + 2 * Regs.R[6])));
  Regs.R[2] = 9;
  Regs.SetFlag(emu::FlagZ, Regs.ER(0) == 0);
}

void BcdTokenHelperB() {
  Regs.R[2] = 9;
  if (Regs.R[8] != Regs.R[0] || Regs.R[9] != Regs.R[1]) {
    Regs.SetFlag(emu::FlagZ, false);
    return;
  }
  Regs.SetER(4, MatrixBlockOf(Regs.R[4]));
  SetByteFlags(Regs.R[8]);
}

// Rows are four numbers apart whatever the size: row 1, column 2 is BcdBytes x 6, 84 bytes with
// 14-byte numbers.
void BcdTokenHelperC() {
  Regs.SetER(2, static_cast<uint16_t>(BcdBytes * (4 * Regs.R[12] + Regs.R[13])));
  Regs.SetER(0, static_cast<uint16_t>(Regs.ER(4) + Regs.ER(2)));
}

}  // namespace fw
