// The evaluator's entries on a token text. Each is a converted routine run through
// CallCalcWithText: it reads the text from the word ER0 points at, fills the 28-byte result
// record at ER2 and answers a CalcStatus in R0.
#pragma once

#include "firmware/eval/scan/scan_expression.h"  // CalcEntry: an input line or a stored function
