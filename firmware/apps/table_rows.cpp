// Generating and evaluating the table's rows. Row counts come from RAM, so every walk is
// held to the rows the 90 cells can hold and reaches cells only through ListCellAddress.
#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "firmware/apps/table_app.h"
#include "firmware/apps/table_cursor.h"
#include "firmware/apps/table_evaluation.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/display/busy_indicator.h"
#include "firmware/system/errors.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/list_editor.h"
#include "runtime/bcd_bridges.h"
#include "runtime/firmware_wait.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

constexpr uint8_t XSlot = 7;
// A cell whose bytes are all 0xFF is empty.
constexpr uint8_t EmptyByte = 0xFF;

// Whether a row's status is the first error worth showing.
bool Reportable(uint8_t status) {
  // Math errors and undefined functions still land in their cells but never become the reported
  // status.
  return status >= 1 && status <= 31 && status != MathError && status != CellKindUndefined;
}

// Where the row loop stands after one function of a row.
bool EndsLoop(uint8_t status) {
  return status == BreakError || status == TimeOutError;
}

// The record's bytes after the number stay zero.
void SetX(const uint8_t* x) {
  std::array<uint8_t, ValueRecordBytes> value{};
  std::copy_n(x, BcdBytes, value.begin());
  StoreVariable(XSlot, value);
}

}  // namespace

bool IsEmptyCell(const uint8_t* cell) {
  return std::all_of(cell, cell + BcdBytes, [](uint8_t byte) { return byte == EmptyByte; });
}

// A row of 0 means the cursor row. The result-display states are reset so the list shows the
// stored value.
void StoreFunctionCell(const uint8_t* value, bool only_one, uint8_t row) {
  if (row == 0) row = ListRowUnderCursor();
  if (uint8_t* cell = TableCell(GColumn(only_one), row)) std::memcpy(cell, value, BcdBytes);
  StateConve = 0;
  IsResScrol = 0;
  StateInput = InputResultShown;
}

// Writes the broken kind into the requested function columns from from_row (at least 1) to the
// last row in use. Rows with an empty x are skipped. The starting row is included, so a row
// already half evaluated is overwritten too.
void MarkRowsBroken(uint8_t from_row, uint8_t which) {
  BcdNumber broken{};
  emu::CallBcdSetKind(CellKindBroken, broken.data());
  const bool only_one = SETupTableGX != 0;
  for (unsigned row = std::max<unsigned>(from_row, 1); row <= TableRows(); ++row) {
    const uint8_t* x = TableCell(0, static_cast<uint8_t>(row));
    if (x == nullptr || IsEmptyCell(x)) continue;
    if (which != TableOnlyG)
      if (uint8_t* cell = TableCell(1, static_cast<uint8_t>(row))) std::memcpy(cell, broken.data(), BcdBytes);
    if (which != TableOnlyF)
      if (uint8_t* cell = TableCell(GColumn(only_one), static_cast<uint8_t>(row)))
        std::memcpy(cell, broken.data(), BcdBytes);
  }
}

// Empties the function cells of the cursor row: columns 1 and 2 when both functions are shown, and
// column 1 otherwise.
void ClearRowResults() {
  const uint8_t row = ListRowUnderCursor();
  const uint8_t last = SETupTableGX == 0 ? 2 : 1;
  for (uint8_t column = 1; column <= last; ++column)
    if (uint8_t* cell = TableCell(column, row)) std::memset(cell, EmptyByte, BcdBytes);
}

// Outside the table's list this is false. In the x column, or when not verifying, it is true.
// Otherwise the cursor row must lie within the rows in use and hold an x.
bool TableCursorInRange() {
  if (MODE_Main != ModeFunctionTable || StateDisp != DispList) return false;
  if (bCurRetu == 1 || IsVerify == 0) return true;
  const uint8_t row = ListRowUnderCursor();
  const uint8_t* x = row <= TableRows() ? TableCell(0, row) : nullptr;
  return x != nullptr && !IsEmptyCell(x);
}

