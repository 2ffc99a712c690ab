// The mode menu behind the HOME key: the eleven applications as icons, three to an icon
// row, two icon rows on the screen.
#pragma once

#include <cstdint>

namespace fw {

// The selected row of the mode table and the icon row shown at the top.
struct ModeMenuCursor {
  uint8_t selected = 0;
  uint8_t top = 0;
};

// What a key does to the menu besides moving the cursor.
enum class ModeMenuAction : uint8_t { Redraw, Ignore, Confirm, QrScreen, Identification };

// Moves the cursor by one key and rules IsRepeatKey as the menu does.
ModeMenuAction ModeMenuStep(ModeMenuCursor& cursor, uint16_t key);

// The cursor RunModeMenu starts from: IconNo and IconMenuPage, made to show each other.
ModeMenuCursor StoredModeMenuCursor();

// Runs the menu from IconNo and IconMenuPage until a row is confirmed; stores the cursor
// and returns that row's mode code.
uint8_t RunModeMenu();

// Draws the menu into the second page and shows it.
void DrawModeMenu(int columns, int selected, int top);

}  // namespace fw
