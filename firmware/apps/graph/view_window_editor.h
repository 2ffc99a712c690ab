// The editor of the view window's seven numbers, opened from the graph tools menu.
#pragma once

#include <cstdint>

namespace fw {

// 2 after HOME; 1 after BACK or AC when something was changed and the editor was opened
// from a graph screen; else 0.
uint8_t EditViewWindow();

struct EditorCursor {
  int count;    // rows in all
  int visible;  // rows on the screen
  int top;      // first row shown
  int cursor;
};
// Moves the cursor for an arrow or page key; 1 when it did not move.
uint8_t MoveEditorCursor(uint16_t key, EditorCursor& state);

}  // namespace fw
