// The line editor's entries that the key reader calls.
#pragma once

namespace fw {

// Sets cCursorCode for the current line, mode and insert state.
void UpdateCursorShape();

// Whether the editor refuses a shifted arrow at the cursor, so that it acts as the plain one.
bool IsShiftedArrowRefused();

}  // namespace fw
