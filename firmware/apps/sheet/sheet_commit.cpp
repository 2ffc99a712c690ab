/*
 * Moves text between the input line and the spreadsheet. CommitSheetCell stores the typed line in
 * the cursor cell, CommitFillField copies it into the fill form's text or range field, and
 * LoadCellToInputLine puts a cell back on the line for editing. A line whose first byte is
 * TokenEquals is a formula. With auto-calculation off it is evaluated at once; with it on, it is
 * stored with a waiting value and the whole sheet is recalculated afterwards. SheetStoreState is
 * set to 2 around each store and back to 1 after it.
 */
#include "firmware/apps/sheet/sheet_commit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "firmware/apps/sheet/sheet_cursor.h"
#include "firmware/apps/sheet/sheet_fill_work.h"
#include "firmware/apps/sheet/sheet_recalc.h"
#include "firmware/apps/sheet_work.h"
#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/eval/cells/sheet_store.h"
#include "firmware/eval/scan/scan_expression.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/errors.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/bcd_bridges.h"
#include "runtime/ram_areas.h"

namespace fw {

namespace {

constexpr uint8_t kKindWaitingForRecalculation = 1;
// The count includes the terminator, so at most 198 bytes are copied.
constexpr std::size_t kLoadedLineBytes = 199;  // with the terminator

std::span<uint8_t> InputLine() {
  return {emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Size()};
}

// Length of the input line without its terminator (the whole buffer when it has none).
std::size_t LineLength() {
  const std::span<uint8_t> line = InputLine();
  // std::find gives the end when there is no zero, so an unterminated buffer measures its full
  // size. CommitSheetCell treats that as a memory error.
  return static_cast<std::size_t>(std::find(line.begin(), line.end(), 0) - line.begin());
}

void ShowSheetError(uint8_t error) {
  StateInput = ErrorShown;
  ShowError(error);
  StateInput = InputResultShown;
}

}  // namespace

uint8_t CommitSheetCell(ConstValueRecord value) {
  const uint8_t row = SheetCursorRow();
  const uint8_t column = SheetCursorColumn();
  uint8_t* line = emu::INPUTBUFTOP.Data();
  const bool formula = line[0] == TokenEquals;
  std::array<uint8_t, ValueRecordBytes> result{};
  std::copy(value.begin(), value.end(), result.begin());
  // With auto-calculation off, the formula is evaluated now. The evaluation marks are cleared and
  // the cell is marked evaluating around the call, then marked evaluated. The text handed over
  // starts after the leading equals token.
  if (formula && IsSetupSS_AutoCalc == 0) {
    ClearEvaluationMarks();
    SheetEvalMode = 0;
    MarkCellEvaluating(row, column);
    std::span<uint8_t> text = InputLine().subspan(1);
    result.fill(0);
    const uint8_t status = emu::CallCalcWithText(CalcEntry, text, result.data());
    UnmarkCellEvaluating(row, column);
    MarkCellEvaluated(row, column);
    // A break returns before anything is stored, so the cell keeps its old content. Any other
    // status falls through with whatever the call wrote into result.
    if (status == BreakError) return BreakError;
  } else if (formula) {
    result.fill(0);
    // With auto-calculation on, the formula is stored with a special value of kind 1, and the
    // recalculation below gives it its number.
    result[0] = BcdSpecialLead | kKindWaitingForRecalculation;
  }
  // A line with no terminator, or one that does not fit, shows a memory error and leaves the cell
  // untouched. The function answers 0 so the caller shows nothing more.
  if (LineLength() >= InputLine().size() || !CellFitsInStore(row, column, line)) {
    ShowSheetError(MemoryError);
    return 0;
  }
  // The old cell is cleared first; then the value is stored, and the formula text only for a
  // formula.
  ClearCell(row, column);
  SheetStoreState = 2;
  StoreCellValue(row, column, result.data());
  SheetStoreState = 1;
  if (formula) {
    SheetStoreState = 2;
    StoreCellFormula(row, column, line);
    SheetStoreState = 1;
  }
  // The cursor moves down as shifted EXE does, without wrapping, so on row 45 it stays put.
  MoveSheetCursor(KeyCodeShiftedExe);
  StateInput = InputResultShown;
  if (IsSetupSS_AutoCalc == 1) {
    const uint8_t status = RecalculateSheet(0);
    // Only statuses from 1 to LastErrorNumber are shown.
    if (status >= 1 && status <= LastErrorNumber) ShowSheetError(status);
  }
  return 0;
}

uint8_t CommitFillField() {
  const std::size_t length = LineLength();
  // Row 1 of the form takes the text, row 2 the range. Any other row takes nothing and the form
  // stays on it.
  if (StateDispSub == 1) {
    uint8_t* text = FillBytes(FillText);
    const bool formula = SheetFillKind == 1;
    // The count covers the terminator and, for a formula, the leading equals. For example, a
    // 48-byte formula needs 50 bytes and fits, while a 49-byte one needs 51 and gives MemoryError.
    const std::size_t needed = length + 1 + (formula ? 1 : 0);
    if (needed > FillTextBytes) return MemoryError;
    std::memset(text, 0, FillTextBytes);
    if (formula) *text++ = TokenEquals;
    std::memcpy(text, emu::INPUTBUFTOP.Data(), length);
  } else if (StateDispSub == 2) {
    // The range must pass IsRangeText before its field is zeroed and rewritten.
    if (!IsRangeText()) return RangeError;
    std::memset(FillBytes(FillRange), 0, FillRangeBytes);
    std::memcpy(FillBytes(FillRange), emu::INPUTBUFTOP.Data(), length);
  } else {
    return 0;
  }
  // An accepted row moves the form on: from 1 to 2, or from 2 to the run row 3.
  StateDispSub = static_cast<uint8_t>(StateDispSub + 1);
  return 0;
}

void LoadCellToInputLine() {
  // StateConve is kept across EnterInputScreen and restored after the call.
  const uint8_t conversion = StateConve;
  EnterInputScreen(0);
  StateConve = conversion;
  const std::span<uint8_t> line = InputLine();
  std::fill(line.begin(), line.end(), 0);
  if (const uint8_t* formula = GetCellFormula(SheetCursorRow(), SheetCursorColumn()); formula != nullptr) {
    // The formula lies in the data area: read no further than its end.
    const uint8_t* end = &emu::EmuRam[SheetData + SheetDataBytes - emu::RamStart];
    std::size_t n = 0;
    while (n + 1 < kLoadedLineBytes && formula + n < end && formula[n] != 0) ++n;
    std::copy_n(formula, n, line.begin());
  } else {
    BcdNumber value{};
    std::memcpy(value.data(), emu::KEKKADATA.Data(), BcdBytes);
    // With no formula, the number held in KEKKADATA is put on the line as tokens.
    LoadNumberIntoInputLine(value);
  }
  // The cursor is placed at the end of the loaded text.
  bCursolPos = static_cast<uint8_t>(LineLength());
}

}  // namespace fw
