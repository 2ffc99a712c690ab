/*
 * Builds a GlyphCell of row bitmaps for a character code in the font that bFontSize names. The
 * cell width comes from the wide-character test, the narrow request or FontCellWidth. The glyph
 * table is chosen by font and by the code's high byte. Each glyph row is placed behind a blank
 * first column by IntoCell.
 */
#include "firmware/system/display/glyph_cells.h"

#include "firmware/system/admin_mcs.h"
#include "firmware/system/text/charset.h"
#include "firmware/system/text/font_tables.h"

namespace fw {
namespace {

constexpr int kBarCursorBits = 3;

// Places a glyph row of `glyph_bits` pixels after the cell's blank first column, cut to
// the cell width.
uint16_t IntoCell(unsigned glyph_row, int glyph_bits, int width) {
  const int room = width - 1;
  const unsigned placed =
      room >= glyph_bits ? glyph_row << (room - glyph_bits) : glyph_row >> (glyph_bits - room);
  // The mask cuts anything wider than the cell.
  return static_cast<uint16_t>(placed & ((1u << width) - 1));
}

bool IsLargeFont(uint8_t font) {
  return font == kFontLargeNarrow || font == kFontLarge;
}

int RowsDrawn(uint8_t font) {
  return font;  // 8, 10, 13 and 14 rows: the font is named by its row count
}

}  // namespace

int FontCellWidth() {
  // The large font has 11-pixel cells; every other font has 6-pixel cells.
  return bFontSize == kFontLarge ? 11 : 6;
}

GlyphCell ComposeGlyphCell(uint16_t code, bool narrow) {
  GlyphCell cell;
  const uint8_t font = bFontSize;
  const uint8_t high = static_cast<uint8_t>(code >> 8);
  const bool wide = IsWideCharacter(code);
  cell.width = wide ? kWideCellWidth : narrow && font == kFontLarge ? kNarrowCellWidth : FontCellWidth();
  // An unknown font returns before any row is filled.
  if (font != kFontSmall7 && font != kFontSmall9 && !IsLargeFont(font)) return cell;

  if (code == kCharBarCursor) {
    cell.rows = RowsDrawn(font);
    // Three ones at the left of the cell; for example, width 6 gives 0b111000.
    const auto bar = static_cast<uint16_t>(((1u << kBarCursorBits) - 1) << (cell.width - kBarCursorBits));
    for (int r = 0; r < cell.rows; ++r) cell.bits[r] = bar;
    return cell;
  }
  const int index = GlyphIndex(code);
  if (!IsLargeFont(font)) {
    // Wide characters get no rows in the small fonts.
    if (wide) return cell;
    const bool font8 = font == kFontSmall7;
    const int glyph_rows = font8 ? kFont8Rows : kFont10Rows;
    // Font 8 has one table for every code, indexed by the low byte alone.
    const uint8_t* table = font8       ? Font8Glyphs.data()
                           : high == 0 ? Font10Glyphs.data()
                                       : Font10PageTable(high);
    // A code page with no table gives a cell without rows.
    if (table == nullptr) return cell;
    cell.rows = RowsDrawn(font);
    for (int r = 0; r < glyph_rows; ++r)
      cell.bits[r] = IntoCell(SmallGlyphRow(table, glyph_rows, index, r), kSmallGlyphBits, cell.width);
    return cell;
  }
  const uint16_t* table = high == 0 ? LargeGlyphs.data() : LargePageTable(high);
  if (table == nullptr) return cell;
  const int glyph_rows = wide ? kWideRows : kLargeRows;
  const int glyph_bits = wide ? kWideGlyphBits : kLargeGlyphBits;
  // A wide glyph in a large font draws one row fewer than the font's row count.
  cell.rows = wide ? font - 1 : RowsDrawn(font);
  for (int r = 0; r < glyph_rows && r < cell.rows; ++r)
    cell.bits[r] = IntoCell(LargeGlyphRow(table, glyph_rows, glyph_bits, index, r), glyph_bits, cell.width);
  return cell;
}

}  // namespace fw
