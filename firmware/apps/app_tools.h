// The commands of the applications that their tools and option menus run.
#pragma once

#include <cstdint>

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

// Function table.
// Fills the table's result rows from f(x) and g(x); `which` is what the definition screen
// answered (0 recalculates as the table stands).
void CalculateTableRows(uint8_t which);
// The table's range entry; 1 or 4 when it was left without a new range.
uint8_t RunTableRangeEntry();
// The result columns of every row become blank; 2 when the table has no rows, else 0.
uint8_t ClearTableResults();

// Statistics.
// The editor's type (item 0xED01) and data (0xED02) choices.
void RunStatEditorChoice(uint16_t item);
// Sorts the list by a column, ascending or descending (items 0xED1C-0xED21).
void SortStatColumn(uint16_t item);

// Reri Zaz: the screen of two values.
void RunMathBoxTwoValueScreen();

// Graph: acts on what the graph tools list answered (its result and item); the key the
// graph screen goes on with.
uint16_t RunGraphToolChoice(uint8_t result, uint16_t item);

}  // namespace fw
