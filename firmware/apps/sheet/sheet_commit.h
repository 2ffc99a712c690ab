// Committing a typed line to the spreadsheet: the cell under the cursor, or a row of the
// fill form.
#pragma once

#include <cstdint>

#include "firmware/system/calc/stored_variables.h"

namespace fw {

// Stores the line typed for the cell under the cursor: a formula (first token 0xA5) as its
// text with the value it evaluates to, a value line with its evaluated `value`. Answers 1
// when a break stopped the formula's evaluation (the caller shows error 1), else 0.
uint8_t CommitSheetCell(ConstValueRecord value);
// Takes the line typed into the fill form's current row. Answers 0, or the error the
// caller shows with the cursor at the line's start (4: no range; 14: longer than the field).
uint8_t CommitFillField();
// Puts the cursor cell's formula, or its value as tokens, into an emptied input line.
void LoadCellToInputLine();

}  // namespace fw
