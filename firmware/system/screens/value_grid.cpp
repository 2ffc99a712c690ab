/*
 * Draws up to 4 x 4 numbers, each formatted to at most six characters and right-aligned, at
 * positions set by one of the layouts. The current cell is drawn in write type 4 and padded to the
 * full six characters, so its reversed field always has one width. For the same reason, an empty
 * current cell on the list or sheet screen is drawn as a blank.
 */
#include "firmware/system/screens/value_grid.h"

#include <algorithm>
#include <string>

#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/result_pieces.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/screen_states.h"

namespace fw {
namespace {

constexpr int kCellCharacters = 6;
constexpr int kCharacterWidth = 6;

struct Origin {
  int x, y;
};

// System and polynomial cells are 62 by 12 pixels and differ only in the first row's y; list and
// narrow cells are 42 by 10. An unknown layout is drawn as a list.
Origin CellOrigin(uint8_t layout, int row, int column) {
  switch (layout) {
    case GridLayoutSystem:
      return {15 + 62 * (column - 1), 3 + 12 * (row - 1)};
    case GridLayoutPolynomial:
      return {15 + 62 * (column - 1), 15 + 12 * (row - 1)};
    case GridLayoutNarrow:
      return {60 + 42 * (column - 1), 11 + 10 * (row - 1)};
    default:
      return {22 + 42 * (column - 1), 11 + 10 * (row - 1)};
  }
}

// Characters of a cell text: 0x04 and bytes from 0xF0 start two-byte characters.
int CharacterCount(const std::string& text) {
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    if (byte == 0x04 || byte >= 0xF0) ++i;
    ++count;
  }
  return count;
}

}  // namespace

void DrawValueGrid(uint8_t rows, uint8_t columns, uint8_t current_row, uint8_t current_column,
                   const ValueGridCells& cells, uint8_t layout) {
  const int row_count = std::min<int>(rows, 4);
  const int column_count = std::min<int>(columns, 4);
  for (int r = 1; r <= row_count; ++r) {
    for (int c = 1; c <= column_count; ++c) {
      const uint8_t* number = cells[4 * (r - 1) + (c - 1)];
      const bool current = r == current_row && c == current_column;
      std::string text;
      if (number != nullptr) {
        BcdNumber value{};
        std::copy_n(number, BcdBytes, value.begin());
        std::array<char, 16> buffer{};
        FormatNumberShort(value, buffer, kCellCharacters, 0);
        text = buffer.data();
      } else if (current && (StateDisp == DispList || StateDisp == DispSheet)) {
        text = " ";
      } else {
        continue;
      }
      const int n = std::min(CharacterCount(text), kCellCharacters);
      const Origin at = CellOrigin(layout, r, c);
      GradationType = 3;
      if (current) {
        bWriteType = 4;
        DrawString(at.x, at.y, std::string(kCellCharacters - n, ' ') + text);
      } else {
        // Each missing character moves the text 6 pixels right, so a two-character text starts 24
        // pixels in.
        DrawString(at.x + kCharacterWidth * (kCellCharacters - n), at.y, text);
      }
      bWriteType = 0;
    }
  }
}

}  // namespace fw
