// The cursors of the list editor and of the coefficient, matrix and vector editors: their
// home, and their moves by key. Each move answers 0 when the cursor moved and 1 for a key
// it does not take or a move that cannot be made. Row counts and sizes come from RAM and
// are held to what the editors hold.
#include "firmware/system/screens/editor_cursors.h"

#include <algorithm>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/list_editor.h"
#include "firmware/system/screens/value_editors.h"

namespace fw {
namespace {

constexpr uint8_t kMoved = 0;
constexpr uint8_t kNotHandled = 1;
// Matrix and vector slots are numbered 0 to 6; higher slot numbers are refused.
constexpr uint8_t kLastSlot = 6;
// Editors show at most 4 rows and 4 columns of a slot, whatever size RAM gives.
constexpr int kSlotSide = 4;
constexpr int kScreenRows = 4;
// The coefficient editor shows three columns at once; types with more columns scroll one column
// per page.
constexpr int kShownColumns = 3;

// Each successful move clears the result conversion, complex display and result scrolling state,
// then answers kMoved, so movers can return its value directly.
uint8_t Moved() {
  StateConve = 0;
  ComplexDispState = 0;
  IsResScrol = 0;
  return kMoved;
}

struct Cell {
  int row, column, page;
};

// bDispTop serves as the page in the coefficient and matrix editors.
Cell CoefCursor() {
  return {bCurGyou, bCurRetu, bDispTop};
}

// All three fields are written back even when only one changed.
uint8_t MoveTo(const Cell& cell) {
  bCurGyou = static_cast<uint8_t>(cell.row);
  bCurRetu = static_cast<uint8_t>(cell.column);
  bDispTop = static_cast<uint8_t>(cell.page);
  return Moved();
}

// The last reachable list row minus 1: the entry row is h + 1.
int LastListRow() {
  // At least one column, so the division below can never be by zero.
  const int columns = std::max<int>(1, ListColumnCount());
  const int capacity = MODE_Main == ModeStatistics ? 160 : 90;
  const int rows = std::min<int>(xListLine, capacity / columns);
  // With 160 cells, 2 columns and 10 rows, 140 cells remain and h is 10, so the entry row is 11;
  // at 80 rows none remain, h drops to 79 and row 80, the last data row, takes the entry row's
  // place.
  return capacity - rows * columns < columns ? rows - 1 : rows;
}

uint8_t ListDown(int h, bool wraps) {
  // The absolute list row under the cursor, counted from 1.
  const int row = bDispTop + bCurGyou - 1;
  // At the entry row, Down wraps to the top and Shifted EXE is refused.
  if (row >= h + 1) {
    if (!wraps) return kNotHandled;
    bDispTop = 1;
    bCurGyou = 1;
    return Moved();
  }
  if (bCurGyou >= kScreenRows) {
    // With the top at h - 2, the screen already shows rows h - 2 to h + 1, so it cannot scroll
    // further.
    if (bDispTop > h - 3) return kNotHandled;
    bDispTop = static_cast<uint8_t>(bDispTop + 1);
  } else {
    bCurGyou = static_cast<uint8_t>(bCurGyou + 1);
  }
  // Arriving on the entry row stops key repeat so a held key rests there.
  if (row + 1 == h + 1) StopKeyRepeat();
  return Moved();
}

// Rows and columns of a matrix slot, held to 4 x 4.
Cell SlotSize(uint8_t slot) {
  return {std::min<int>(MatKanriAll[slot].bGyou, kSlotSide),
          std::min<int>(MatKanriAll[slot].bRetu, kSlotSide), 1};
}

}  // namespace

void EditorCursorHome() {
  bDispTop = 1;
  bCurGyou = 1;
  bCurRetu = 1;
  bDispTop2 = 1;
}

// Rows and columns of coefficient editor types 0 to 5; any other type answers 0 x 0, which the
// movers take as no editor.
CoefSize CoefSizeOf(int type) {
  constexpr CoefSize kSizes[] = {{2, 3}, {3, 4}, {4, 5}, {1, 3}, {2, 3}, {2, 3}};
  if (type < 0 || type > 5) return {0, 0};
  return kSizes[type];
}

CoefSize CoefVisibleLayout(int type) {
  // Never more than three columns shown, so types 1 and 2, with 4 and 5 columns, need pages.
  constexpr CoefSize kShown[] = {{2, 3}, {3, 3}, {4, 3}, {1, 3}, {2, 3}, {2, 3}};
  if (type < 0 || type > 5) return {0, 0};
  return kShown[type];
}

int CoefEditorType() {
  // Ratio mode uses type 3; elsewhere MODE_sub counts from 1, so MODE_sub 1 gives type 0 and
  // MODE_sub 0 gives -1, which the size tables answer with 0 x 0.
  return MODE_Main == ModeRatio ? 3 : MODE_sub - 1;
}

uint8_t MoveListCursor(uint16_t key) {
  const int h = LastListRow();
  const int row = bDispTop + bCurGyou - 1;
  switch (key) {
    case KeyCodeUp:
      if (bCurGyou > 1) {
        bCurGyou = static_cast<uint8_t>(bCurGyou - 1);
        // Landing on row 1 stops key repeat.
        if (row - 1 == 1) StopKeyRepeat();
      } else if (bDispTop >= 2) {
        bDispTop = static_cast<uint8_t>(bDispTop - 1);
        if (bDispTop == 1) StopKeyRepeat();
      } else if (h < kScreenRows) {
        bCurGyou = static_cast<uint8_t>(h + 1);
      } else {
        bCurGyou = kScreenRows;
        bDispTop = static_cast<uint8_t>(h - 2);
      }
      return Moved();
    case KeyCodeDown:
      return ListDown(h, true);
    case KeyCodeShiftedExe:
      // Shifted EXE moves down like Down but never wraps.
      return ListDown(h, false);
    case KeyCodeRight:
      if (bCurRetu >= ListColumnCount()) return kNotHandled;
      // Distribution mode takes Right only while the input state is InputListResults.
      if (MODE_Main == ModeDistribution && StateInput != InputListResults) return kNotHandled;
      bCurRetu = static_cast<uint8_t>(bCurRetu + 1);
      return Moved();
    case KeyCodeLeft:
      if (bCurRetu <= 1) return kNotHandled;
      bCurRetu = static_cast<uint8_t>(bCurRetu - 1);
      return Moved();
    case KeyCodePageUp:
      // Pages up four rows with the cursor on the first screen row; within the first page it jumps
      // to row 1, and it is refused when already there.
      if (bDispTop > kScreenRows) {
        bDispTop = static_cast<uint8_t>(bDispTop - kScreenRows);
        bCurGyou = 1;
      } else if (row == 1) {
        return kNotHandled;
      } else {
        bDispTop = 1;
        bCurGyou = 1;
        StopKeyRepeat();
      }
      return Moved();
    case KeyCodePageDown:
      // With h 10 and the top at 1, PageDown shows 5, then 8 with the cursor on row 8, then the
      // entry row 11 at the bottom, then refuses.
      if (h < kScreenRows) {
        bCurGyou = static_cast<uint8_t>(h + 1);
        StopKeyRepeat();
      } else if (bDispTop + kScreenRows < h - 2) {
        bDispTop = static_cast<uint8_t>(bDispTop + kScreenRows);
        bCurGyou = 1;
      } else if (row < h - 2) {
        bDispTop = static_cast<uint8_t>(h - 2);
        bCurGyou = 1;
      } else if (row >= h + 1) {
        return kNotHandled;
      } else {
        bDispTop = static_cast<uint8_t>(h - 2);
        bCurGyou = kScreenRows;
        StopKeyRepeat();
      }
      return Moved();
    default:
      return kNotHandled;
  }
}

uint8_t MoveEquationSystemCursor(uint16_t key) {
  // Keys outside the cursor set are refused before any size is read.
  if (!IsInCursorMoveSpan(key)) return kNotHandled;
  const CoefSize size = CoefSizeOf(CoefEditorType());
  const int rows = size.rows;
  const int columns = size.columns;
  if (rows == 0) return kNotHandled;
  // Each page shifts the three shown columns by one: 5 columns give pages 1 to 3 (columns 1-3,
  // 2-4, 3-5), 4 columns give pages 1 and 2.
  const int last_page = columns <= kShownColumns ? 1 : columns - 2;
  Cell at = CoefCursor();
  switch (key) {
    case KeyCodeUp:
      if (at.row <= 1) return kNotHandled;
      --at.row;
      break;
    case KeyCodeDown:
      if (at.row >= rows) return kNotHandled;
      ++at.row;
      break;
    case KeyCodeRight:
    case KeyCodeShiftedExe:
      // Right crosses the shown columns, then scrolls a page, then wraps to the first cell of the
      // next row.
      if (at.column < kShownColumns) {
        ++at.column;
      } else if (at.page < last_page) {
        ++at.page;
      } else {
        if (at.row >= rows) return kNotHandled;
        at = {at.row + 1, 1, 1};
      }
      break;
    case KeyCodeLeft:
      if (at.column > 1) {
        --at.column;
      } else if (at.page > 1) {
        --at.page;
      } else {
        if (at.row <= 1) return kNotHandled;
        // Left from a row's first cell wraps to the last shown column on the last page of the row
        // above.
        at = {at.row - 1, kShownColumns, last_page};
      }
      break;
    case KeyCodePageUp:
      if (at.row == 1 && at.column == 1 && at.page == 1) return kNotHandled;
      at = {1, 1, 1};
      break;
    case KeyCodePageDown: {
      const Cell last =
          columns <= kShownColumns ? Cell{rows, columns, 1} : Cell{rows, kShownColumns, last_page};
      if (at.row == last.row && at.column == last.column && at.page == last.page) return kNotHandled;
      at = last;
      break;
    }
    default:
      return kNotHandled;
  }
  return MoveTo(at);
}

uint8_t MovePolynomialCursor(uint16_t key) {
  if (!IsInCursorMoveSpan(key)) return kNotHandled;
  const int type = CoefEditorType();
  if (type < 3 || type > 5) return kNotHandled;
  // Types 3 to 5 give degrees 2 to 4, laid out as three cells in row 1 and then 0, 1 or 2 cells in
  // row 2, as PageDown's last cells show.
  const int degree = type - 1;
  const int rows = CoefSizeOf(type).rows;
  Cell at = CoefCursor();
  switch (key) {
    case KeyCodeUp:
      if (at.row <= 1) return kNotHandled;
      --at.row;
      break;
    case KeyCodeDown: {
      // Down only from a column that has a cell beneath it in row 2.
      const int last_column_down = degree == 3 ? 1 : degree == 4 ? 2 : 0;
      if (at.row >= rows || at.column > last_column_down) return kNotHandled;
      ++at.row;
      break;
    }
    case KeyCodeRight:
    case KeyCodeShiftedExe:
      // From column 3 of row 1 Right wraps to row 2; in row 2 only degree 4 may go from column 1
      // to 2. The page is never changed here.
      if (at.column == kShownColumns) {
        if (at.row >= rows) return kNotHandled;
        at = {at.row + 1, 1, at.page};
      } else if (at.row == 2) {
        if (degree != 4 || at.column != 1) return kNotHandled;
        at.column = 2;
      } else {
        ++at.column;
      }
      break;
    case KeyCodeLeft:
      if (at.column > 1) {
        --at.column;
      } else if (at.row == 2) {
        // Left from row 2's first cell wraps to the end of row 1.
        at = {1, kShownColumns, at.page};
      } else {
        return kNotHandled;
      }
      break;
    case KeyCodePageUp:
      if (at.row == 1 && at.column == 1) return kNotHandled;
      at = {1, 1, at.page};
      break;
    case KeyCodePageDown: {
      const Cell last = degree == 2   ? Cell{1, 3, at.page}
                        : degree == 3 ? Cell{2, 1, at.page}
                                      : Cell{2, 2, at.page};
      if (at.row == last.row && at.column == last.column) return kNotHandled;
      at = last;
      break;
    }
    default:
      return kNotHandled;
  }
  return MoveTo(at);
}

uint8_t MoveMatrixCursor(uint8_t slot, uint16_t key) {
  if (!IsInCursorMoveSpan(key) || slot > kLastSlot) return kNotHandled;
  const Cell size = SlotSize(slot);
  Cell at = CoefCursor();
  switch (key) {
    case KeyCodeUp:
      if (at.row <= 1) return kNotHandled;
      --at.row;
      break;
    case KeyCodeDown:
      if (at.row >= size.row) return kNotHandled;
      ++at.row;
      break;
    case KeyCodeRight:
    case KeyCodeShiftedExe:
      // Right and Left wrap between rows at the slot's column count; the page is kept as it is.
      if (at.column < size.column) {
        ++at.column;
      } else {
        if (at.row >= size.row) return kNotHandled;
        at = {at.row + 1, 1, at.page};
      }
      break;
    case KeyCodeLeft:
      if (at.column > 1) {
        --at.column;
      } else {
        if (at.row <= 1) return kNotHandled;
        at = {at.row - 1, size.column, at.page};
      }
      break;
    case KeyCodePageUp:
      if (at.row == 1 && at.column == 1) return kNotHandled;
      at = {1, 1, at.page};
      break;
    case KeyCodePageDown:
      if (at.row == size.row && at.column == size.column) return kNotHandled;
      at = {size.row, size.column, at.page};
      break;
    default:
      return kNotHandled;
  }
  return MoveTo(at);
}

uint8_t MoveVectorCursor(uint8_t slot, uint16_t key) {
  if (!IsInCursorMoveSpan(key) || slot > kLastSlot) return kNotHandled;
  // A vector's length is its slot's column count, held to 4.
  const int dimension = SlotSize(slot).column;
  int element = bCurRetu;
  // Up moves like Left and Down like Right; only bCurRetu changes.
  switch (key) {
    case KeyCodeUp:
    case KeyCodeLeft:
      if (element <= 1) return kNotHandled;
      --element;
      break;
    case KeyCodeDown:
    case KeyCodeRight:
    case KeyCodeShiftedExe:
      if (element >= dimension) return kNotHandled;
      ++element;
      break;
    case KeyCodePageUp:
      if (element == 1) return kNotHandled;
      element = 1;
      break;
    case KeyCodePageDown:
      if (element == dimension) return kNotHandled;
      element = dimension;
      break;
    default:
      return kNotHandled;
  }
  bCurRetu = static_cast<uint8_t>(element);
  return Moved();
}

}  // namespace fw
