// Token strings turned into display text, drawn, measured and placed at the right edge.
#include "firmware/system/display/token_text_drawing.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/screen_states.h"
#include "tests/support/page_drawing_fixture.h"
#include "tests/support/screen_pages.h"

namespace {

using Tokens = std::vector<uint8_t>;

// Copies the bytes of the page the firmware is drawing into, so two drawings can be compared byte
// for byte.
std::vector<uint8_t> Page() {
  return dorvelle::test::PageBytes(fw::DrawingPage());
}

void ClearPage() {
  // Clears both video pages and the LCD, so a capture holds only what was drawn after it.
  fw::ClearVram(fw::ClearBothPagesAndLcd);
}

// The page after `draw` ran on a cleared page.
template <typename Draw>
std::vector<uint8_t> PageAfter(Draw draw) {
  // Clearing first makes the captured page depend on `draw` alone, whatever an earlier case left
  // behind.
  ClearPage();
  draw();
  std::vector<uint8_t> page = Page();
  // Clearing again leaves a blank page for the next capture and for the next test.
  ClearPage();
  return page;
}

class TokenTextDrawingTest : public dorvelle::test::PageDrawingTest {
 protected:
  // Every test starts at font size 10 with the input state cleared; cases that change these
  // globals set them again for each case.
  void SetUp() override {
    PageDrawingTest::SetUp();
    fw::bFontSize = 10;
    fw::StateInput = fw::InputCleared;
  }
};

// The high byte picks the table (0x00, 0xFB or 0xFD here) and the low byte the row. The buffer is
// filled with '?' first, so a missing terminator shows up in the string comparison. High bytes
// 0x01, 0xF0 and 0xFF have no table; 0xFB50 and 0xFEA5 are the first codes past the 80-row and
// 165-row tables; they and low byte 0 give 0 and an empty string. 0xFD22 is a placeholder row, so
// it yields "@" with count 1.
TEST_F(TokenTextDrawingTest, CharCodeToTextFindsTheTextByTheHighByte) {
  struct Case {
    uint16_t code;
    uint8_t count;
    std::string text;
  };
  const Case cases[] = {{0x0077, 4, "sin("},
                        {0x0091, 9, "Identity("},
                        {0xFB01, 1, "<"},
                        {0xFB24, 6, "MatAns"},
                        {0xFD0A, 6, "min(x)"},
                        {0xFD2F, 5, "AtWt "},
                        {0xFD22, 1, "@"},
                        {0x00A5, 1, "="},
                        // Low byte 0 has no text though the row exists; no table, or past the table.
                        {0x0000, 0, ""},
                        {0xFB00, 0, ""},
                        {0xFE00, 0, ""},
                        {0xFF41, 0, ""},
                        {0xF041, 0, ""},
                        {0xFB50, 0, ""},
                        {0xFEA5, 0, ""},
                        {0x0100, 0, ""}};
  for (const Case& c : cases) {
    std::array<char, fw::TokenTextBufferSize> buffer;
    buffer.fill('?');
    EXPECT_EQ(fw::CharCodeToText(c.code, buffer), c.count) << std::hex << c.code;
    EXPECT_EQ(std::string(buffer.data()), c.text) << std::hex << c.code;
  }
}

TEST_F(TokenTextDrawingTest, CharCodeToTextRefusesABufferTooSmallForTheText) {
  std::array<char, 4> small;
  small.fill('?');
  // "sin(" needs five bytes with its terminator, so a four-byte buffer is refused with 0, and its
  // first byte is set to 0 so the caller still has an empty string; five bytes fit it exactly.
  EXPECT_EQ(fw::CharCodeToText(0x77, small), 0);
  EXPECT_EQ(small[0], 0);
  std::array<char, 5> exact{};
  EXPECT_EQ(fw::CharCodeToText(0x77, exact), 4);
  EXPECT_EQ(std::string(exact.data()), "sin(");
}

TEST_F(TokenTextDrawingTest, ConversionStopsAfterTheTokenThatReachesTheLimit) {
  struct Case {
    const char* name;
    Tokens tokens;
    std::string text;
    uint8_t count;
  };
  const Case cases[] = {
      {"twenty digits", Tokens(20, '1'), std::string(17, '1'), 17},
      {"terminator first", {'2', '3', 0, '4'}, "23", 2},
      {"the reaching token whole", {0x91, 0x91, '1'}, "Identity(Identity(", 18},
      {"two-byte tokens", {0xFB, 0x20, 0xA6, 0xFD, 0x10}, "MatA+a", 6},
      {"a lead cut off by the end", {'5', 0xFB}, "5", 1},
      {"the empty string", {}, "", 0},
  };
  for (const Case& c : cases) {
    // Forty bytes hold any text here, so only the token limit can cut it short.
    std::array<char, 40> destination;
    destination.fill('?');
    EXPECT_EQ(fw::TokenTextToBuffer(destination, c.tokens), c.count) << c.name;
    EXPECT_EQ(std::string(destination.data()), c.text) << c.name;
  }
}

TEST_F(TokenTextDrawingTest, TokenTextToBufferCopiesOnlyWhatTheDestinationHolds) {
  const Tokens tokens = {0x77, '1', '2'};
  std::array<char, 4> destination;
  destination.fill('?');
  // The result counts the whole text, 4 for "sin(" plus the two digits, while only three
  // characters and the terminator fit in four bytes, so the count does not shrink to what was
  // copied.
  EXPECT_EQ(fw::TokenTextToBuffer(destination, tokens), 6);
  EXPECT_EQ(std::string(destination.data(), 4), std::string("sin\0", 4));
}

// The narrow form stops at 17 characters and the wide form at 29, each returning the count drawn;
// matching DrawString of 17 or 29 sevens shows the cut is by character.
TEST_F(TokenTextDrawingTest, DrawnFormsStopAt17And29CharactersInBlack) {
  const Tokens thirty(30, '7');
  const std::string seventeen(17, '7'), twenty_nine(29, '7');
  int drawn = 0;
  EXPECT_EQ(PageAfter([&] { drawn = fw::DrawTokenText(3, 20, thirty); }),
            PageAfter([&] { fw::DrawString(3, 20, seventeen); }));
  EXPECT_EQ(drawn, 17);
  // Makes sure the equality above is not just two blank pages.
  EXPECT_NE(PageAfter([&] { fw::DrawTokenText(3, 20, thirty); }), PageAfter([] {}));
  EXPECT_EQ(PageAfter([&] { drawn = fw::DrawTokenTextWide(0, 40, thirty); }),
            PageAfter([&] { fw::DrawString(0, 40, twenty_nine); }));
  EXPECT_EQ(drawn, 29);
  EXPECT_EQ(fw::GradationType, 3);
}

TEST_F(TokenTextDrawingTest, GreyFormDrawsInItsLevelAndLeavesBlack) {
  const Tokens tokens = {0x78, '9', 0xD0};
  // cos(, 9 and ) give "cos(9)", six characters, drawn at level 1; afterwards the level is back at
  // 3.
  const auto grey = PageAfter([&] { EXPECT_EQ(fw::DrawTokenTextGrey(10, 5, tokens, 1), 6); });
  EXPECT_EQ(fw::GradationType, 3);
  // The reference string is drawn at level 1 as well, so the pages differ only if the grey form
  // drew something else.
  fw::GradationType = 1;
  EXPECT_EQ(grey, PageAfter([&] { fw::DrawString(10, 5, "cos(9)"); }));
}

// Unless input is being typed, the width comes from walking the display text; font 10 gives 6
// pixels a cell ("abc" is 18), a two-byte glyph is one cell ("\xF1\x20a" is 12), and an embedded 0
// ends the text ("ab\0cd" is 12). While typing, token units are counted instead: sin(, 1 and MatA
// are three units, 3 * 6 = 18.
TEST_F(TokenTextDrawingTest, TextPixelWidthWalksDisplayTextOrCountsEditedTokens) {
  struct Case {
    uint8_t font, state_input;
    std::string text;
    uint16_t width;
  };
  const Case cases[] = {
      {14, fw::InputCleared, "\x01\x31", 15},
      {14, fw::InputCleared, "\x04\xA3", 9},
      {10, fw::InputCleared, "abc", 18},
      {10, fw::InputCleared,
       "\xF1\x20"
       "a",
       12},  // a two-byte glyph is one cell here
      {10, fw::InputCleared, std::string("ab\0cd", 5), 12},
      {10, fw::InputCleared, "\x04", 0xFFFE},         // a lone narrowing prefix: the sum is a 16-bit value
      {10, fw::InputTyping, "\x77\x31\xFB\x20", 18},  // edited: three token units, not their texts
      {14, fw::InputTyping, "\x04\x31", 11},
      {14, 2, "\x04\x31", 9},  // StateInput 2, a kind no line shows: not edited
  };
  for (const Case& c : cases) {
    // Both globals are set on every case, because the width depends on both.
    fw::bFontSize = c.font;
    fw::StateInput = c.state_input;
    EXPECT_EQ(fw::TextPixelWidth(c.text), c.width) << c.text;
  }
}

// The text must end at pixel 192. "\x04122" takes 4 + 6 + 6 = 16 pixels, so it starts at 176;
// verify mode in MODE_Main 0xC1 or 0xC4 moves it 2 more to the left, 0x45 does not. In engineering
// format the glyph 0xED + ENGminmax is drawn at 186 (font 10) or 181 (font 14), and the text moves
// left by a further 6 or 10 pixels.
TEST_F(TokenTextDrawingTest, RightAlignedTextsEndAtTheRightEdge) {
  struct Case {
    const char* name;
    uint8_t font, eng, verify, mode, minmax;
    std::string text;
    int text_x;
    int mark_x;  // -1: no mark
    uint16_t mark;
  };
  // "\x04" "1" is one cell to the plain right alignment, 4 pixels to the result's width.
  const Case cases[] = {
      {"plain", 10, 0, 0, 0xC1, 0,
       "\x04"
       "122",
       192 - 16, -1, 0},
      {"verify in calculation", 10, 0, 1, 0xC1, 0,
       "\x04"
       "122",
       192 - 18, -1, 0},
      {"verify in complex", 10, 0, 1, 0xC4, 0,
       "\x04"
       "122",
       192 - 18, -1, 0},
      {"verify elsewhere", 10, 0, 1, 0x45, 0,
       "\x04"
       "122",
       192 - 16, -1, 0},
      {"engineering, small", 10, 1, 0, 0xC1, 0, "123", 192 - 18 - 6, 186, 0xED},
      {"engineering, large", 14, 1, 0, 0xC1, 1, "123", 192 - 33 - 10, 181, 0xEE},
      {"engineering, maximum", 14, 1, 0, 0xC1, 2, "4", 192 - 11 - 10, 181, 0xEF},
  };
  for (const Case& c : cases) {
    fw::bFontSize = c.font;
    fw::IsENGFormat = c.eng;
    fw::IsVerify = c.verify;
    fw::MODE_Main = c.mode;
    fw::ENGminmax = c.minmax;
    // Starting from level 1 shows that the drawing leaves the level at 3 rather than keeping the
    // caller's level.
    fw::GradationType = 1;
    const auto drawn = PageAfter([&] { fw::DrawResultRightAligned(c.text, 30); });
    EXPECT_EQ(fw::GradationType, 3) << c.name;
    const auto expected = PageAfter([&] {
      fw::DrawString(c.text_x, 30, c.text);
      if (c.mark_x >= 0) fw::DrawGlyph(c.mark_x, 30, c.mark);
    });
    EXPECT_EQ(drawn, expected) << c.name;
    // Guards against a case in which both drawings come out blank.
    EXPECT_NE(drawn, PageAfter([] {})) << c.name;
  }
}

TEST_F(TokenTextDrawingTest, PlainRightAlignmentCountsWideGlyphsAndWrapsPastTheScreen) {
  fw::bFontSize = 14;
  EXPECT_EQ(PageAfter([] {
              fw::DrawTextRightAligned(
                  "\xF1\x20"
                  "1",
                  2);
            }),
            PageAfter([] {
              // The expected x is 192 less 12 and 11 pixels, so the two-byte glyph counts as a
              // single cell in the plain alignment.
              fw::DrawString(192 - 12 - 11, 2,
                             "\xF1\x20"
                             "1");
            }));
  // Eighteen cells are wider than the screen: the byte coordinate lands past it.
  EXPECT_EQ(PageAfter([] { fw::DrawTextRightAligned(std::string(18, '8'), 2); }), PageAfter([] {}));
}

TEST_F(TokenTextDrawingTest, ValueCursorMarkFollowsTheRangeAndTheFont) {
  struct Case {
    uint8_t minmax, font;
    int x;
    uint16_t glyph;
  };
  // The glyph is 0xED + ENGminmax for 0 to 2, and ENGminmax 3 falls back to 0xED; x is 186 for
  // font 10 and 181 for font 14.
  const Case cases[] = {{0, 10, 186, 0xED}, {1, 10, 186, 0xEE}, {2, 10, 186, 0xEF},
                        {3, 10, 186, 0xED}, {1, 14, 181, 0xEE}, {0, 14, 181, 0xED}};
  for (const Case& c : cases) {
    fw::ENGminmax = c.minmax;
    fw::bFontSize = c.font;
    EXPECT_EQ(PageAfter([] { fw::DrawValueCursorMark(12); }),
              PageAfter([&] { fw::DrawGlyph(c.x, 12, c.glyph); }))
        << int{c.minmax} << " " << int{c.font};
  }
}

// Cells are the token's text length, except in template form: a following 0x1A makes the power one
// cell (against 2 for "^(") and the derivative 4 (against 5), and 0x1D or 0x1F after a fraction
// token gives one cell. A two-byte token ignores a following 0x1A. A token with no text, a
// terminator or an empty input still counts one cell.
TEST_F(TokenTextDrawingTest, TokenCellsCountTheTextOrTheTemplateFormNeverZero) {
  struct Case {
    const char* name;
    Tokens token;
    uint8_t cells;
  };
  const Case cases[] = {
      {"function", {0x77, '1'}, 4},
      {"power in template form", {0xC9, 0x1A, '2', 0x1B}, 1},
      {"power in linear form", {0xC9, '2'}, 2},
      {"derivative in template form", {0x52, 0x1A}, 4},
      {"derivative in linear form", {0x52}, 5},
      {"fraction after 0x1D", {0xC8, 0x1D}, 1},
      {"mixed fraction after 0x1F", {0x18, 0x1F}, 1},
      {"two-byte token", {0xFB, 0x24}, 6},
      {"two-byte token before 0x1A", {0xFB, 0x24, 0x1A}, 6},
      {"no text", {0xFB, 0x00}, 1},
      {"terminator", {0x00}, 1},
      {"empty", {}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fw::TokenCellCount(c.token), c.cells) << c.name;
  }
  const Tokens sine = {0x77};
  fw::cCursorSize = 10;
  // "sin(" is four cells: 4 * 6 = 24 at cursor size 10 and 4 * 11 = 44 at size 14.
  EXPECT_EQ(fw::TokenPixelWidth(sine), 24);
  fw::cCursorSize = 14;
  EXPECT_EQ(fw::TokenPixelWidth(sine), 44);
}

}  // namespace
