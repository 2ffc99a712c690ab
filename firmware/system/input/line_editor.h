// The line editor: inserting a key's tokens at the cursor of the input line, the cursor
// keys, deletion and undo, and the cursor glyph.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace fw {

// The undo modes: a mode that keeps a copy of the line (ModeKeepsLineCopy), or TableCursor
// or gRclStrSW set. The copy in EXECODEBUFTOP is taken before each edit, for UNDO, and
// holds what is executed.
bool IsUndoMode();

// Inserts the tokens of `key` at the cursor. `template_flag` is 1 for a template key in
// natural input; `scratch` (at least 200 bytes) is where the new tokens are assembled. A
// refused key leaves the line and the cursor as they were and LastCode 0.
void InsertToken(uint8_t template_flag, uint16_t key, std::span<uint8_t> scratch);

// The cursor keys KeyCodeUp-KeyCodeShiftedLeft, DEL, UNDO, PAGEUP (to the start) and
// PAGEDOWN (to the end); other keys do nothing.
void HandleEditKey(uint16_t key);

// Sets cCursorCode for the current line, mode and insert state.
void UpdateCursorShape();

// Whether the editor refuses a shifted arrow at the cursor, so that it acts as the plain one.
bool IsShiftedArrowRefused();

inline constexpr uint8_t StepLeft = 0;
inline constexpr uint8_t StepRight = 1;
// Moves bCursolPos one token (in natural input also over the structure bytes the cursor
// never rests on) and answers the new position.
std::size_t StepCursorToken(uint8_t direction);

// Start of the operand of the input line that ends at `position`; `position` itself when
// none ends there.
std::size_t OperandStartBefore(std::size_t position);

// The placeholder at `position` is the base of the power template that follows it.
bool IsPlaceholderBase(std::size_t position);

}  // namespace fw
