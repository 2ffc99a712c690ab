// Characters and strings: fonts, cells, pen advances and limits.
#include "firmware/system/display/text_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/text/font_tables.h"
#include "runtime/ram_areas.h"
#include "tests/support/page_drawing_fixture.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::LitPixels;
using dorvelle::test::PixelLevel;
using dorvelle::test::RowArt;
using namespace std::string_view_literals;

// Bytes of whichever page DrawingPage currently names.
std::vector<uint8_t> PageBytes() {
  return dorvelle::test::PageBytes(fw::DrawingPage());
}

// Clears only the page that drawing currently goes to, the first or the second.
void ClearDrawingPage() {
  fw::ClearVram(fw::DrawingIntoFirstPage() ? fw::ClearFirstPage : fw::ClearSecondPage);
}

// The page after drawing each (x, code) with DrawGlyph alone.
std::vector<uint8_t> GlyphsAt(int y, std::initializer_list<std::pair<int, uint16_t>> glyphs) {
  // Clearing before and after keeps the reference glyphs out of the DrawString result that is
  // compared with them next.
  ClearDrawingPage();
  for (auto [x, code] : glyphs) fw::DrawGlyph(x, y, code);
  std::vector<uint8_t> bytes = PageBytes();
  ClearDrawingPage();
  return bytes;
}

class TextDrawingTest : public dorvelle::test::PageDrawingTest {
 protected:
  void SetUp() override {
    PageDrawingTest::SetUp();
    // Font 14 is the default for every test; tests that check other fonts set bFontSize
    // themselves.
    fw::bFontSize = 14;
  }
};

// Pixel of glyph row r, column c as the font tables hold it (c counts from the glyph's
// own first column, before the cell's blank column).
bool TableGlyphPixel(uint8_t font, uint8_t code, int c, int r) {
  // Fonts 8 and 10 keep 5-bit rows of 7 and 9 rows, read from bit 4 down. Every other font reads
  // the large table of 13 rows with 10-bit rows, read from bit 9 down.
  const int index = fw::GlyphIndex(code);
  if (font == 8) return (fw::SmallGlyphRow(fw::Font8Glyphs.data(), 7, index, r) >> (4 - c)) & 1;
  if (font == 10) return (fw::SmallGlyphRow(fw::Font10Glyphs.data(), 9, index, r) >> (4 - c)) & 1;
  return (fw::LargeGlyphRow(fw::LargeGlyphs.data(), 13, 10, index, r) >> (9 - c)) & 1;
}

TEST_F(TextDrawingTest, AGlyphFillsItsWholeCellWithTheGlyphAfterABlankColumn) {
  struct Case {
    uint8_t font;
    int cell, rows, glyph_rows, glyph_columns;
  };
  // Each case is font, cell width, cell rows, glyph rows and glyph columns: font 14 takes an 11 by
  // 14 cell, and the others a 6-wide cell as tall as the font.
  const Case cases[] = {{8, 6, 8, 7, 5}, {10, 6, 10, 9, 5}, {13, 6, 13, 13, 5}, {14, 11, 14, 13, 10}};
  for (const Case& c : cases) {
    for (int x : {0, 5, 13}) {
      // Both pages start at level 3 everywhere, so any cell pixel not cleared to 0 or set by the
      // glyph shows that the cell is not written whole.
      std::fill_n(emu::VRAM.Data(), 1536, 0xFF);
      std::fill_n(emu::VRAMUPPER.Data(), 1536, 0xFF);
      fw::bFontSize = c.font;
      fw::DrawGlyph(x, 20, 'H');
      // Two rows above and below and three columns to the right must keep level 3, so the drawing
      // stays inside the cell.
      for (int y = 18; y < 20 + c.rows + 2; ++y) {
        for (int px = 0; px < x + c.cell + 3; ++px) {
          int expected = 3;
          if (px >= x && px < x + c.cell && y >= 20 && y < 20 + c.rows) {
            // Cell column 0 is the blank one. For font 14 at x 5, the glyph takes pixels 6-15, and
            // row 33 is blank because the glyph has 13 rows in a 14-row cell.
            const int col = px - x - 1;
            const int row = y - 20;
            const bool on = col >= 0 && col < c.glyph_columns && row < c.glyph_rows &&
                            TableGlyphPixel(c.font, 'H', col, row);
            expected = on ? 3 : 0;
          }
          ASSERT_EQ(PixelLevel(fw::FirstPage(), px, y), expected)
              << "font " << int{c.font} << " at x " << x << ": pixel " << px << "," << y;
        }
      }
    }
  }
}

