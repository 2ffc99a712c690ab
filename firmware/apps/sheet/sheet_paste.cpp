/*
 * Runs the paste screen for copying or moving one cell. PasteCells buffers the cursor cell's
 * formula in FillText and its value in FillValue, then loops reading keys while redrawing the
 * sheet with the source framed in grey. An execute key on another cell calls Paste, which writes
 * the buffered value through WriteTarget, together with the formula: shifted by the cursor's
 * offset for a copy, unchanged for a cut. The sheet is then recalculated. A cut ends the loop
 * after one paste, while a copy stays until AC, BACK or HOME; every status is shown through
 * ShowPasteError.
 */
#include "firmware/apps/sheet/sheet_paste.h"

#include <array>
#include <cstring>

#include "firmware/apps/sheet/sheet_cursor.h"
#include "firmware/apps/sheet/sheet_fill_work.h"
#include "firmware/apps/sheet/sheet_recalc.h"
#include "firmware/apps/sheet/sheet_screen.h"
#include "firmware/apps/sheet/shift_references.h"
#include "firmware/apps/sheet_work.h"
#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/eval/cells/sheet_store.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/line_drawing.h"
#include "firmware/system/errors.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"

namespace fw {

namespace {

void ShowPasteError(uint8_t error) {
  // Statuses outside 1..LastErrorNumber show nothing, including the 0 of a successful
  // recalculation, so callers can pass any status straight through.
  if (error < 1 || error > LastErrorNumber) return;
  StateInput = ErrorShown;
  ShowError(error);
  StateInput = InputResultShown;
}

// The source's frame in grey when the window shows it.
void FrameSource(uint8_t row, uint8_t column) {
  // The source's place in the window: c ranges 0..4 and r 0..3. For example, bDispTop2 2 and
  // column 4 give c 2, so the frame spans x 104 to 144.
  const int c = column - bDispTop2;
  const int r = row - bDispTop;
  if (c < 0 || c > 4 || r < 0 || r > 3) return;
  const int left = 42 * c + 20;
  const int right = 42 * c + 60;
  DrawLineInGrey(left, 10 * r + 10, right, 10 * r + 10, 2);
  DrawLineInGrey(left, 10 * r + 18, right, 10 * r + 18, 2);
  DrawLineInGrey(left, 10 * r + 10, left, 10 * r + 18, 2);
  // For c 4 the right edge would sit at x 228, beyond the 192 pixels the screen's bottom line
  // clears, so only three sides are drawn.
  if (c <= 3) DrawLineInGrey(right, 10 * r + 10, right, 10 * r + 18, 2);
}

void WriteTarget(uint8_t row, uint8_t column, const uint8_t* text) {
  // Clearing first makes the stores below replace whatever the target held; SheetStoreState is 2
  // around each store and 1 afterwards.
  ClearCell(row, column);
  SheetStoreState = 2;
  StoreCellValue(row, column, FillBytes(FillValue));
  if (text != nullptr) {
    SheetStoreState = 2;
    StoreCellFormula(row, column, text);
  }
  SheetStoreState = 1;
}

bool ValueFits(uint8_t row, uint8_t column) {
  const bool has_value = GetCellValue(row, column) != nullptr;
  // Room for one more value: a value the target already holds frees its BcdBytes first. With
  // SheetUsedBytes equal to SheetDataBytes, an empty target fails and a target with a value
  // passes.
  return SheetUsedBytes - (has_value ? BcdBytes : 0) + BcdBytes <= SheetDataBytes;
}

// Pastes the source onto the cursor cell: 0, or the memory error (nothing changed).
uint8_t Paste(uint8_t cut, uint8_t from_row, uint8_t from_column, bool has_value, bool has_formula) {
  const uint8_t row = SheetCursorRow();
  const uint8_t column = SheetCursorColumn();
  // A source without a value makes the paste erase the target.
  if (!has_value) {
    ClearCell(row, column);
  } else if (has_formula) {
    std::array<uint8_t, ShiftedTextBytes> text{};
    if (cut != 0) {
      // The source is cleared before the write, so the bytes it frees make room for the same text
      // at the target.
      std::memcpy(text.data(), FillBytes(FillText), FillTextBytes);
      ClearCell(from_row, from_column);
    } else {
      // A copy shifts references by the cursor's offset, e.g. from row 3 to row 5 gives a row
      // shift of 2. A text that grows past the field, or one the store cannot hold, is refused
      // with nothing changed.
      const bool shifted = ShiftReferences(FillBytes(FillText), text.data(), static_cast<int8_t>(row - from_row),
                                           static_cast<int8_t>(column - from_column)) != 0;
      if (!shifted || !CellFitsInStore(row, column, text.data())) return MemoryError;
    }
    WriteTarget(row, column, text.data());
  } else {
    if (cut != 0)
      ClearCell(from_row, from_column);
    else if (!ValueFits(row, column))
      return MemoryError;
    WriteTarget(row, column, nullptr);
  }
  return 0;
}

}  // namespace

uint8_t PasteCells(uint8_t cut) {
  // The source is fixed at entry, and its bytes are buffered so that clearing it during a cut
  // cannot lose them.
  const uint8_t from_row = SheetCursorRow();
  const uint8_t from_column = SheetCursorColumn();
  const uint8_t* formula = GetCellFormula(from_row, from_column);
  const uint8_t* value = GetCellValue(from_row, from_column);
  if (formula != nullptr) {
    // FillText holds 50 bytes with the terminator; a longer formula cannot be pasted.
    const std::size_t length = strnlen(reinterpret_cast<const char*>(formula), FillTextBytes);
    if (length >= FillTextBytes) {
      ShowPasteError(MemoryError);
      return 0;
    }
    // Zeroing the whole field leaves the text terminated and its tail empty for ShiftReferences,
    // which reads up to 50 bytes.
    std::memset(FillBytes(FillText), 0, FillTextBytes);
    std::memcpy(FillBytes(FillText), formula, length);
  }
  if (value != nullptr) std::memcpy(FillBytes(FillValue), value, BcdBytes);
  const bool has_formula = formula != nullptr;
  const bool has_value = value != nullptr;

  uint8_t answer = 0;
  // draw is set true again each round; only an execute on the source itself or a cursor move skips
  // the next redraw.
  for (bool draw = true, done = false; !done;) {
    if (draw) {
      // Drawing happens with IsWriteVRAM 0; it is set back to 1 on leaving.
      IsWriteVRAM = 0;
      DrawSheet(cut != 0 ? SheetScreenCut : SheetScreenCopy);
      FrameSource(from_row, from_column);
      VramToLcd(1);
    }
    draw = true;
    const uint16_t key = ReadKey();
    if (key == KeyCodeHome) {
      // HOME is passed on through NowKeyCode and makes the answer 1.
      NowKeyCode = KeyCodeHome;
      answer = 1;
      done = true;
    } else if (key == KeyCodeAc || key == KeyCodeBack) {
      done = true;
    } else if (IsExecuteKey(key)) {
      if (SheetCursorRow() == from_row && SheetCursorColumn() == from_column) {
        draw = false;
        continue;
      }
      const uint8_t refused = Paste(cut, from_row, from_column, has_value, has_formula);
      if (refused != 0) {
        ShowPasteError(refused);
        // A refused paste leaves the loop running with a redraw, so another target can be picked.
        continue;
      }
      // A recalculation error is shown but does not end the loop; only a cut leaves here.
      ShowPasteError(RecalculateSheet(0));
      done = cut != 0;
    } else if (MoveSheetCursor(key) != 0) {
      StopKeyRepeat();
      draw = false;
    }
  }
  IsWriteVRAM = 1;
  StopKeyRepeat();
  return answer;
}

}  // namespace fw
