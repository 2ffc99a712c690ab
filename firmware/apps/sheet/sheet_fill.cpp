/*
 * Fills a rectangular range with the fill form's text in two passes, taking the cells column by
 * column and each column's rows top to bottom. The first pass writes each cell's shifted formula,
 * or deletes its formula for a value fill, and stores a placeholder value. It stops at the first
 * cell that does not fit. The second pass visits the same count of cells in the same order,
 * evaluating formulas or the shifted value expression. A break at any cell shows the break error
 * and returns. At the end, one error is shown: a break first, then a memory error for an
 * incomplete fill, then the first error met, then the last status.
 */
#include "firmware/apps/sheet/sheet_fill.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "firmware/apps/sheet/sheet_fill_work.h"
#include "firmware/apps/sheet/sheet_recalc.h"
#include "firmware/apps/sheet/shift_references.h"
#include "firmware/apps/sheet_work.h"
#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/eval/cells/sheet_store.h"
#include "firmware/eval/scan/scan_expression.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/busy_indicator.h"
#include "firmware/system/errors.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"
#include "runtime/bcd_bridges.h"
#include "runtime/firmware_wait.h"

namespace fw {

namespace {
constexpr uint8_t kPlaceholderKind = 2;

struct Range {
  uint8_t top = 1, bottom = 1, left = 1, right = 1;
};

// One corner of the range text at `at`: column letter, one or two row digits.
void ReadCorner(const uint8_t*& at, uint8_t& row, uint8_t& column) {
  // The column is the letter minus 0x40 and the row is a digit's low nibble. A second digit makes
  // a two-digit row, so "C12" gives column 3, row 12.
  column = static_cast<uint8_t>(at[0] - 0x40);
  row = static_cast<uint8_t>(at[1] & 0x0F);
  at += 2;
  if (*at >= 0x30 && *at <= 0x39) row = static_cast<uint8_t>(10 * row + (*at++ & 0x0F));
}

Range ReadRange() {
  // The form only keeps a text IsRangeText accepted; the field holds 8 bytes.
  std::array<uint8_t, FillRangeBytes + 4> text{};
  std::copy_n(FillBytes(FillRange), FillRangeBytes, text.begin());
  const uint8_t* at = text.data();
  uint8_t r1 = 0, c1 = 0, r2 = 0, c2 = 0;
  ReadCorner(at, r1, c1);
  ++at;  // the 0x23 between the corners
  ReadCorner(at, r2, c2);
  // The corners may come in either order. C5 then A2 gives rows 2-5 and columns 1-3.
  return {std::min(r1, r2), std::max(r1, r2), std::min(c1, c2), std::max(c1, c2)};
}

void ShowFillError(uint8_t error) {
  StateInput = ErrorShown;
  ShowError(error);
  StateInput = InputResultShown;
}

bool ValueFits(uint8_t row, uint8_t column) {
  const bool has_value = GetCellValue(row, column) != nullptr;
  // The used bytes, minus any value the cell already holds, plus one new value must fit the data
  // area. A cell that already has a value adds nothing.
  return SheetUsedBytes - (has_value ? BcdBytes : 0) + BcdBytes <= SheetDataBytes;
}

std::array<uint8_t, ShiftedTextBytes> ShiftedFor(const Range& range, uint8_t row, uint8_t column, bool& ok) {
  std::array<uint8_t, ShiftedTextBytes> text{};
  // The offsets are taken from the range's top-left cell: the cell two rows down and one column
  // right shifts by 2 and 1. ok is false when ShiftReferences answers 0.
  ok = ShiftReferences(FillBytes(FillText), text.data(), static_cast<int8_t>(row - range.top),
                       static_cast<int8_t>(column - range.left)) != 0;
  return text;
}

}  // namespace

void ExecuteFill() {
  const bool formula_fill = SheetFillKind == 1;
  SheetStoreState = 2;
  ShowBusyIndicator();
  BcdNumber placeholder{};
  placeholder[0] = BcdSpecialLead | kPlaceholderKind;
  const Range range = ReadRange();

  // First pass: the texts and placeholder values; a cell that does not fit ends the fill.
  bool incomplete = false;
  // The second pass stops after this many visits, so cells after a failed one are not evaluated.
  unsigned filled = 0;  // cells written, in the pass order
  for (uint8_t column = range.left; column <= range.right && !incomplete; ++column) {
    for (uint8_t row = range.top; row <= range.bottom; ++row) {
      if (emu::CheckBreakKey() != 0) {
        SheetStoreState = 1;
        ShowFillError(BreakError);
        return;
      }
      bool ok = false;
      const auto text = ShiftedFor(range, row, column, ok);
      if (formula_fill) {
        // The && chain short-circuits, so a cell whose text does not fit is never written.
        ok = ok && CellFitsInStore(row, column, text.data()) && StoreCellFormula(row, column, text.data());
      } else {
        ok = ok && ValueFits(row, column);
        if (ok) DeleteCellFormula(row, column);
      }
      ok = ok && StoreCellValue(row, column, placeholder.data());
      if (!ok) {
        incomplete = true;
        break;
      }
      ++filled;
    }
  }
  // A formula fill clears the evaluation marks and sets evaluation mode 0; a value fill sets mode
  // 1.
  SheetStoreState = 1;
  if (formula_fill) {
    ClearEvaluationMarks();
    SheetEvalMode = 0;
  } else {
    SheetEvalMode = 1;
  }

  // Second pass over what was written.
  uint8_t status = 0;
  uint8_t first_error = 0;
  unsigned visited = 0;
  for (uint8_t column = range.left; column <= range.right && visited < filled; ++column) {
    // visited also advances when a cell is skipped by continue, so skipped cells count toward
    // filled.
    for (uint8_t row = range.top; row <= range.bottom && visited < filled; ++row, ++visited) {
      if (emu::CheckBreakKey() != 0) {
        ShowFillError(BreakError);
        return;
      }
      // For a formula fill with auto-calculation on, the whole pass is skipped and the
      // recalculation below evaluates the sheet.
      if (formula_fill && IsSetupSS_AutoCalc == 1) {
        visited = filled;
        break;
      }
      std::array<uint8_t, emu::CalcResultBytes> result{};
      if (formula_fill) {
        const uint8_t* text = GetCellFormula(row, column);
        if (text == nullptr || TestCellValue(row, column)) continue;
        status = EvaluateCellFormula(text + 1, result.data(), row, column);
      } else {
        bool ok = false;
        // A value fill derives the shifted text again and evaluates it. A failed store becomes a
        // memory error only when the evaluation itself succeeded.
        auto text = ShiftedFor(range, row, column, ok);
        if (!ok) {
          incomplete = true;
          visited = filled;
          break;
        }
        std::span<uint8_t> reading(text);
        status = emu::CallCalcWithText(CalcEntry, reading, result.data());
        if (!StoreCellValue(row, column, result.data()) && status == 0) status = MemoryError;
      }
      if (status == BreakError) {
        ShowFillError(BreakError);
        return;
      }
      // Only the first status from 1 to LastErrorNumber is kept.
      if (status >= 1 && status <= LastErrorNumber && first_error == 0) first_error = status;
    }
  }
  // With auto-calculation on, the recalculation's status replaces the pass's.
  if (IsSetupSS_AutoCalc == 1) status = RecalculateSheet(0);

  if (status == BreakError)
    ShowFillError(BreakError);
  else if (incomplete)
    ShowFillError(MemoryError);
  else if (const uint8_t shown = first_error != 0 ? first_error : status;
           shown >= 1 && shown <= LastErrorNumber)
    ShowFillError(shown);
}

}  // namespace fw