TEST_F(TextDrawingTest, CharactersFollowEachOtherByTheFontsCell) {
  struct Case {
    uint8_t font;
    int cell;
  };
  for (const Case c : {Case{8, 6}, Case{10, 6}, Case{13, 6}, Case{14, 11}}) {
    fw::bFontSize = c.font;
    // Reference: each letter drawn alone, one cell apart, starting at x 3.
    const auto expected = GlyphsAt(30, {{3, 'A'}, {3 + c.cell, 'B'}, {3 + 2 * c.cell, 'C'}});
    EXPECT_EQ(fw::DrawString(3, 30, "ABC"), 3);
    EXPECT_TRUE(PageBytes() == expected) << "font " << int{c.font};
    EXPECT_GT(LitPixels(fw::FirstPage()), 0);
    ClearDrawingPage();
  }
}

TEST_F(TextDrawingTest, ThePenStopsWhereACellWouldPassTheRightEdge) {
  struct Case {
    uint8_t font;
    int x;
    int drawn;
  };
  // A cell is drawn only if it ends by column 191, and drawing stops at the first that does not.
  // For font 14 from x 170, cells 170-180 and 181-191 fit, so 2 are drawn; from 182 none are.
  const Case cases[] = {{14, 182, 0}, {14, 181, 1}, {14, 170, 2}, {14, 159, 3}, {8, 187, 0},
                        {8, 186, 1},  {10, 180, 2}, {13, 186, 1}, {14, 192, 0}, {14, 250, 0}};
  for (const Case& c : cases) {
    fw::bFontSize = c.font;
    ClearDrawingPage();
    EXPECT_EQ(fw::DrawString(c.x, 20, "ABCD"), c.drawn) << "font " << int{c.font} << " x " << c.x;
    EXPECT_EQ(LitPixels(fw::FirstPage()) > 0, c.drawn > 0) << "font " << int{c.font} << " x " << c.x;
  }
}

TEST_F(TextDrawingTest, ANarrowCellIsDrawnWhereverItEndsOnThePage) {
  // Nine columns: from x 183 it ends on column 191, from 184 it would pass the edge.
  struct Case {
    int x;
    const char* text;
    int drawn;
  };
  // The count is of characters, not of the 0x04 prefix; "A\x04B" from 172 puts A at 172-182 and
  // the narrow B at 183-191.
  const Case cases[] = {{183, "\x04" "A", 1}, {184, "\x04" "A", 0}, {182, "A", 0}, {172, "A\x04" "B", 2}};
  for (const Case& c : cases) {
    ClearDrawingPage();
    EXPECT_EQ(fw::DrawString(c.x, 20, c.text), c.drawn) << "x " << c.x;
    EXPECT_EQ(LitPixels(fw::FirstPage()) > 0, c.drawn > 0) << "x " << c.x;
  }
  ClearDrawingPage();
  fw::DrawString(183, 20, "\x04" "H");
  EXPECT_NE(PixelLevel(fw::FirstPage(), 183 + 8, 21), 0) << "H's right stem on the last column";
}

