// Spreadsheet cell references inside an expression: a variable token that begins a cell
// name (A1, $B$12, ...) stands for that cell's value.
#pragma once

namespace fw {

// ER0 = the variable token, the scan registers. R0 := 0 when the tokens form no reference
// (ER0's token and the scan pointer as they were: the caller goes on with a variable);
// else R0 := 1 and R2 = the status of the reference, R7 as the scanner's protocol wants it.
void HandleCellReference();

// ER0 = the current token, ER14 after it. R0 := 0 when no reference (ER14 may have
// moved), 0xFF for a row above 45, else R0 := row and R1 := column with ER14 after the
// reference. ER4 kept.
void ParseCellReference();
// ER0 = cell (R0 row, R1 column): a formula cell that needs a value gets it now, in a
// nested scan. ER4-ER7 kept.
void FetchCellValue();
// ER0 = the cell's formula text, ER2 = cell: the cell's value := the formula's value, or
// the kind 14 when the emulated stack has too little room to nest. R0-R15 kept.
void EvaluateReferencedCell();

}  // namespace fw
