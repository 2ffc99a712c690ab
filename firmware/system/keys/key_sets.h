// The sets of command keys that screens take as one: the keys that move a cursor, in the
// sets each kind of screen answers to, and the keys that execute. A screen asks these rather
// than list the codes, so that two screens meaning one set cannot drift apart.
#pragma once

#include <cstdint>

#include "firmware/system/keys/key_reading.h"

namespace fw {

// The arrows, also shifted, and the page keys: the cursor keys of the editors (lists,
// coefficients, matrices and vectors, ratio values) and of the input line. They set the
// key repeat going, and a key that moves nothing stops it.
constexpr bool IsCursorKey(uint16_t code) {
  return (code >= KeyCodeUp && code <= KeyCodeShiftedLeft) || code == KeyCodePageUp ||
         code == KeyCodePageDown;
}

// The arrows unshifted and the page keys: the cursor keys of the spreadsheet, and the keys
// a value entry hands to its line's editor.
constexpr bool IsUnshiftedCursorKey(uint16_t code) {
  return (code >= KeyCodeUp && code <= KeyCodeLeft) || code == KeyCodePageUp || code == KeyCodePageDown;
}

// The four arrows alone: a pan of the graph, a step of its free cursor.
constexpr bool IsArrowKey(uint16_t code) {
  return code >= KeyCodeUp && code <= KeyCodeLeft;
}

// Up, down and the page keys: the cursor keys of a screen whose cursor only goes from row
// to row (a list of results, a choice between two lines).
constexpr bool IsRowCursorKey(uint16_t code) {
  return code == KeyCodeUp || code == KeyCodeDown || code == KeyCodePageUp || code == KeyCodePageDown;
}

// KeyCodeUp to KeyCodePageDown: the span of codes an editor's cursor move looks at (the
// advance code KeyCodeShiftedExe among them); a key outside it is refused before the move
// looks at the editor.
constexpr bool IsInCursorMoveSpan(uint16_t code) {
  return code >= KeyCodeUp && code <= KeyCodePageDown;
}

// =, shifted = and KeyCodeLeave: the keys that execute a line, confirm an entry or run a
// screen's chosen row.
constexpr bool IsExecuteKey(uint16_t code) {
  return code == KeyCodeShiftedExe || code == KeyCodeExe || code == KeyCodeLeave;
}

// = and shifted =: the keys by which a value entry ends with its value taken, and by which
// the screens that give KeyCodeLeave no meaning execute.
constexpr bool IsEqualsKey(uint16_t code) {
  return code == KeyCodeShiftedExe || code == KeyCodeExe;
}

}  // namespace fw
