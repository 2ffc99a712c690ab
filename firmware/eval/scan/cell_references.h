// Spreadsheet cell references inside an expression: a variable token that begins a cell
// name (A1, $B$12, ...) stands for that cell's value.
#pragma once

namespace fw {

// ER0 = the variable token, the scan registers. R0 := 0 when the tokens form no reference
// (ER0's token and the scan pointer as they were: the caller goes on with a variable);
// else R0 := 1 and R2 = the status of the reference, R7 as the scanner's protocol wants it.
void HandleCellReference();

}  // namespace fw
