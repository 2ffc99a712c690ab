// Row advance and scrolling of the linear layout, the result row's placement and the
// row-by-row breaker.
#include "firmware/system/input/linear_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/status_indicators.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"
#include "tests/support/page_drawing_fixture.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::PixelLevel;

// Every test here starts from the same globals: small font (10), calculation mode, cleared input
// state, TopPos 0, and both pages plus the LCD blank. Individual tests and cases override only
// what they vary.
class LinearLayoutTest : public dorvelle::test::PageDrawingTest {
 protected:
  // The base SetUp runs first, and then the layout globals are reset. Without the reset, a value
  // left by an earlier test, such as a large font or a nonzero TopPos, would change every row
  // position checked below.
  void SetUp() override {
    PageDrawingTest::SetUp();
    fw::bFontSize = 10;
    fw::MODE_Main = fw::ModeCalculation;
    fw::StateInput = fw::InputCleared;
    fw::TopPos = 0;
    fw::ClearVram(fw::ClearBothPagesAndLcd);
  }

  // The whole buffer is zeroed before the copy. That way the token string is followed by 0 bytes,
  // and no tokens from a longer earlier case remain after it.
  static void SetInput(const std::string& tokens) {
    std::fill_n(emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Size(), 0);
    std::copy(tokens.begin(), tokens.end(), emu::INPUTBUFTOP.Data());
  }

  // The row of the page holding the marker line drawn on row 40, or -1.
  static int MarkerRow() {
    // Only column 100 is scanned. The marker spans all 192 columns and nothing else is drawn, so
    // the first lit row in that column is where the marker ended up.
    for (int y = 0; y < fw::kPageRows; ++y)
      if (PixelLevel(fw::FirstPage(), 100, y) != 0) return y;
    // The marker has been scrolled off the page.
    return -1;
  }
};

