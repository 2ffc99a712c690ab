// The input line and its result in linear form: token texts set in rows of fixed cells
// across the screen, wrapping and scrolling the page up when the text leaves it.
#pragma once

#include <cstdint>

namespace fw {

// Lays out and draws the input line from TopPos on, and writes back the cursor
// (bCursorX, bCursorY, cCursorSize), ExpYsize and bDispLocateY.
void LayoutLinearInput(uint8_t redraw);

// Draws the input line in at most six rows of whole tokens, breaking also at 0x23.
void BreakInputLines();

struct InputRowState {
  uint8_t y;    // top of the current row
  uint8_t row;  // the cursor's row in the page
  uint8_t top;  // top offset of the text still to be scrolled away
  bool scrolled;
};

// Moves to the next row, scrolling the page when it would leave the screen; 1 when it
// moved or scrolled.
uint8_t AdvanceInputRow(InputRowState& state, int x, bool keep);

// Keeps the result row at `y` on the screen, scrolling the page up when it would pass
// the bottom.
void PlaceResultLine(uint8_t& y);

}  // namespace fw
