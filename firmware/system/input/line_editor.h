// The line editor's entries that the key reader calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace fw {

// Inserts the tokens of `key` at the cursor. `template_flag` is 1 for a template key in
// natural input; `scratch` (at least 200 bytes) is where the new tokens are assembled. A
// refused key leaves the line and the cursor as they were and LastCode 0.
void InsertToken(uint8_t template_flag, uint16_t key, std::span<uint8_t> scratch);

// Sets cCursorCode for the current line, mode and insert state.
void UpdateCursorShape();

// Whether the editor refuses a shifted arrow at the cursor, so that it acts as the plain one.
bool IsShiftedArrowRefused();

}  // namespace fw
