/*
 * Draws text into the drawing page. TextWalker splits the bytes into characters, narrow spaces and
 * narrow cells, and ComposeGlyphCell turns each into a cell. DrawCell writes the cell's rows
 * through the grey byte writers. DrawString advances the pen by each cell's width and stops at the
 * text's end or the font's right limit, while TextWidth measures by fixed cell widths.
 */
#include "firmware/system/display/text_drawing.h"

#include "firmware/system/admin_mcs.h"
#include "firmware/system/text/charset.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/page_writers.h"

namespace fw {
namespace {

constexpr int kNarrowSpaceAdvance = 4;
constexpr uint16_t kSpaceCode = 0x20;

void DrawCell(int x, int y, const GlyphCell& cell) {
  if (x < 0 || x >= kPageWidth || y >= kPageRows) return;
  const int shift = x % 8;
  // The mask spans the whole cell width, which is why the blank pixels are written too.
  const uint32_t cell_mask = (1u << cell.width) - 1;
  // Cell and mask go to bit 31, then shift by the pixel offset within the first byte. For example,
  // an 11-pixel cell at x 13 shifts by 5 and covers pixels 13-23, all within bytes 1 and 2.
  const uint32_t mask = (cell_mask << (32 - cell.width)) >> shift;
  for (int r = 0; r < cell.rows && y + r < kPageRows; ++r) {
    // Rows above the page are skipped one at a time, so a cell that starts at a negative y still
    // draws its lower rows.
    if (y + r < 0) continue;
    const uint32_t bits = (uint32_t{cell.bits[r]} << (32 - cell.width)) >> shift;
    WriteGreyWord(y + r, x / 8, static_cast<uint16_t>(bits >> 16), static_cast<uint16_t>(mask >> 16));
    // A 12-pixel cell at offset 5 reaches the third byte, so it is written; at offset 4 it does
    // not, and the byte is left alone.
    if ((mask >> 8) & 0xFF)
      WriteGreyByte(y + r, x / 8 + 2, static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(mask >> 8));
  }
}

}  // namespace

TextWalker::Step TextWalker::Next() {
  const uint8_t first = Byte(at_);
  if (first == 0) return {Kind::End, 0};
  // A byte of 0xF0 or above is the high byte of a two-byte code; the pair becomes high * 256 +
  // low.
  if (first >= 0xF0) {
    const uint8_t second = Byte(at_ + 1);
    if (second == 0) return {Kind::End, 0};  // a high byte cut off from its low byte
    at_ += 2;
    return {Kind::Character, static_cast<uint16_t>(first << 8 | second)};
  }
  if (first == kCharNarrowCell) {
    const uint8_t second = Byte(at_ + 1);
    // A narrow-cell prefix without its byte also ends the text.
    if (second == 0) return {Kind::End, 0};
    at_ += 2;
    return {Kind::NarrowCell, second};
  }
  ++at_;
  // The narrow space is reported with its own byte as the code.
  if (first == kCharNarrowSpace) return {Kind::NarrowSpace, first};
  return {Kind::Character, first};
}

void DrawGlyph(int x, int y, uint16_t code) {
  DrawCell(x, y, ComposeGlyphCell(code));
}

int DrawString(int x, int y, std::string_view text) {
  const bool large = bFontSize == kFontLarge;
  // The pen limit leaves room for one ordinary cell; a wider cell may still start at it and run
  // past the page.
  const int limit = kPageWidth - FontCellWidth();
  TextWalker walker(text);
  int count = 0;
  for (;;) {
    const TextWalker::Step step = walker.Next();
    if (step.kind == TextWalker::Kind::End) break;
    // A narrow cell is two columns short of a full one: an exponent's last digit set
    // right-aligned starts past the full cell's limit and still ends on the page.
    const bool narrow = step.kind == TextWalker::Kind::NarrowCell && large;
    // The check comes after Next, so the character that stops the loop is taken from the walker
    // but not counted.
    if (x > (narrow ? kPageWidth - kNarrowCellWidth : limit)) break;
    ++count;
    if (step.kind == TextWalker::Kind::NarrowSpace) {
      // The narrow space is always ORed onto what lies under it, whatever bWriteType is, and the
      // write type is restored afterwards.
      const uint8_t write_type = bWriteType;
      bWriteType = 1;
      DrawGlyph(x - (large ? 2 : 1), y, kSpaceCode);
      bWriteType = write_type;
      x += kNarrowSpaceAdvance;
      continue;
    }
    const GlyphCell cell = ComposeGlyphCell(step.code, narrow);
    DrawCell(x, y, cell);
    x += cell.width;
  }
  return count;
}

int TextWidth(std::string_view text) {
  const int cell = FontCellWidth();
  TextWalker walker(text);
  int width = 0;
  for (TextWalker::Step step = walker.Next(); step.kind != TextWalker::Kind::End; step = walker.Next())
    width += cell + (IsWideCharacter(step.code) ? 1 : 0);
  return width;
}

}  // namespace fw
