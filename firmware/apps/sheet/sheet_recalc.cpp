/*
 * Evaluates spreadsheet formulas through the emulated calculator. EvaluateCellFormula runs one
 * formula text, stores its result as the cell's value, and brackets the call with evaluation
 * marks. RecalculateSheet clears the marks and sweeps the cells column by column in repeated
 * passes, counting every MemoryError as unresolved. It stops once a pass leaves nothing
 * unresolved, when the count stops falling, or after 20 passes.
 */
#include "firmware/apps/sheet/sheet_recalc.h"

#include <array>
#include <cstring>
#include <span>

#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/eval/cells/sheet_store.h"
#include "firmware/eval/scan/scan_expression.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/busy_indicator.h"
#include "firmware/system/display/status_indicators.h"
#include "firmware/system/errors.h"
#include "runtime/bcd_bridges.h"
#include "runtime/firmware_wait.h"

namespace fw {

namespace {
constexpr unsigned kMostPasses = 20;
constexpr uint8_t kRecalculating = 2;

// The text's length with its terminator inside the data area (the caller found it there).
std::span<uint8_t> TextSpan(const uint8_t* text) {
  // end is the first byte past the sheet's data area in emulated RAM, and the scan never passes
  // it.
  const uint8_t* end = &emu::EmuRam[SheetData + SheetDataBytes - emu::RamStart];
  const uint8_t* stop = text;
  while (stop < end && *stop != 0) ++stop;
  // The terminator is counted when found: a two-byte text with its terminator gives a span of 3,
  // and a text running to end gives only its bytes.
  return {const_cast<uint8_t*>(text), static_cast<std::size_t>(stop - text + (stop < end ? 1 : 0))};
}

}  // namespace

uint8_t EvaluateCellFormula(const uint8_t* text, uint8_t* result, uint8_t row, uint8_t column) {
  // The evaluating mark is set during the call and replaced by the evaluated mark afterwards,
  // whatever the status.
  MarkCellEvaluating(row, column);
  std::span<uint8_t> reading = TextSpan(text);
  uint8_t status = emu::CallCalcWithText(CalcEntry, reading, result);
  // A failed store overrides the evaluation status with MemoryError, which RecalculateSheet counts
  // as unresolved.
  if (!StoreCellValue(row, column, result)) status = MemoryError;
  UnmarkCellEvaluating(row, column);
  MarkCellEvaluated(row, column);
  return status;
}

uint8_t RecalculateSheet(uint8_t force) {
  // Without automatic calculation only a forced call proceeds; with no formula bytes there is
  // nothing to evaluate.
  if ((force == 0 && IsSetupSS_AutoCalc == 0) || SheetFormulaBytes == 0) return 0;
  ClearEvaluationMarks();
  SheetEvalMode = kRecalculating;
  ShowBusyIndicator();
  DrawStatusIndicators();
  uint8_t first_error = 0;
  // previous starts at the largest unsigned, so the first pass can never match it.
  unsigned previous = ~0U;
  for (unsigned pass = 1;; ++pass) {
    unsigned unresolved = 0;
    for (uint8_t column = 1; column <= SheetColumns; ++column) {
      for (uint8_t row = 1; row <= SheetRows; ++row) {
        const uint8_t* text = GetCellFormula(row, column);
        if (text == nullptr || TestCellValue(row, column)) continue;
        if (emu::CheckBreakKey() != 0) return BreakError;
        std::array<uint8_t, emu::CalcResultBytes> result{};
        // text + 1 skips the formula's leading byte.
        const uint8_t status = EvaluateCellFormula(text + 1, result.data(), row, column);
        if (status == BreakError) return BreakError;
        if (status == MemoryError)
          ++unresolved;
        else if (status >= 1 && status <= LastErrorNumber && first_error == 0)
          first_error = status;
      }
    }
    if (unresolved == 0) return first_error;
    // An unchanged count means the last pass resolved nothing new, as with a circular reference;
    // 20 passes bound every other case.
    if (unresolved == previous || pass == kMostPasses) return MemoryError;
    previous = unresolved;
  }
}

}  // namespace fw