// Evaluates the chosen functions over every row with an x. It returns 0 at once when the request
// names a function that is not shown. The texts are prepared once before the walk. In verify mode
// the function cells are emptied for the user to type. The first reportable error, or a break, is
// shown after the walk, unless it is a math error or an undefined function.
uint8_t CalculateTableRows(uint8_t which) {
  const uint8_t shown = SETupTableGX;
  if ((shown == TableOnlyG && which == TableOnlyF) || (shown == TableOnlyF && which == TableOnlyG)) return 0;
  const bool with_f = which != TableOnlyG && shown != TableOnlyG;
  const bool with_g = which != TableOnlyF && shown != TableOnlyF;
  const bool only_one = shown != 0;
  TableFunction f;
  TableFunction g;
  if (with_f) f = PrepareTableF();
  if (with_g) g = PrepareTableG();

  TableCalculating = 1;
  ShowBusyIndicator();
  uint8_t final_status = 0;
  BcdNumber empty;
  empty.fill(EmptyByte);
  for (unsigned r = 1; r <= TableRows(); ++r) {
    const auto row = static_cast<uint8_t>(r);
    const uint8_t* x = TableCell(0, row);
    if (x == nullptr || IsEmptyCell(x)) continue;
    if (which == 0 || IsVerify == 0) SetX(x);
    // The break key is honored only outside verify mode.
    if (emu::CheckBreakKey() != 0 && IsVerify == 0) {
      MarkRowsBroken(row, which);
      final_status = BreakError;
      break;
    }
    if (IsVerify != 0) {
      if (which != TableOnlyG)
        if (uint8_t* cell = TableCell(1, row)) std::memcpy(cell, empty.data(), BcdBytes);
      if (which != TableOnlyF) StoreFunctionCell(empty.data(), only_one, row);
      continue;
    }
    bool ended = false;
    // f is evaluated before g. A break or timeout on f skips g, and MarkRowsBroken covers both.
    for (TableFunction* function : {&f, &g}) {
      if (function == &f ? !with_f : !with_g) continue;
      std::array<uint8_t, ValueRecordBytes> value{};
      const uint8_t status = EvaluateTableFunction(*function, value);
      if (final_status == 0 && Reportable(status)) final_status = status;
      if (function == &f) {
        if (uint8_t* cell = TableCell(1, row)) std::memcpy(cell, value.data(), BcdBytes);
        StateInput = InputResultShown;
      } else {
        StoreFunctionCell(value.data(), only_one, row);
      }
      if (EndsLoop(status)) {
        MarkRowsBroken(row, which);
        // A timeout keeps an earlier reportable error. A break always replaces it.
        if (status == BreakError) final_status = BreakError;
        ended = true;
        break;
      }
    }
    if (ended) break;
  }
  TableCalculating = 0;
  if (final_status != 0 && final_status != MathError && final_status != CellKindUndefined) {
    StateInput = ErrorShown;
    ShowError(final_status);
  }
  return final_status;
}

// Re-evaluates only the cursor row, with whatever x variable slot 7 already holds. Argument errors
// and timeouts are not reported here. On a break, the other shown column gets the same break
// value, g is skipped and the cursor stays put. Otherwise the cursor moves as a shifted EXE would.
void RecalculateTableRow() {
  TableCalculating = 1;
  ShowBusyIndicator();
  const uint8_t shown = SETupTableGX;
  const uint8_t row = ListRowUnderCursor();
  uint8_t report = 0;
  bool broken = false;
  if (shown != TableOnlyG) {
    const TableFunction f = PrepareTableF();
    std::array<uint8_t, ValueRecordBytes> value{};
    const uint8_t status = EvaluateTableFunction(f, value);
    if (report == 0 && Reportable(status) && status != ArgumentError && status != TimeOutError)
      report = status;
    if (uint8_t* cell = TableCell(1, row)) std::memcpy(cell, value.data(), BcdBytes);
    if (status == BreakError) {
      if (shown == TableBoth)
        if (uint8_t* cell = TableCell(2, row)) std::memcpy(cell, value.data(), BcdBytes);
      report = BreakError;
      broken = true;
    }
  }
  if (!broken && shown != TableOnlyF) {
    const TableFunction g = PrepareTableG();
    std::array<uint8_t, ValueRecordBytes> value{};
    const uint8_t status = EvaluateTableFunction(g, value);
    if (report == 0 && Reportable(status) && status != ArgumentError && status != TimeOutError)
      report = status;
    StoreFunctionCell(value.data(), shown != TableBoth, row);
    if (status == BreakError) {
      if (shown == TableBoth)
        if (uint8_t* cell = TableCell(1, row)) std::memcpy(cell, value.data(), BcdBytes);
      report = BreakError;
      broken = true;
    }
  }
  TableCalculating = 0;
  if (report != 0) {
    StateInput = ErrorShown;
    ShowError(report);
  }
  if (!broken) MoveListCursor(KeyCodeShiftedExe);
}

}  // namespace fw