TEST_F(TextDrawingTest, NarrowSpaceMovesFourPixelsAndKeepsWhatIsLeftOfIt) {
  // H's right stem lies in the last columns of its cell, where the space glyph is ORed.
  fw::DrawGlyph(0, 20, 'H');
  // Pixel 9 of H is lit before the space is drawn next to it, so the string below must keep that
  // pixel.
  ASSERT_NE(PixelLevel(fw::FirstPage(), 9, 21), 0);
  for (auto [font, b_at] : {std::pair<uint8_t, int>{14, 15}, {8, 10}}) {
    fw::bFontSize = font;
    // B lands at H's cell plus 4: 11 + 4 = 15 in font 14 and 6 + 4 = 10 in font 8; the space
    // counts as one of the 3 characters.
    const auto expected = GlyphsAt(20, {{0, 'H'}, {b_at, 'B'}});
    EXPECT_EQ(fw::DrawString(0, 20,
                             "H\x01"
                             "B"),
              3);
    EXPECT_TRUE(PageBytes() == expected) << "font " << int{font};
    // The write type is still 0 once the string is drawn.
    EXPECT_EQ(fw::bWriteType, 0);
    ClearDrawingPage();
  }
}

TEST_F(TextDrawingTest, NarrowCellPrefixIsNineWideInFont14AndDroppedElsewhere) {
  EXPECT_EQ(fw::DrawString(0, 20,
                           "\x04"
                           "AB"),
            2);
  const auto drawn = PageBytes();
  ClearDrawingPage();
  fw::DrawGlyph(0, 20, 'A');
  fw::DrawGlyph(9, 20, 'B');  // the narrow cell ends after 9 columns
  EXPECT_TRUE(PageBytes() == drawn);
  ClearDrawingPage();
  fw::bFontSize = 10;
  // In font 10 the prefix changes nothing: B follows at the normal 6-pixel cell.
  const auto expected = GlyphsAt(20, {{0, 'A'}, {6, 'B'}});
  EXPECT_EQ(fw::DrawString(0, 20,
                           "\x04"
                           "AB"),
            2);
  EXPECT_TRUE(PageBytes() == expected);
}

TEST_F(TextDrawingTest, WideCharactersAdvanceTwelveInEveryFont) {
  // The pages 0xF1 and 0xF2 hold no glyphs of ours: their characters draw nothing.
  for (uint8_t font : {8, 10, 13, 14}) {
    fw::bFontSize = font;
    const int cell = font == 14 ? 11 : 6;
    // B starts 12 columns after A's cell, for example 11 + 12 = 23 in font 14; the wide character
    // adds to the count but lights nothing.
    const auto with_cells = GlyphsAt(20, {{0, 'A'}, {cell + 12, 'B'}});
    EXPECT_EQ(fw::DrawString(0, 20,
                             "A\xF1\x23"
                             "B"),
              3);
    EXPECT_TRUE(PageBytes() == with_cells) << "font " << int{font};
    ClearDrawingPage();
  }
}

TEST_F(TextDrawingTest, TwoByteCharactersOfFont8UseTheLowByteAlone) {
  fw::bFontSize = 8;
  // In font 8 the pair 0xF0 'A' must look exactly like a lone 'A' at x 0.
  const auto expected = GlyphsAt(20, {{0, 'A'}});
  fw::DrawString(0, 20,
                 "\xF0"
                 "A");
  EXPECT_TRUE(PageBytes() == expected);
}

TEST_F(TextDrawingTest, BarCursorIsThreeSolidColumns) {
  for (auto [font, rows, cell] : {std::tuple{8, 8, 6}, {14, 14, 11}}) {
    fw::bFontSize = static_cast<uint8_t>(font);
    ClearDrawingPage();
    fw::DrawGlyph(40, 10, 0x7C);
    for (int y = 9; y < 10 + rows + 1; ++y) {
      const std::string want =
          y >= 10 && y < 10 + rows ? "###" + std::string(cell - 3, ' ') : std::string(cell, ' ');
      EXPECT_EQ(RowArt(fw::FirstPage(), y, 40, 40 + cell), want) << "font " << font << " row " << y;
    }
  }
}