// AdvanceInputRow rewrites the row state in place and returns 1 when it moved on, 0 when it
// stopped. The marker shows how many pixel rows the page scrolled. In "a font height up", y 51 has
// no room, so the page moves up 10 and the cursor row drops from 51 to 41 while y stays. In
// "shortened…", the scroll is cut to 4 so the cursor row lands on 1, and y becomes 51 + 10 - 4 =
// 57.
TEST_F(LinearLayoutTest, AdvanceMovesDownOrScrollsKeepingTheCursorRow) {
  struct Case {
    const char* name;
    uint8_t font, mode, state_input, top_pos;
    fw::InputRowState in;
    int x;
    bool keep;
    uint8_t answer;
    fw::InputRowState out;
    int scroll;  // pixel rows the page moved up
  };
  // In the editing cases, answer 0 leaves the state untouched. With top 60, the top falls by one
  // font height to 50. When kept, a top of 10 is the limit and 11 moves to 1. In base-n mode the
  // limit is 24, and 25 moves to 15.
  const Case cases[] = {
      {"room below", 10, 0xC1, fw::InputCleared, 0, {1, 1, 0, true}, 192, false, 1, {11, 1, 0, false}, 0},
      {"last row that fits",
       10,
       0xC1,
       fw::InputCleared,
       0,
       {41, 41, 0, false},
       192,
       false,
       1,
       {51, 41, 0, false},
       0},
      {"a font height up",
       10,
       0xC1,
       fw::InputCleared,
       0,
       {51, 51, 0, false},
       192,
       false,
       1,
       {51, 41, 0, true},
       10},
      {"large font", 14, 0xC1, fw::InputCleared, 0, {43, 43, 0, false}, 192, false, 1, {43, 29, 0, true}, 14},
      {"shortened for a cursor row near the top",
       10,
       0xC1,
       fw::InputCleared,
       0,
       {51, 5, 0, false},
       192,
       false,
       1,
       {57, 1, 0, true},
       4},
      {"not at all for a cursor on the first row",
       10,
       0xC1,
       fw::InputCleared,
       0,
       {51, 1, 0, false},
       192,
       false,
       1,
       {61, 1, 0, true},
       0},
      {"base-n mode wraps the row",
       10,
       0x02,
       fw::InputCleared,
       0,
       {51, 5, 0, false},
       192,
       false,
       1,
       {51, 5, 0, true},
       10},
      {"a line shown from the middle wraps the row",
       10,
       0xC1,
       fw::InputCleared,
       3,
       {51, 5, 0, false},
       192,
       false,
       1,
       {51, 5, 0, true},
       10},
      {"editing, a short row stops",
       10,
       0xC1,
       fw::InputTyping,
       0,
       {51, 51, 60, false},
       100,
       false,
       0,
       {51, 51, 60, false},
       0},
      {"editing, top still on the screen stops",
       10,
       0xC1,
       fw::InputTyping,
       0,
       {51, 51, 30, false},
       192,
       false,
       0,
       {51, 51, 30, false},
       0},
      {"editing, text past the screen moves the top",
       10,
       0xC1,
       fw::InputTyping,
       0,
       {51, 51, 60, false},
       192,
       false,
       1,
       {51, 41, 50, true},
       10},
      {"editing, kept, the top at its limit stops",
       10,
       0xC1,
       fw::InputTyping,
       0,
       {51, 51, 10, false},
       100,
       true,
       0,
       {51, 51, 10, false},
       0},
      {"editing, kept, the top moves up",
       10,
       0xC1,
       fw::InputTyping,
       0,
       {51, 51, 11, false},
       100,
       true,
       1,
       {51, 41, 1, true},
       10},
      {"editing in base-n mode, the top at its limit stops",
       10,
       0x02,
       fw::InputTyping,
       0,
       {51, 51, 24, false},
       100,
       true,
       0,
       {51, 51, 24, false},
       0},
      {"editing in base-n mode, kept, the top moves up",
       10,
       0x02,
       fw::InputBrowsingBit | fw::InputTyping,
       0,
       {51, 51, 25, false},
       100,
       true,
       1,
       {51, 41, 15, true},
       10},
  };
  // Each case starts from blank pages with a one-pixel marker line across row 40. This makes any
  // scroll measurable from where the marker lands.
  for (const Case& c : cases) {
    fw::ClearVram(fw::ClearBothPagesAndLcd);
    fw::FillRect(0, 40, 192, 1, 1);
    fw::bFontSize = c.font;
    fw::MODE_Main = c.mode;
    fw::StateInput = c.state_input;
    fw::TopPos = c.top_pos;
    // A copy is made because the call rewrites the state it is given, and the case table stays
    // const.
    fw::InputRowState state = c.in;
    EXPECT_EQ(fw::AdvanceInputRow(state, c.x, c.keep), c.answer) << c.name;
    EXPECT_EQ(state.y, c.out.y) << c.name;
    EXPECT_EQ(state.row, c.out.row) << c.name;
    EXPECT_EQ(state.top, c.out.top) << c.name;
    EXPECT_EQ(state.scrolled, c.out.scrolled) << c.name;
    EXPECT_EQ(MarkerRow(), 40 - c.scroll) << c.name;
  }
}

// PlaceResultLine may move y up by scrolling the page a font height, and bDispLocateY moves with
// it. With font 14, y 51 stays but y 52 scrolls 14 to 38, and the locate row goes from 20 to 6.
// With font 10, the threshold is 55 versus 56. In base-n mode, y 10 is moved down to 15 without a
// scroll. With font 14, y 60 and locate 5 give 46, but the locate row is 1, not -9.
TEST_F(LinearLayoutTest, ResultRowStaysOnTheScreen) {
  struct Case {
    uint8_t font, mode, y, locate_y;
    uint8_t new_y, new_locate_y;
    int scroll;
  };
  const Case cases[] = {
      {14, 0xC1, 51, 20, 51, 20, 0},  {14, 0xC1, 52, 20, 38, 6, 14}, {10, 0xC1, 55, 30, 55, 30, 0},
      {10, 0xC1, 56, 30, 46, 20, 10}, {10, 0x02, 10, 1, 15, 1, 0},   {10, 0x02, 57, 30, 47, 20, 10},
      {10, 0x02, 16, 1, 16, 1, 0},    {14, 0xC1, 60, 5, 46, 1, 14},
  };
  for (const Case& c : cases) {
    fw::ClearVram(fw::ClearBothPagesAndLcd);
    fw::FillRect(0, 40, 192, 1, 1);
    fw::bFontSize = c.font;
    fw::MODE_Main = c.mode;
    fw::bDispLocateY = c.locate_y;
    uint8_t y = c.y;
    fw::PlaceResultLine(y);
    // The int conversion makes a failure print y as a number, because uint8_t streams as a
    // character.
    EXPECT_EQ(y, c.new_y) << int{c.y};
    EXPECT_EQ(fw::bDispLocateY, c.new_locate_y) << int{c.y};
    EXPECT_EQ(MarkerRow(), 40 - c.scroll) << int{c.y};
  }
}

