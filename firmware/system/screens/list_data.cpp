// The list data of the statistics, table and distribution editors in APPWORK: rows of two
// or three numbers, inserted and cleared here. The row count comes from RAM, so every
// length below is held to the list's capacity.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "firmware/apps/app_tools.h"
#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/modes.h"
#include "firmware/system/screens/editor_cursors.h"
#include "firmware/system/screens/list_editor.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// Cells a list holds: 160 in statistics, 90 elsewhere.
constexpr int kStatisticsCells = 160;
constexpr int kOtherCells = 90;
// Bytes cleared by ClearListData, whatever the row count.
constexpr std::size_t kStatisticsBytes = 2240;
constexpr std::size_t kTableBytes = 1260;
// Table cells are blanked with 0xFF; other lists are cleared to zeros.
constexpr uint8_t kBlankByte = 0xFF;
constexpr uint8_t kFrequencyColumn = 2;

int Capacity() {
  return MODE_Main == ModeStatistics ? kStatisticsCells : kOtherCells;
}

int Columns() {
  return std::max<int>(1, ListColumnCount());
}

// xListLine, held to the rows the capacity allows.
int Rows() {
  return std::min<int>(xListLine, Capacity() / Columns());
}

uint8_t* ListBytes(std::size_t offset) {
  return emu::APPWORK.Data() + offset;
}

// The statistics' sums are stale once the data changed.
void DropStatisticsSums() {
  IsStatBIOSok = 0;
  STAT_FLAG_X = 0;
  STAT_FLAG_Y = 0;
}

}  // namespace

uint8_t ListRowUnderCursor() {
  return static_cast<uint8_t>(bDispTop + bCurGyou - 1);
}

uint16_t ListEndAddress() {
  // Ten rows of 2 columns end 20 BCD numbers past APPWORK's start.
  return static_cast<uint16_t>(emu::APPWORK.Address() + Rows() * Columns() * BcdBytes);
}

uint8_t InsertListRow(uint8_t row) {
  const int columns = Columns();
  // Full when less than one row's cells remain: 160 cells with 2 columns and 80 rows leave none.
  if (Capacity() - int{xListLine} * columns < columns) return ListFull;
  // Rows run from 1 to xListLine + 1, where the last value appends.
  if (row == 0 || row > xListLine + 1) return ListBadRow;
  const std::size_t row_bytes = columns * BcdBytes;
  const std::size_t start = (row - 1) * row_bytes;
  // Measured before the count grows, so the move shifts exactly the old rows from `row` on by one
  // row.
  const std::size_t end = Rows() * row_bytes;
  xListLine = static_cast<uint8_t>(xListLine + 1);
  std::memmove(ListBytes(start + row_bytes), ListBytes(start), end - start);
  std::memset(ListBytes(start), MODE_Main == ModeFunctionTable ? kBlankByte : 0, row_bytes);
  if (MODE_Main == ModeStatistics) {
    // With frequencies on, the new row's frequency starts at 1.
    if (IsFrequency == 1) {
      uint16_t cell = 0;
      if (ListCellAddress(kFrequencyColumn, row, cell) == ListCellFound) {
        const BcdNumber one = BcdLiteral("1");
        std::memcpy(emu::EmuRam.data() + (cell - emu::RamStart), one.data(), BcdBytes);
      }
    }
    DropStatisticsSums();
  }
  return ListInserted;
}

void ClearListData() {
  // Other modes leave the data and cursor untouched.
  if (MODE_Main != ModeStatistics && MODE_Main != ModeFunctionTable) return;
  xListLine = 0;
  EditorCursorHome();
  const bool statistics = MODE_Main == ModeStatistics;
  std::memset(ListBytes(0), 0, statistics ? kStatisticsBytes : kTableBytes);
  if (statistics) DropStatisticsSums();
}

void ClearSheetData() {
  EditorCursorHome();
  std::memset(SheetCellsAndMcs.Data(), 0, SheetCellsAndMcs.Size());
  std::memset(ListBytes(0), 0, SheetDataBytes);
  SheetStoreState = 1;
}

// Blanks every column but the first in each row, so the table's first column is kept; with no rows
// it answers ListBadRow.
uint8_t ClearTableResults() {
  const int rows = Rows();
  if (rows == 0) return ListBadRow;
  const int columns = Columns();
  for (int r = 0; r < rows; ++r)
    std::memset(ListBytes((r * columns + 1) * BcdBytes), kBlankByte, (columns - 1) * BcdBytes);
  return 0;
}

// Writes only when ListCellAddress finds the cell; any other status leaves RAM unchanged.
uint8_t SetListCell(uint8_t row, uint8_t column, const BcdNumber& number) {
  uint16_t cell = 0;
  const uint8_t status = ListCellAddress(column, row, cell);
  if (status == ListCellFound)
    std::memcpy(emu::EmuRam.data() + (cell - emu::RamStart), number.data(), BcdBytes);
  return status;
}

}  // namespace fw
