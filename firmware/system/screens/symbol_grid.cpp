/*
 * Shows a two-column picker of characters and returns the one chosen. RunSymbolGrid finds the item
 * code's row of SymbolGridTable, then loops: DrawSymbolGrid draws the grid, a key is read, and the
 * key either ends the loop or moves a GridCursor. GridCursor holds the cursor cell, the top line
 * of a five-line window and the cell count. Every move leaves the cursor's line inside that
 * window, and the drawing relies on this.
 */
#include "firmware/system/screens/symbol_grid.h"

#include <array>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/display/token_text_drawing.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/screens/menu_list_table.h"
#include "firmware/system/screens/scroll_bar.h"

namespace fw {
namespace {

constexpr int GridLines = 5;
constexpr int GridCells = 2 * GridLines;

// Gives -1 for a code with no grid. CellCount turns that into 0 cells, so the screen is empty and
// only HOME, AC or BACK can end it.
int GridOf(uint16_t code) {
  return SymbolGridsWithCells.Holds(code) ? SymbolGridsWithCells.IndexOf(code) : -1;
}

int CellCount(int grid) {
  return grid >= 0 && grid < static_cast<int>(SymbolGridTable.size()) ? SymbolGridTable[grid].count : 0;
}

uint16_t CharacterOf(int grid, int cell) {
  return static_cast<uint16_t>(SymbolGridCharacterPage | SymbolGridTable[grid].characters[cell]);
}

// The cursor cell and the top line of the window.
struct GridCursor {
  int cell = 0;
  int top = 0;
  int count = 0;

  // Cells fill left then right, two to a line, so 7 cells take 4 lines and 12 lines give a LastTop
  // of 7.
  int Lines() const { return (count + 1) / 2; }
  int LastTop() const { return Lines() > GridLines ? Lines() - GridLines : 0; }
  // Keeps the cursor's line inside the window, moving the window as little as needed.
  void Follow() {
    const int line = cell / 2;
    if (line < top) top = line;
    if (line >= top + GridLines) top = line - GridLines + 1;
  }
  void Down() {
    if (cell + 2 < count) {
      cell += 2;
    } else if (cell / 2 < Lines() - 1) {
      cell = count - 1;
    } else {
      cell &= 1;
      if (cell >= count) cell = count - 1;
    }
    Follow();
  }
  void Up() {
    if (cell >= 2) {
      cell -= 2;
    } else {
      const int last_line_first = 2 * (Lines() - 1);
      cell = last_line_first + (cell & 1) < count ? last_line_first + (cell & 1) : count - 1;
    }
    Follow();
  }
  void Right() {
    cell = cell + 1 < count ? cell + 1 : 0;
    Follow();
  }
  void Left() {
    cell = cell > 0 ? cell - 1 : count - 1;
    Follow();
  }
  // With count 23 (LastTop 7) and top 0, the window moves to top 5 and cell 10. Next time 10 > 7,
  // so it goes to top 7 and cell 22.
  void PageDown() {
    if (top + GridLines <= LastTop()) {
      top += GridLines;
      cell = 2 * top;
    } else {
      top = LastTop();
      cell = count - 1;
    }
    Follow();
  }
  void PageUp() {
    top = top > GridLines ? top - GridLines : 0;
    cell = 2 * top;
  }
};

}  // namespace

void DrawSymbolGrid(uint16_t code, int grid, int cursor, int top) {
  (void)code;
  const int count = CellCount(grid);
  ClearVram2();
  IsWriteVRAM = 0;
  bFontSize = 10;
  GradationType = 3;
  for (int slot = 0; slot < GridCells; ++slot) {
    const int cell = 2 * top + slot;
    if (cell >= count) break;
    std::array<char, TokenTextBufferSize> text{};
    CharCodeToText(CharacterOf(grid, cell), text);
    DrawString(96 * (slot & 1), 13 * (slot / 2) + 2, text.data());
  }
  if (count > 0) {
    // This stays between 0 and 9 only because every cursor move keeps the cursor's line in the
    // window.
    const int slot = cursor - 2 * top;
    bWriteType = 3;
    FillRect(96 * (slot & 1), 13 * (slot / 2) + 1, 91, 11, 1);
    bWriteType = 0;
  }
  DrawScrollBar((count + 1) / 2, top, GridLines, 0);
  VramToLcd(1);
}

uint16_t RunSymbolGrid(uint16_t code) {
  // Drawing sets bFontSize to 10, so the caller's size is saved here and put back on leaving.
  const uint8_t font = bFontSize;
  const int grid = GridOf(code);
  GridCursor cursor;
  cursor.count = CellCount(grid);
  uint16_t answer = 0;
  while (answer == 0) {
    DrawSymbolGrid(code, grid, cursor.cell, cursor.top);
    const uint16_t key = ReadKey();
    switch (key) {
      case KeyCodeHome:
      case KeyCodeAc:
      case KeyCodeBack:
        answer = key;
        break;
      case KeyCodeExe:
      case KeyCodeShiftedExe:
      case KeyCodeLeave:
        if (cursor.count > 0) answer = CharacterOf(grid, cursor.cell);
        break;
      default:
        // With no cells, EXE does nothing and moves are skipped, since Left or Up would otherwise
        // set the cell to -1.
        if (cursor.count == 0) break;
        if (key == KeyCodeDown) cursor.Down();
        if (key == KeyCodeUp) cursor.Up();
        if (key == KeyCodeRight) cursor.Right();
        if (key == KeyCodeLeft) cursor.Left();
        if (key == KeyCodePageDown) cursor.PageDown();
        if (key == KeyCodePageUp) cursor.PageUp();
        break;
    }
  }
  bFontSize = font;
  StopKeyRepeat();
  return answer;
}

}  // namespace fw
