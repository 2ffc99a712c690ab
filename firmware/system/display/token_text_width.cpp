// Widths of token texts and display texts, and the texts placed by them against the right
// edge of the screen.
#include <array>
#include <cstdint>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/display/token_text_drawing.h"
#include "firmware/system/input/token_classes.h"
#include "firmware/system/input/token_strings.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/charset.h"
#include "firmware/system/text/token_texts.h"

namespace fw {
namespace {

constexpr uint8_t kBlackLevel = 3;
constexpr int kSmallCell = 6;
constexpr int kLargeCell = 11;
constexpr int kNarrowSpaceWidth = 4;
constexpr int kNarrowCellShrink = 2;

int CellOf(uint8_t font) {
  return font == kFontSmall9 ? kSmallCell : kLargeCell;
}

// x of a text `width` pixels wide that ends at the right edge, as the firmware's byte
// coordinate: a text wider than the screen lands past it and draws nothing.
int RightAlignedX(int width) {
  return (kPageWidth - width) & 0xFF;
}

}  // namespace

uint16_t TextPixelWidth(std::string_view text) {
  const int cell = CellOf(bFontSize);
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const std::span<const uint8_t> units(bytes, text.size());
  if (StateInput == InputTyping) return static_cast<uint16_t>(CountTokens(units) * cell);
  int width = 0;
  for (std::size_t i = 0; i < units.size() && units[i] != 0; ++i) {
    const uint8_t byte = units[i];
    if (byte == kCharNarrowSpace) {
      width += kNarrowSpaceWidth;
    } else if (byte == kCharNarrowCell) {
      width -= kNarrowCellShrink;
    } else {
      width += cell;
      if (byte >= TwoByteTokenLead) ++i;
    }
  }
  return static_cast<uint16_t>(width);
}

void DrawTextRightAligned(std::string_view text, int y) {
  GradationType = kBlackLevel;
  DrawString(RightAlignedX(TextWidth(text)), y, text);
}

void DrawResultRightAligned(std::string_view text, int y) {
  if (IsVerify != 0 && (MODE_Main == ModeCalculation || MODE_Main == ModeComplex)) {
    DrawTextRightAligned(text, y);
    return;
  }
  int width = TextPixelWidth(text);
  // The mark's cell overlaps the text by one pixel in the large font.
  if (IsENGFormat != 0) width += bFontSize == kFontSmall9 ? kSmallCell : kLargeCell - 1;
  GradationType = kBlackLevel;
  DrawString(RightAlignedX(width), y, text);
  if (IsENGFormat != 0) DrawValueCursorMark(y);
}

void DrawValueCursorMark(int y) {
  const uint8_t mark = ENGminmax == 1 ? 0xEE : ENGminmax == 2 ? 0xEF : 0xED;
  DrawGlyph(bFontSize == kFontSmall9 ? 186 : 181, y, mark);
}

uint8_t TokenCellCount(std::span<const uint8_t> token) {
  const uint16_t code = ReadToken(token);
  std::array<char, TokenTextBufferSize> text{};
  uint8_t count = CharCodeToText(code, text);
  if (code <= 0xFF && token.size() > 1) {
    const uint8_t index = TemplateTokenIndex(static_cast<uint8_t>(code));
    const uint8_t next = token[1];
    if (index < TemplateCellWidthTable.size() &&
        (next == PartOpen || next == TemplateOpen || next == MixedFractionMark))
      count = TemplateCellWidthTable[index];
  }
  return count == 0 ? 1 : count;
}

uint16_t TokenPixelWidth(std::span<const uint8_t> token) {
  return static_cast<uint16_t>(TokenCellCount(token) * CellOf(cCursorSize));
}

}  // namespace fw
