// The base-N application's digits of a value in the current base.
#pragma once

namespace fw {

// ER0 = a number, ER2 = a 40-byte text buffer, the grouping flag in the word at SP: writes
// the value's digits in the current base (MODE_sub) as a zero-terminated text; only the
// terminator when the value has no digits in that base.
void FormatBaseNDigits();

}  // namespace fw
