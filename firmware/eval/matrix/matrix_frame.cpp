/*
 * Emulated-memory services for the matrix handlers. Whole 14-byte numbers are read, written,
 * zeroed or set to one, and RAM is zeroed or copied in bounded chunks. Thin wrappers cover the
 * break poll, the error marker and a reference's size lookup. Each goes through
 * LoadGroup/StoreGroup or a register-driven Bcd routine, so callers need not set up registers
 * themselves.
 */
#include "firmware/eval/matrix/matrix_frame.h"

#include "firmware/eval/matrix/matrix_sums.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"
#include "runtime/services.h"

namespace fw {

BcdNumber NumberAt(uint16_t address) {
  BcdNumber number{};
  LoadGroup(address, number.data(), BcdBytes);
  return number;
}

void PutNumberAt(uint16_t address, const BcdNumber& number) {
  StoreGroup(address, number.data(), BcdBytes);
}

void ZeroNumberAt(uint16_t address) {
  PutNumberAt(address, BcdNumber{});
}

void OneNumberAt(uint16_t address) {
  emu::Regs.R[2] = 1;
  emu::Regs.SetER(0, address);
  BcdSetSmallInt();
}

void ClearBytesAt(uint16_t address, unsigned count) {
  static constexpr uint8_t zeros[16] = {};
  // At most 16 bytes are written per pass; 224 bytes take 14 full passes, while 20 bytes take one
  // pass of 16 and one of 4.
  for (unsigned done = 0; done < count; done += sizeof zeros) {
    const unsigned n = count - done < sizeof zeros ? count - done : sizeof zeros;
    StoreGroup(static_cast<uint16_t>(address + done), zeros, n);
  }
}

void CopyBytesAt(uint16_t to, uint16_t from, unsigned count) {
  // Chunk by chunk in the direction that never reads a byte it has already overwritten.
  uint8_t chunk[14] = {};
  const unsigned chunks = (count + sizeof chunk - 1) / sizeof chunk;
  for (unsigned k = 0; k < chunks; ++k) {
    // For count 30 there are three chunks of 14, 14 and 2 bytes; with the destination above the
    // source they are taken as index 2, 1, then 0.
    const unsigned index = to > from ? chunks - 1 - k : k;
    const unsigned offset = index * sizeof chunk;
    const unsigned n = count - offset < sizeof chunk ? count - offset : sizeof chunk;
    LoadGroup(static_cast<uint16_t>(from + offset), chunk, n);
    StoreGroup(static_cast<uint16_t>(to + offset), chunk, n);
  }
}

bool IsExactZero(uint16_t address) {
  return On(BcdSignOf, address) == 1;
}

bool BreakPressed() {
  emu::SvcPollBreakKey();
  return emu::Regs.R[0] != 0;
}

uint8_t MarkError(uint16_t value, uint8_t kind) {
  emu::Regs.R[2] = kind;
  emu::Regs.SetER(0, value);
  BcdSetKind();
  return kind;
}

SlotSize SizeOfReference(uint8_t lead) {
  SlotSize size;
  size.slot = static_cast<uint8_t>(lead & 0x0F);
  // A slot nibble of 10-15 answers rows and columns of 0 without calling the size helper.
  if (size.slot >= MatrixSlotCount) return size;
  // The helper gets the lead byte in both R4 and R6 and leaves rows in R8 and columns in R9.
  emu::Regs.R[4] = lead;
  emu::Regs.R[6] = lead;
  BcdTokenHelperA();
  size.rows = emu::Regs.R[8];
  size.columns = emu::Regs.R[9];
  return size;
}

}  // namespace fw
