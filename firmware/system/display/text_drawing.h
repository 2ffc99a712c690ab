// Text in the calculator's character code, drawn glyph by glyph into the drawing page in
// the font of bFontSize, under GradationType and bWriteType.
#pragma once

#include <cstdint>
#include <string_view>

namespace fw {

// One character with the top-left corner of its cell at (x, y); the cell's pixels are all
// written, blank ones included. Nothing when x > 191 or y > 63; rows above the page or
// below it are not drawn.
void DrawGlyph(int x, int y, uint16_t code);

// Draws a text (up to a 0 byte or the end of the view) from (x, y) while the pen is at or
// left of 192 minus the font's cell width, and returns the number of characters taken.
// Besides the characters: 0x01 ORs the glyph of 0x20 just left of the pen and moves it 4
// pixels; 0x04 n draws n in a 9-pixel cell in font 14 and as a plain character elsewhere.
int DrawString(int x, int y, std::string_view text);

// Pixels a text takes in the current font at 6 or 11 a character, one more for the
// characters of the pages 0xF1 and 0xF2: what right-aligned texts are placed by.
int TextWidth(std::string_view text);

// The characters of a text, as DrawString walks them.
class TextWalker {
 public:
  enum class Kind { End, Character, NarrowSpace, NarrowCell };
  struct Step {
    Kind kind;
    uint16_t code;
  };

  explicit TextWalker(std::string_view text) : text_(text) {}
  Step Next();

 private:
  uint8_t Byte(std::size_t i) const { return i < text_.size() ? static_cast<uint8_t>(text_[i]) : 0; }
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace fw
