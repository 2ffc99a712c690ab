// The input line as the editor changes it: its length within INPUTBUFTOP, byte
// replacement that keeps the terminator, the undo copy and the layout hints.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "firmware/system/input/token_line.h"

namespace fw {

// The last byte of INPUTBUFTOP always ends the line, whatever the memory file held.
inline constexpr std::size_t kInputLineCapacity = 199;

// Bytes before the terminator, at most kInputLineCapacity.
std::size_t InputLineLength();
// The line as the scanners read it, ending at its terminator.
TokenLine EditedLine();
// bCursolPos held to the line's length.
std::size_t ClampedCursor();

// Replaces `removed` bytes at `at` by `inserted`, moving the tail and the terminator. The
// caller has checked that the result fits within kInputLineCapacity.
void ReplaceLineBytes(std::size_t at, std::size_t removed, std::span<const uint8_t> inserted);

// EXECODEBUFTOP receives the line with its terminator (in the undo modes only).
void SaveUndoCopy();

// EditByteDelta, EditWidthDelta and CursorCellShift to 0.
void ClearEditHints();
void SetEditHints(int byte_delta, int width_delta, int cursor_shift);

// Whether the natural cursor may stand at `at`.
bool CursorRestsAt(const TokenLine& line, std::size_t at);

// Cells the token at `at` of `line` takes; 0 at the terminator.
int TokenCells(const TokenLine& line, std::size_t at);

}  // namespace fw
