// One character of the current font as the pixels of its cell: the glyph chosen by
// bFontSize and the code, with its blank first column and its blank rows below.
#pragma once

#include <array>
#include <cstdint>

namespace fw {

inline constexpr int kMaxCellRows = 14;

struct GlyphCell {
  int width = 0;  // cell width in pixels
  int rows = 0;   // rows the cell covers; 0 when the character draws nothing
  // Row bits, the cell's leftmost pixel in bit width - 1.
  std::array<uint16_t, kMaxCellRows> bits{};
};

// Fonts by bFontSize.
inline constexpr uint8_t kFontSmall7 = 8;
inline constexpr uint8_t kFontSmall9 = 10;
inline constexpr uint8_t kFontLargeNarrow = 13;
inline constexpr uint8_t kFontLarge = 14;

// Width of an ordinary cell of the current font: 11 in font 14, else 6.
int FontCellWidth();

// The cell of `code` (one byte, or high byte * 256 + low byte) in the current font.
// `narrow` asks for the 9-pixel cell of the 0x04 prefix in font 14.
GlyphCell ComposeGlyphCell(uint16_t code, bool narrow = false);

// Two-byte characters of the pages 0xF1 and 0xF2 take 12-pixel cells in every font.
inline bool IsWideCharacter(uint16_t code) {
  return code >> 8 == 0xF1 || code >> 8 == 0xF2;
}
inline constexpr int kWideCellWidth = 12;
inline constexpr int kNarrowCellWidth = 9;

}  // namespace fw
