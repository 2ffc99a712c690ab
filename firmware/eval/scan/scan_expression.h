// The expression scanner: evaluates a token string left to right in one pass, handing each
// token to the handler of its class through ScannerClassTable.
//
// The scan keeps its state in registers between handler calls: ER14 the scan pointer, ER12
// the frame, ER8 the result record, R6 the nesting kind (0 at the top level; 0xFF, 1 or 2
// in an argument of a special function), R7 the syntax state (0 nothing yet, 1 after a
// function, bracket or separator, 2 after an infix operator, 3 after a sexagesimal entry,
// 4 after an operand), R10 and R11 the depths of the function and number stacks.
#pragma once

#include <cstdint>

#include "firmware/system/errors.h"

namespace fw {

// The outer entry. ER0 = address of a word holding the token string's address, ER2 = a
// 28-byte result record. R0 := the status (0 a value, 1-31 an error, 0x22-0x26 a two-part
// outcome); the word := where the scan stopped (just after the last token read, or the
// start of the offending token); the record := the value, the second number of a two-part
// outcome in bytes 14-27, or the error mark. R4-R15 kept; flags of R0 compared with 0xFE.
void ScanExpressionB();
// What the input line and the applications hand to CallCalcWithText: the outer entry.
void CalcEntry();

// The inner entry, for the arguments of a special function, inside a scan under way: ER14
// at the argument, ER12, ER8, R10, R11 as they stand, R6 = 0xFF, 1 or 2. R0 := the end
// code (0xFF at ")", 0xFE at a separator, ...) or an error number, flags of R0 compared
// with 0xFE; the value in slot 0; no frame released.
void ScanExpression();

// The scan-start word := 0: no outer scan runs.
void ClearScanStart();

}  // namespace fw
