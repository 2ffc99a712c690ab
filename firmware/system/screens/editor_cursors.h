// The one cursor that the list editor and the coefficient, matrix and vector editors share:
// bDispTop and bDispTop2 (the first row, or the coefficient editor's page, and the first
// column shown), bCurGyou and bCurRetu (the cursor's row and column on the screen).
#pragma once

namespace fw {

// The cursor on the first cell, scrolled to the top and to the left.
void EditorCursorHome();

}  // namespace fw