// The raw bytes of the drawing page, so that a whole laid-out page can be compared with one drawn
// directly by DrawString.
std::vector<uint8_t> Page() {
  return dorvelle::test::PageBytes(fw::DrawingPage());
}

// The broken page must match rows drawn one by one with DrawString. Rows hold 32 digits in the
// small font and 17 in the large. Each statement separator closes its row, and a token is kept
// whole on the row where it starts. Only six rows are set, so 199 digits show just 192.
TEST_F(LinearLayoutTest, BreakerSetsWholeTokensInAtMostSixRows) {
  struct Case {
    const char* name;
    uint8_t font;
    std::string tokens;
    std::vector<std::string> rows;
  };
  std::string digits;
  // Repeating 0 to 9 gives each row's substring a different content depending on its position, so
  // a row cut at the wrong place shows up in the comparison.
  for (int i = 0; i < 200; ++i) digits += static_cast<char>('0' + i % 10);
  const Case cases[] = {
      {"32 a row in the small font", 10, digits.substr(0, 40), {digits.substr(0, 32), digits.substr(32, 8)}},
      {"17 a row in the large font", 14, digits.substr(0, 20), {digits.substr(0, 17), digits.substr(17, 3)}},
      {"a statement separator ends its row",
       10,
       "12\x23"
       "34\x23\x23"
       "5",
       {"12:", "34:", ":", "5"}},
      {"a token is not split",
       10,
       digits.substr(0, 30) + "\x77"
                              "1",
       {digits.substr(0, 30) + "sin(", "1"}},
      {"two-byte tokens", 10, "\xFB\x24\xA6\xFD\x10", {"MatAns+a"}},
      {"six rows at most",
       10,
       digits.substr(0, 199),
       {digits.substr(0, 32), digits.substr(32, 32), digits.substr(64, 32), digits.substr(96, 32),
        digits.substr(128, 32), digits.substr(160, 32)}},
  };
  for (const Case& c : cases) {
    fw::bFontSize = c.font;
    fw::bDispLocateY = 1;
    // TopPos starts at 9 so the check below proves the breaker resets it to 0.
    fw::TopPos = 9;
    SetInput(c.tokens);
    fw::ClearVram(fw::ClearBothPagesAndLcd);
    fw::BreakInputLines();
    const auto broken = Page();
    EXPECT_EQ(fw::TopPos, 0) << c.name;
    fw::ClearVram(fw::ClearBothPagesAndLcd);
    // The row pitch is the font height plus one pixel row (11 or 15), with the first row at y 1.
    const int pitch = c.font == 10 ? 11 : 15;
    for (std::size_t r = 0; r < c.rows.size(); ++r)
      fw::DrawString(0, 1 + static_cast<int>(r) * pitch, c.rows[r]);
    EXPECT_EQ(broken, Page()) << c.name;
  }
}

// In "cursor past the end", cursor byte 250 on the five-byte line "12345" puts the cursor after
// the last digit. Since each small-font character is 6 pixels wide, that is x 30. A first shown
// byte of 250 leaves the cursor at x 0.
TEST_F(LinearLayoutTest, OutOfRangeStateStaysInsideTheLine) {
  struct Case {
    const char* name;
    uint8_t locate_x, cursor, top;
    int cursor_x, cursor_y;
    std::string shown;
  };
  // A start at the right edge still sets one character a row; a cursor or a first byte
  // past the line's end counts as its end.
  const Case cases[] = {
      {"start at x 190", 190, 0, 0, 190, 1, ""},
      {"cursor past the end", 0, 250, 0, 30, 1, "12345"},
      {"first byte past the end", 0, 2, 250, 0, 1, ""},
  };
  for (const Case& c : cases) {
    fw::ClearVram(fw::ClearBothPagesAndLcd);
    SetInput("12345");
    fw::StateInput = fw::InputTyping;
    fw::StateInputSub = fw::InputSubNone;
    fw::bDispLocateX = c.locate_x;
    fw::bDispLocateY = 1;
    fw::bCursolPos = c.cursor;
    fw::TopPos = c.top;
    fw::LayoutLinearInput(1);
    EXPECT_EQ(fw::bCursorX, c.cursor_x) << c.name;
    EXPECT_EQ(fw::bCursorY, c.cursor_y) << c.name;
    // Cases with an empty expected string check only the cursor, not the page.
    if (!c.shown.empty()) {
      const auto laid_out = Page();
      fw::ClearVram(fw::ClearBothPagesAndLcd);
      fw::DrawString(0, 1, c.shown);
      EXPECT_EQ(laid_out, Page()) << c.name;
    }
  }
}

