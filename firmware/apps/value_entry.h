// The key loop shared by every screen on which one value is typed into a field (a list cell,
// a range row, an element, a parameter, a coefficient, a sheet cell or form row, a Reri Zaz
// page, the graph's view window), and the hand-over of editing keys to the input screen.
#pragma once

#include <cstdint>

namespace fw {

// Takes its first key from NowKeyCode and edits INPUTBUFTOP until the entry ends. An
// execute key evaluates the line, checks the value by mode and stores it into the field
// the mode and display state select. On return NowKeyCode holds the key that ended it: an
// execute key after a stored value, HOME (line and StateInput kept), BACK or QR (line
// cleared), AC after an abandoned error, or SETTINGS. StateInput is 3 except after HOME.
void RunValueEntry();

// The input screen's handler of a command key in its table (InputKeyTable), run with the
// record of a value entry; any other key does nothing.
void InputKeyDispatch(uint16_t key);

}  // namespace fw
