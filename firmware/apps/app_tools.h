// The commands of the applications that their tools and option menus run.
#pragma once

#include <cstdint>

#include "firmware/apps/table_app.h"

namespace fw {

// Spreadsheet.
// Lets the user point at a cell and types its reference into the input line (the
// catalogue's pick item).
void PickCellReference();
// The free bytes of the cell store; 1 when left with HOME, else 0.
uint8_t ShowSheetFreeSpace();
// Empties every cell.
void ClearSheetData();
// Whether the cell under the cursor holds a formula.
bool SheetCursorHoldsFormula();

// Function table (its rows and range screen: table_app.h).
// The result columns of every row become blank; 2 when the table has no rows, else 0.
uint8_t ClearTableResults();

// Statistics.
// One-variable data (item 0xED01) or the two-variable type kept or first (0xED02); the
// list is emptied when the number of variables changes, and opens. Answers 1.
uint8_t SetStatisticsType(uint16_t item);
// Sorts the list by a column, ascending or descending (items 0xED1C-0xED21).
void SortStatColumn(uint16_t item);

// Graph: acts on what the graph tools list answered (its result and item); the key the
// graph screen goes on with.
uint16_t RunGraphToolChoice(uint8_t result, uint16_t item);

}  // namespace fw