// The last row of the small font reaches row 64: its clearing is cut at the page's end
// rather than skipped.
TEST_F(LinearLayoutTest, ARowAtTheBottomIsClearedBeforeItIsDrawn) {
  // The page is fully inked first, so any part of the row that the layout failed to clear would
  // remain lit in the comparison.
  auto ink_everywhere = [] { fw::FillRect(0, 0, 192, 64, 1); };
  ink_everywhere();
  SetInput("12");
  fw::StateInput = fw::InputTyping;
  fw::StateInputSub = fw::InputSubNone;
  fw::bDispLocateX = 0;
  // Row 51 plus the 13 cleared rows ends exactly at row 64. The expected page below clears rows 51
  // to 63 and then draws the text.
  fw::bDispLocateY = 51;
  fw::bCursolPos = 0;
  fw::LayoutLinearInput(1);
  const auto laid_out = Page();
  ink_everywhere();
  fw::FillRect(0, 51, 192, 13, 0);
  fw::DrawString(0, 51, "12");
  EXPECT_EQ(laid_out, Page());
}

// Each key lays the line out again on the page it left: a line that scrolled shows the
// same page again, its indicator row untouched.
TEST_F(LinearLayoutTest, LayingAScrolledLineOutAgainShowsTheSamePage) {
  // There are 120 digits in the large font with the cursor at byte 110, so the line needs more
  // rows than the page holds and has to scroll. The second layout must reproduce the first
  // exactly.
  std::string digits;
  for (int i = 0; i < 120; ++i) digits += static_cast<char>('0' + i % 10);
  SetInput(digits);
  fw::bFontSize = 14;
  fw::StateInput = fw::InputTyping;
  fw::StateInputSub = fw::InputSubNone;
  fw::bDispLocateX = 0;
  fw::bDispLocateY = 1;
  fw::bCursolPos = 110;
  fw::MODE_Main = fw::ModeCalculation;
  fw::SETUP_ANGLE = 5;
  fw::DrawStatusIndicators();
  const std::string indicators = dorvelle::test::RowArt(fw::FirstPage(), 0);
  // Row 0 must have ink; otherwise the final check that the indicator row is untouched would pass
  // trivially.
  ASSERT_NE(indicators, std::string(192, ' '));
  fw::LayoutLinearInput(1);
  const auto first = Page();
  const uint8_t cursor_x = fw::bCursorX, cursor_y = fw::bCursorY;
  // bDispLocateY stays 1 after the scroll, so the second call starts from the same place as the
  // first.
  EXPECT_EQ(fw::bDispLocateY, 1);
  fw::LayoutLinearInput(1);
  EXPECT_EQ(Page(), first);
  EXPECT_EQ(fw::bCursorX, cursor_x);
  EXPECT_EQ(fw::bCursorY, cursor_y);
  EXPECT_EQ(dorvelle::test::RowArt(fw::FirstPage(), 0), indicators);
}

// With argument 0 and the relayout bit set, nothing is drawn, but the cursor placement is still
// computed. Cursor byte 2 gives x 12 (two 6-pixel characters). The cursor size 10 and ExpYsize 11
// are the small font's height and row pitch.
TEST_F(LinearLayoutTest, WithoutRedrawOnlyThePlacementIsWritten) {
  SetInput("1234");
  fw::StateInput = fw::InputTyping;
  fw::StateInputSub = fw::InputSubRelayoutBit;
  fw::bDispLocateX = 0;
  fw::bDispLocateY = 1;
  fw::bCursolPos = 2;
  fw::LayoutLinearInput(0);
  EXPECT_EQ(dorvelle::test::LitPixels(fw::FirstPage()), 0);
  EXPECT_EQ(fw::bCursorX, 12);
  EXPECT_EQ(fw::bCursorY, 1);
  EXPECT_EQ(fw::cCursorSize, 10);
  EXPECT_EQ(fw::ExpYsize, 11);
}

}  // namespace
