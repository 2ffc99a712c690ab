/*
 * Prepares the table's f(x) and g(x) texts once for a run and evaluates them row by row, and maps
 * table rows to cells of the list data in emulated RAM. PrepareTableF puts the display into the
 * calculation state while it builds the execute buffer, then restores the list state.
 * PrepareTableG loads function 2 for editing. EvaluateTableFunction returns a failed preparation
 * as the cell's special value without evaluating. HasUngraphableToken walks a token line for codes
 * the graph refuses.
 */
#include "firmware/apps/table_evaluation.h"

#include <algorithm>
#include <span>

#include "firmware/apps/table_app.h"
#include "firmware/eval/scan/scan_expression.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/errors.h"
#include "firmware/system/input/token_line.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/list_editor.h"
#include "runtime/bcd_bridges.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {
constexpr uint8_t FunctionLineSub = 5;

// Copies as much of the prepared text as fits in the 200-byte field. Longer text is cut off, and
// shorter text leaves the zeroed tail of the default-constructed field as its terminator.
void KeepText(TableFunction& function, std::span<const uint8_t> prepared) {
  std::copy_n(prepared.begin(), std::min(prepared.size(), function.text.size()), function.text.begin());
}

}  // namespace

uint8_t TableRowLimit() {
  // Divides the cell count by the column count. For example, 90 cells in three columns give 30
  // rows, and in two columns give 45.
  return static_cast<uint8_t>(TableData.Size() / BcdBytes / ListColumnCount());
}

uint8_t TableRows() {
  // Caps the row count read from RAM at the limit, so a large xListLine never walks past the
  // cells.
  return std::min(xListLine.Get(), TableRowLimit());
}

uint8_t* TableCell(uint8_t column, uint8_t row) {
  // Only rows above the limit are refused here; ListCellAddress decides about any other row.
  if (row > TableRowLimit()) return nullptr;
  uint16_t address = 0;
  if (ListCellAddress(column, row, address) != ListCellFound) return nullptr;
  // ListCellAddress yields an emulated address, so RamStart is subtracted to index the host's copy
  // of RAM.
  return emu::EmuRam.data() + (address - emu::RamStart);
}

uint8_t GColumn(bool only_one) {
  // g sits in column 2 when both functions are shown (x, f, g), and in column 1 when only one is
  // shown.
  return only_one ? 1 : 2;
}

TableFunction PrepareTableF() {
  TableFunction f;
  StateDisp = DispCalculation;
  StateDispSub = FunctionLineSub;
  pExecuteDisp = emu::INPUTBUFTOP.Address();
  // A zero first byte in TBL_FX_KEEP means f has no definition, so no preparation is tried.
  if (emu::TBL_FX_KEEP[0] == 0) {
    f.status = CellKindUndefined;
  } else {
    std::span<uint8_t> prepared;
    // Only a result of 1 counts as prepared; anything else marks f as a syntax error for every
    // row.
    f.status = PrepareExecuteBuffer(prepared) == 1 ? 0 : SyntaxError;
    KeepText(f, prepared);
  }
  StateDisp = DispList;
  return f;
}

TableFunction PrepareTableG() {
  TableFunction g;
  std::span<uint8_t> prepared;
  g.status = LoadFunctionForEdit(2, prepared);
  KeepText(g, prepared);
  return g;
}

uint8_t EvaluateTableFunction(const TableFunction& function, ValueRecord value) {
  // The value is zeroed so a failed or special result carries no bytes from earlier rows.
  std::fill(value.begin(), value.end(), 0);
  if (function.status != 0) {
    emu::CallBcdSetKind(function.status, value.data());
    return function.status;
  }
  // The evaluation runs on a copy through a position span, which keeps the prepared text unchanged
  // for the next row.
  std::array<uint8_t, 200> text = function.text;
  std::span<uint8_t> position(text);
  const uint8_t status = emu::CallCalcWithText(CalcEntry, position, value.data());
  // A cell with an error holds no number: the kind tells which error.
  if (status >= 1 && status <= 31 && value[0] < BcdSpecialLead) emu::CallBcdSetKind(status, value.data());
  return status;
}

}  // namespace fw

namespace fw {

bool HasUngraphableToken(std::span<const uint8_t> text) {
  // Only the first 200 bytes are read.
  const TokenLine line(text.first(std::min<std::size_t>(text.size(), 200)));
  // The walk ends at the line's end or at a zero byte, which terminates the definition.
  for (std::size_t at = 0; at < line.Size() && line[at] != 0; at = line.Next(at)) {
    switch (line.TokenAt(at)) {
      // Finding any one of these token codes ends the walk with true.
      case 0x50:
      case 0x53:
      case 0x87:
      case 0x88:
      case 0x89:
      case 0x8B:
      case 0xFD18:
        return true;
      default:
        break;
    }
  }
  return false;
}

}  // namespace fw
