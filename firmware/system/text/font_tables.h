// Glyph tables of the four firmware fonts.
//
// Small set (fonts 8 and 10): glyphs 5 bits wide packed side by side, glyph k from
// bit 5k; the table is a run of byte columns, each holding every row of its 8 bits,
// leftmost pixel in the most significant bit. Font 8 has 7 rows and one table for
// every code, indexed by the low byte; font 10 has 9 rows, one table for one-byte
// codes and one per two-byte page (page = low nibble of the high byte).
//
// Large set (fonts 13 and 14): glyphs 10 bits wide, glyph k from bit 10k, in 16-bit
// word columns of 13 rows; one table for one-byte codes and one per page. The pages
// of 0xF1 and 0xF2 would hold 11-bit glyphs of 12 rows; no character of ours lives
// there, so they have no table.
//
// Glyph index = low byte - 0x10, modulo 256; every table has room for all 256.
#pragma once

#include <array>
#include <cstdint>

namespace fw {

inline constexpr int kSmallGlyphBits = 5;
inline constexpr int kFont8Rows = 7;
inline constexpr int kFont10Rows = 9;
inline constexpr int kLargeGlyphBits = 10;
inline constexpr int kLargeRows = 13;
inline constexpr int kWideGlyphBits = 11;  // pages 0xF1 and 0xF2
inline constexpr int kWideRows = 12;
inline constexpr int kGlyphsPerTable = 256;

inline constexpr int kSmallColumns = kGlyphsPerTable * kSmallGlyphBits / 8;   // 160 byte columns
inline constexpr int kLargeColumns = kGlyphsPerTable * kLargeGlyphBits / 16;  // 160 word columns

extern const std::array<std::uint8_t, kSmallColumns * kFont8Rows> Font8Glyphs;
extern const std::array<std::uint8_t, kSmallColumns * kFont10Rows> Font10Glyphs;
extern const std::array<std::uint8_t, kSmallColumns * kFont10Rows> Font10GlyphsPageF0;
extern const std::array<std::uint16_t, kLargeColumns * kLargeRows> LargeGlyphs;
extern const std::array<std::uint16_t, kLargeColumns * kLargeRows> LargeGlyphsPageF0;

// Page tables by the low nibble of a two-byte code's high byte; nullptr where a
// page has no glyphs (its codes draw nothing).
inline const std::uint8_t* Font10PageTable(std::uint8_t high_byte) {
  return high_byte == 0xF0 ? Font10GlyphsPageF0.data() : nullptr;
}
inline const std::uint16_t* LargePageTable(std::uint8_t high_byte) {
  return high_byte == 0xF0 ? LargeGlyphsPageF0.data() : nullptr;
}

inline constexpr int GlyphIndex(std::uint16_t code) {
  return ((code & 0xFF) - 0x10) & 0xFF;
}

// One row of a small glyph, the leftmost pixel in bit 4.
inline unsigned SmallGlyphRow(const std::uint8_t* table, int rows, int index, int row) {
  unsigned bits = 0;
  for (int c = 0; c < kSmallGlyphBits; ++c) {
    const int bit = index * kSmallGlyphBits + c;
    bits = bits << 1 | ((table[bit / 8 * rows + row] >> (7 - bit % 8)) & 1u);
  }
  return bits;
}

// One row of a large glyph of `width` bits, the leftmost pixel in bit width - 1.
inline unsigned LargeGlyphRow(const std::uint16_t* table, int rows, int width, int index, int row) {
  unsigned bits = 0;
  for (int c = 0; c < width; ++c) {
    const int bit = index * width + c;
    bits = bits << 1 | ((table[bit / 16 * rows + row] >> (15 - bit % 16)) & 1u);
  }
  return bits;
}

}  // namespace fw
