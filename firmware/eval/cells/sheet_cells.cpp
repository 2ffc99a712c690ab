/*
 * Reads a cell's value or formula text out of the packed data area and sets or clears its
 * evaluation flags. Every lookup goes through FlagsOf, so a cell outside the sheet gives null or
 * false and a mark is dropped. Offsets are not stored but counted again on each call from the
 * records in front of the cell.
 */
#include "firmware/eval/cells/sheet_cells.h"

#include "firmware/apps/sheet_work.h"
#include "firmware/eval/cells/sheet_records.h"
#include "firmware/number/bcd_number.h"
#include "runtime/emu_memory.h"

namespace fw {

namespace {

using sheet::DataAt;
using sheet::FormulaBytesBefore;
using sheet::IndexOf;
using sheet::InSheet;
using sheet::RecordOf;
using sheet::ValuesBefore;

uint8_t* FlagsOf(uint8_t row, uint8_t column) {
  return InSheet(row, column) ? RecordOf(IndexOf(row, column)) + 1 : nullptr;
}

void ChangeFlag(uint8_t row, uint8_t column, uint8_t flag, bool set) {
  if (uint8_t* flags = FlagsOf(row, column); flags != nullptr)
    *flags = static_cast<uint8_t>(set ? *flags | flag : *flags & ~flag);
}

}  // namespace

uint8_t* GetCellValue(uint8_t row, uint8_t column) {
  const uint8_t* flags = FlagsOf(row, column);
  if (flags == nullptr || (*flags & CellHasValue) == 0) return nullptr;
  // Values come first, in cell order: with values in cells 0 and 2, cell 3's value starts at 2 *
  // BcdBytes.
  return DataAt(BcdBytes * ValuesBefore(IndexOf(row, column)), BcdBytes);
}

uint8_t* GetCellFormula(uint8_t row, uint8_t column) {
  const uint8_t* flags = FlagsOf(row, column);
  if (flags == nullptr || (*flags & CellHasFormula) == 0) return nullptr;
  // Formula texts follow the SheetValueBytes of values; FormulaBytesBefore adds every earlier
  // record's length byte, so a record without a formula must hold length 0.
  return DataAt(SheetValueBytes + FormulaBytesBefore(IndexOf(row, column)), flags[-1]);
}

bool TestCellValue(uint8_t row, uint8_t column) {
  const uint8_t* flags = FlagsOf(row, column);
  if (flags == nullptr || (*flags & CellEvaluated) == 0) return false;
  const uint8_t* value = GetCellValue(row, column);
  // A value still holding the postponed kind counts as not evaluated.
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
