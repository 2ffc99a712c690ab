// Committing a typed line to the spreadsheet.
#pragma once

#include <cstdint>

#include "firmware/system/calc/stored_variables.h"

namespace fw {

// Stores the line typed for the cell under the cursor: a formula (first token 0xA5) as its
// text, a value line with its evaluated `value`. 0 when nothing was stored.
uint8_t CommitSheetCell(ConstValueRecord value);
// Takes the line typed into the fill form's current row. 0 when nothing was taken.
uint8_t CommitFillField();

}  // namespace fw