TEST_F(TextDrawingTest, OtherFontSizesDrawNothing) {
  for (uint8_t font : {0, 9, 11, 12, 15, 255}) {
    fw::bFontSize = font;
    // DrawString still counts both characters although nothing is lit.
    EXPECT_EQ(fw::DrawString(0, 20, "AB"), 2) << int{font};
    fw::DrawGlyph(50, 20, 0x7C);
    EXPECT_EQ(LitPixels(fw::FirstPage()), 0) << int{font};
  }
}

TEST_F(TextDrawingTest, TextTakesTheGreyLevelAndWriteType) {
  fw::bFontSize = 8;
  fw::GradationType = 2;
  fw::DrawString(0, 20, "H");
  // Pixel 1,20 is the first glyph column of H's top row, which takes grey level 2.
  EXPECT_EQ(PixelLevel(fw::FirstPage(), 1, 20), 2);
  fw::bWriteType = 3;
  fw::DrawString(0, 20, "H");
  EXPECT_EQ(LitPixels(fw::FirstPage()), 0) << "XOR takes it away again";
}

TEST_F(TextDrawingTest, TextIsCutAtThePageEdgesAndAtTheEndOfItsBytes) {
  fw::IsWriteVRAM = 0;  // the second page: its row 0 takes text, the emulated stack follows it
  emu::CSTACK[0] = 0x5A;
  fw::DrawString(0, 58, "HHHH");  // 14 rows from row 58: rows 58-63
  fw::DrawString(0, -5, "HHHH");  // rows 0-8 of the cells
  // The byte after the second page is unchanged, so rows past 63 are cut rather than written
  // beyond the page.
  EXPECT_EQ(emu::CSTACK[0], 0x5A);
  EXPECT_NE(PixelLevel(fw::SecondPage(), 2, 59), 0);
  EXPECT_NE(PixelLevel(fw::SecondPage(), 2, 0), 0) << "row 5 of the glyph lands on row 0";
  ClearDrawingPage();
  // x 192 and y 64 each start just outside the page, so nothing of either glyph appears.
  fw::DrawGlyph(192, 20, 'H');
  fw::DrawGlyph(10, 64, 'H');
  EXPECT_EQ(LitPixels(fw::SecondPage()), 0);
  // A text given without its terminator ends with its bytes, even inside a character.
  const char bytes[] = {'H', 'H', '\xF0'};
  // With one byte only one H is drawn; with three bytes, the lead 0xF0 with no second byte ends
  // the text after 2.
  EXPECT_EQ(fw::DrawString(0, 20, std::string_view(bytes, 1)), 1);
  EXPECT_EQ(fw::DrawString(0, 20, std::string_view(bytes, 3)), 2);
  EXPECT_EQ(fw::DrawString(0, 20, "H\0H"sv), 1);
}

TEST_F(TextDrawingTest, RowZeroOfTheFirstPageKeepsTheIndicators) {
  // From y -5 glyph row 5 falls on row 0, which on the first page stays blank while row 1 is
  // drawn.
  fw::DrawString(0, -5, "HHHH");
  EXPECT_EQ(RowArt(fw::FirstPage(), 0), std::string(192, ' '));
  EXPECT_NE(PixelLevel(fw::FirstPage(), 2, 1), 0);
}

TEST_F(TextDrawingTest, TextWidthCountsCellsAndOneMoreForWideCharacters) {
  // Three cells of 11 give 33. A wide character counts one cell plus one: 11 + 12 = 23 in font 14,
  // and 6 + 7 = 13 in font 10. An 0xF0 pair counts as a normal cell, giving 22.
  EXPECT_EQ(fw::TextWidth("ABC"), 33);
  EXPECT_EQ(fw::TextWidth("A\xF1\x23"), 23);
  EXPECT_EQ(fw::TextWidth("A\xF0\x41"), 22);
  fw::bFontSize = 10;
  EXPECT_EQ(fw::TextWidth("A\xF2\x01"), 13);
  EXPECT_EQ(fw::TextWidth(""), 0);
}

}  // namespace
