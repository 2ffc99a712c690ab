// The list editor of the statistics, table and distribution applications: its data rows
// in APPWORK.
#pragma once

#include <cstdint>

#include "firmware/number/bcd_number.h"

namespace fw {

// Answers of InsertListRow.
inline constexpr uint8_t ListInserted = 0;
inline constexpr uint8_t ListFull = 1;
inline constexpr uint8_t ListBadRow = 2;  // row 0 or past the entry row

// Moves the list cursor by a cursor key: 0 moved, 1 not taken or impossible.
uint8_t MoveListCursor(uint16_t key);
// Empties the list and its row count (statistics and table only).
void ClearListData();
// The list row under the cursor: bDispTop + bCurGyou - 1.
uint8_t ListRowUnderCursor();
// Inserts an empty row before `row` (from 1; xListLine + 1 appends).
uint8_t InsertListRow(uint8_t row);
// The emulated address just past the last data row.
uint16_t ListEndAddress();
// One cell in; the answer of ListCellAddress.
uint8_t SetListCell(uint8_t row, uint8_t column, const BcdNumber& number);

// The editor's screen on the drawing page, and its parts.
void DrawListEditor();
void DrawListGridLines(uint8_t columns);
void DrawListHeader();
// The hint of the table's undefined function on the bottom line; 0 when nothing is missing.
uint8_t TableFunctionHint();

}  // namespace fw
