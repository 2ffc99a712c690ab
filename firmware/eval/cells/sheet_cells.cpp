#include "firmware/eval/cells/sheet_cells.h"

#include "firmware/apps/sheet_work.h"
#include "firmware/number/bcd_number.h"
#include "runtime/emu_memory.h"

namespace fw {

namespace {

bool InSheet(uint8_t row, uint8_t column) {
  return row >= 1 && row <= SheetRows && column >= 1 && column <= SheetColumns;
}

unsigned IndexOf(uint8_t row, uint8_t column) {
  return SheetRows * (column - 1U) + (row - 1U);
}

uint8_t* RecordOf(unsigned index) {
  return &emu::EmuRam[SheetCellTable + 2 * index - emu::RamStart];
}

uint8_t* FlagsOf(uint8_t row, uint8_t column) {
  return InSheet(row, column) ? RecordOf(IndexOf(row, column)) + 1 : nullptr;
}

// A place inside the data area for `bytes` bytes at `offset`, or null past its end (the
// records and words come from RAM a file may have written).
uint8_t* DataAt(unsigned offset, unsigned bytes) {
  if (offset + bytes > SheetDataBytes) return nullptr;
  return &emu::EmuRam[SheetData + offset - emu::RamStart];
}

void ChangeFlag(uint8_t row, uint8_t column, uint8_t flag, bool set) {
  if (uint8_t* flags = FlagsOf(row, column); flags != nullptr)
    *flags = static_cast<uint8_t>(set ? *flags | flag : *flags & ~flag);
}

}  // namespace

uint8_t* GetCellValue(uint8_t row, uint8_t column) {
  const uint8_t* flags = FlagsOf(row, column);
  if (flags == nullptr || (*flags & CellHasValue) == 0) return nullptr;
  unsigned before = 0;
  for (unsigned k = 0; k < IndexOf(row, column); ++k) before += (RecordOf(k)[1] & CellHasValue) != 0 ? 1 : 0;
  return DataAt(BcdBytes * before, BcdBytes);
}

uint8_t* GetCellFormula(uint8_t row, uint8_t column) {
  const uint8_t* flags = FlagsOf(row, column);
  if (flags == nullptr || (*flags & CellHasFormula) == 0) return nullptr;
  unsigned before = 0;
  for (unsigned k = 0; k < IndexOf(row, column); ++k) before += RecordOf(k)[0];
  return DataAt(SheetValueBytes + before, flags[-1]);
}

bool TestCellValue(uint8_t row, uint8_t column) {
  const uint8_t* flags = FlagsOf(row, column);
  if (flags == nullptr || (*flags & CellEvaluated) == 0) return false;
  const uint8_t* value = GetCellValue(row, column);
  return value != nullptr && value[0] != (BcdSpecialLead | CellKindPostponed);
}

void MarkCellEvaluating(uint8_t row, uint8_t column) {
  ChangeFlag(row, column, CellEvaluating, true);
}

void UnmarkCellEvaluating(uint8_t row, uint8_t column) {
  ChangeFlag(row, column, CellEvaluating, false);
}

void MarkCellEvaluated(uint8_t row, uint8_t column) {
  ChangeFlag(row, column, CellEvaluated, true);
}

}  // namespace fw
