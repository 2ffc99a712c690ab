// Messages, texts with message references, the four-line screen, row numbers and the hint
// of an empty input line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/four_line_screen.h"
#include "firmware/system/display/row_numbers.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/message_table.h"
#include "firmware/system/text/messages.h"
#include "firmware/system/text/token_texts.h"
#include "runtime/emu_memory.h"
#include "runtime/host_mailbox.h"
#include "runtime/ram_areas.h"
#include "tests/support/page_drawing_fixture.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::LitPixels;
using dorvelle::test::PageBytes;
using dorvelle::test::PixelLevel;
using dorvelle::test::RowArt;
using namespace std::string_literals;

// Tests message lookup, the expansion of message references inside drawn texts, the four-line
// screen, row numbers and the hint on an empty input line. Most checks draw once with the firmware
// routine and once by hand with DrawString or FillRect, then compare the page bytes, so each
// expected picture is built from simpler drawing routines rather than stored. SetUp runs the base
// setup and then sets the 14-pixel font most tests assume. StringAt gives a reference picture of a
// single string. EmptyInputHintTest adds the input-screen state that the hint needs.
class MessageScreensTest : public dorvelle::test::PageDrawingTest {
 protected:
  void SetUp() override {
    PageDrawingTest::SetUp();
    fw::bFontSize = 14;
  }
  // The first page after DrawString of `text` at (x, y) on a blank page; the page is
  // blank again afterwards.
  static std::vector<uint8_t> StringAt(int x, int y, std::string_view text) {
    // Clearing first makes the bytes depend on the text alone; clearing afterwards hands the
    // caller a blank page for the drawing under test, which is then compared with these bytes.
    fw::ClearVramPage();
    fw::DrawString(x, y, text);
    std::vector<uint8_t> bytes = PageBytes(fw::FirstPage());
    fw::ClearVramPage();
    return bytes;
  }
};

TEST_F(MessageScreensTest, GetMessageGivesTheEntryOrACopyOfIt) {
  EXPECT_EQ(fw::GetMessage(79), "Statistiques");
  EXPECT_EQ(fw::GetMessage(0), "");
  EXPECT_EQ(fw::GetMessage(687), "");
  std::array<char, 8> small{};
  // An 8-byte buffer holds 7 characters and the terminator, so the 12 characters of "Statistiques"
  // are cut to 7, and 7 is returned.
  EXPECT_EQ(fw::GetMessage(79, small), 7);
  EXPECT_EQ(std::string(small.data()), "Statist") << "cut to the buffer, terminated";
  std::array<char, 40> room{};
  // Filling with 'x' shows that the terminator after "1 variable" is written by GetMessage rather
  // than left over from the zeroed array.
  room.fill('x');
  EXPECT_EQ(fw::GetMessage(80, room), 10);
  EXPECT_EQ(std::string(room.data()), "1 variable");
  EXPECT_EQ(fw::GetMessage(0, room), 0);
  EXPECT_EQ(room[0], '\0');
  fw::SETUP_Language = 1;  // only language 0 exists
  EXPECT_EQ(fw::GetMessage(79), "");
}

TEST_F(MessageScreensTest, ReferencesNameMessagesFromThreeBases) {
  struct Case {
    std::string_view text;
    int message;
  };
  // Each reference is a base byte and a number byte. The cases imply that 0x02 adds 0 (0x7D is
  // 125), 0x04 adds 255 (8 + 255 = 263) and 0x05 adds 510 (1 + 510 = 511).
  const Case cases[] = {{"\x02\x7D", 125}, {"\x04\x08", 263}, {"\x05\x01", 511}};
  for (const Case& c : cases) {
    const auto expected = StringAt(6, 20, fw::MessageText(c.message));
    fw::DrawMessageText(6, 20, c.text);
    EXPECT_TRUE(PageBytes(fw::FirstPage()) == expected) << "message " << c.message;
    EXPECT_GT(LitPixels(fw::FirstPage()), 0);
    fw::ClearVramPage();
  }
  // Plain bytes around a reference are drawn as they stand, so the result must match the expanded
  // string drawn in one piece.
  const auto mixed = StringAt(6, 20, "<"s + std::string(fw::MessageText(125)) + ">");
  fw::DrawMessageText(6, 20, "<\x02\x7D>");
  EXPECT_TRUE(PageBytes(fw::FirstPage()) == mixed);
}

TEST_F(MessageScreensTest, TextsLongerThan34BytesOnceExpandedShowError) {
  fw::bFontSize = 8;
  const auto error = StringAt(6, 20, "ERROR");
  struct Case {
    std::string_view text;
    bool shown_as_error;
  };
  // Messages 126 and 130 are 17 bytes each.
  ASSERT_EQ(fw::MessageText(126).size(), 17u);
  // These sizes fix the boundary in the cases below: two references expand to 17 + 17 = 34 bytes,
  // which is accepted, and one more byte makes 35.
  ASSERT_EQ(fw::MessageText(130).size(), 17u);
  const Case cases[] = {
      {"\x02\x7E\x02\x82", false},         // 34 bytes
      {"\x02\x7E\x02\x82.", true},         // 35
      {"\x02\x7E\x02\x82\x02\x7E", true},  // 51: would not even fit the expansion buffer
      {"0123456789012345678901234567890123456789012345678901234567890", true},
  };
  for (const Case& c : cases) {
    // Each result is compared with "ERROR" drawn at the same place, so a text that is not too long
    // must draw something else.
    fw::DrawMessageText(6, 20, c.text);
    EXPECT_EQ(PageBytes(fw::FirstPage()) == error, c.shown_as_error) << c.text.size() << " bytes";
    fw::ClearVramPage();
  }
  const auto cut = StringAt(6, 20, "AB");
  // The trailing 0x02 lacks its number byte, so only "AB" is drawn.
  fw::DrawMessageText(6, 20, "AB\x02");  // a reference without its number byte is dropped
  EXPECT_TRUE(PageBytes(fw::FirstPage()) == cut);
}

TEST_F(MessageScreensTest, AtTheLeftEdgeInTheLargeFontTheLineIsWrittenInWholeWords) {
  // On a blank page the words draw the same pixels as the characters would.
  const auto same = StringAt(0, 20, "AB");
  fw::DrawMessageText(0, 20, "AB");
  EXPECT_TRUE(PageBytes(fw::FirstPage()) == same);
  // Over a black page: 13 rows of the words from column 0 to 31 are written, blanks
  // included; the cells end at column 21, the fourteenth row stays.
  std::fill_n(emu::VRAM.Data(), 1536, 0xFF);
  std::fill_n(emu::VRAMUPPER.Data(), 1536, 0xFF);
  fw::DrawMessageText(0, 20, "AB");
  // Rows 19 to 34 are checked. Only rows 20 to 32, thirteen rows, are written. Row 19 and rows 33
  // and 34 keep their black columns 22 to 31, and columns from 32 on stay black on every row.
  for (int y = 19; y <= 34; ++y) {
    const std::string row = RowArt(fw::FirstPage(), y);
    const bool written = y >= 20 && y < 33;
    EXPECT_EQ(row.substr(22, 10), std::string(10, written ? ' ' : '#')) << "row " << y;
    EXPECT_EQ(row.substr(32), std::string(160, '#')) << "row " << y;
  }
  // Away from the left edge, or in a small font, the characters' own cells are written.
  fw::bFontSize = 10;
  std::fill_n(emu::VRAM.Data(), 1536, 0xFF);
  std::fill_n(emu::VRAMUPPER.Data(), 1536, 0xFF);
  fw::DrawMessageText(0, 20, "AB");
  // With font 10, columns 12 to 15 of row 25 stay black, so only the characters' own cells were
  // overwritten.
  EXPECT_EQ(RowArt(fw::FirstPage(), 25).substr(12, 4), "####");
}

TEST_F(MessageScreensTest, FourLineScreenDrawsOnTheSecondPageAndInvertsOneLine) {
  const std::string_view lines[4] = {"\x02\x4F", "L2", "L3", "L4"};
  // The values 0 and 5 lie outside 1 to 4 and get no bar. Value n inverts the 15 rows from 16n -
  // 15, so 3 inverts rows 33 to 47.
  for (uint8_t inverted : {0, 1, 3, 4, 5}) {
    dorvelle::test::ResetMachine();
    fw::IsWriteVRAM = 1;
    // The second page starts fully set, so the match below also shows that the screen clears the
    // page before drawing.
    std::fill_n(emu::VRAM2.Data(), 3072, 0xFF);  // what the page held before
    fw::ShowFourLineScreen(lines[0], lines[1], lines[2], lines[3], inverted);
    // The screen must restore the write target and the write type, and leave the font at 14.
    EXPECT_EQ(fw::IsWriteVRAM, 1);
    EXPECT_EQ(fw::bWriteType, 0);
    EXPECT_EQ(fw::bFontSize, 14);
    EXPECT_EQ(LitPixels(fw::FirstPage()), 0) << "the first page is left to the caller";

    // The same texts drawn by hand, then the bar inverted.
    std::vector<uint8_t> shown = PageBytes(fw::SecondPage());
    fw::ClearVram2();
    // With IsWriteVRAM at 0, the hand drawing goes to the second page, as the comparison with
    // SecondPage relies on.
    fw::IsWriteVRAM = 0;
    // The first line "\x02\x4F" is a reference to message 79 (0x4F), so the hand drawing uses that
    // message's text directly.
    fw::DrawString(0, 2, fw::MessageText(79));
    for (int i = 1; i < 4; ++i) fw::DrawString(0, 2 + 16 * i, lines[i]);
    if (inverted >= 1 && inverted <= 4) {
      fw::bWriteType = 3;
      fw::FillRect(0, 16 * inverted - 15, 188, 15, 1);
      fw::bWriteType = 0;
    }
    EXPECT_TRUE(PageBytes(fw::SecondPage()) == shown) << "inverted " << int{inverted};
    // And the LCD shows the second page.
    for (int y = 0; y < 64; ++y)
      ASSERT_EQ(0, std::memcmp(&emu::LcdArea[y * 32], &shown[y * 24], 24)) << "row " << y;
  }
}

TEST_F(MessageScreensTest, RowNumbersAreRightAlignedInThreeCells) {
  struct Case {
    uint8_t mode;
    uint8_t tool;
    uint8_t first;
    std::array<int, 4> x;
    std::array<const char*, 4> text;
  };
  // In mode 0x03 a number is right-aligned in three 6-pixel cells: one digit at x 12, two at 6,
  // three at 0. Mode 0x4F with tool 0 is shifted 6 to the right, while tools 7 and 15 match mode
  // 0x03. A uint8_t first row wraps, so 254 counts on to 0 and 1.
  const Case cases[] = {
      {0x03, 0, 9, {12, 6, 6, 6}, {"9", "10", "11", "12"}},
      {0x03, 0, 98, {6, 6, 0, 0}, {"98", "99", "100", "101"}},
      {0x03, 0, 254, {0, 0, 12, 12}, {"254", "255", "0", "1"}},
      {0x4F, 0, 9, {18, 12, 12, 12}, {"9", "10", "11", "12"}},
      {0x4F, 0, 99, {12, 6, 6, 6}, {"99", "100", "101", "102"}},
      {0x4F, 7, 9, {12, 6, 6, 6}, {"9", "10", "11", "12"}},
      {0x4F, 15, 9, {12, 6, 6, 6}, {"9", "10", "11", "12"}},
  };
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    emu::APPWORK[0] = c.tool;
    fw::bFontSize = 14;
    fw::ClearVramPage();
    fw::DrawRowNumbers(c.first);
    const std::vector<uint8_t> drawn = PageBytes(fw::FirstPage());
    fw::ClearVramPage();
    fw::bFontSize = 8;
    for (int i = 0; i < 4; ++i) fw::DrawString(c.x[i], 11 + 10 * i, c.text[i]);
    EXPECT_TRUE(PageBytes(fw::FirstPage()) == drawn) << "mode " << int{c.mode} << " from " << int{c.first};
    EXPECT_EQ(fw::bFontSize, 8);
  }
}

TEST_F(MessageScreensTest, SpreadsheetRowNumbersAreBlackOnlyOnTheCursorRow) {
  fw::MODE_Main = fw::ModeSpreadsheet;
  // The rows are numbered from 1, so the cursor on row 3 is the third line drawn (i == 2), the
  // only one expected black; the other lines are expected grey ('o').
  fw::bCurGyou = 3;
  fw::DrawRowNumbers(1);
  for (int i = 0; i < 4; ++i) {
    std::string row;
    for (int y = 11 + 10 * i; y < 19 + 10 * i; ++y) row += RowArt(fw::FirstPage(), y, 12, 18);
    const char level = i == 2 ? '#' : 'o';
    EXPECT_NE(row.find(level), std::string::npos) << "row " << i;
    EXPECT_EQ(row.find(level == '#' ? 'o' : '#'), std::string::npos) << "row " << i;
  }
  EXPECT_EQ(fw::GradationType, 3);
}

class EmptyInputHintTest : public MessageScreensTest {
 protected:
  void SetUp() override {
    MessageScreensTest::SetUp();
    fw::StateDisp = fw::DispCalculation;
    fw::StateInput = fw::InputTyping;
    fw::bDispLocateY = 1;
    fw::bFontSize = 10;
    // This bar on the first page must reappear on the second page, which shows that the hint
    // copies the first page before drawing its texts.
    fw::FillRect(0, 1, 30, 5, 1);  // what the input screen shows already
  }
  // The second page as the hint should leave it: the first page with the texts.
  static std::vector<uint8_t> Expected(std::string_view first, std::string_view second) {
    // The expected page copies all 3072 bytes of the first page and right-aligns each text at 11
    // pixels a character. For example, the 12 characters of "Statistiques" start at 192 - 132 =
    // 60. Lines go at y 36 and 50. The write target and font 10 are restored before
    // ShowEmptyInputHint runs.
    fw::IsWriteVRAM = 0;
    fw::bFontSize = 14;
    fw::ClearVram2();
    std::copy_n(emu::VRAM.Data(), 3072, emu::VRAM2.Data());
    const int w1 = 11 * static_cast<int>(first.size());
    fw::DrawString(192 - w1, 36, first);
    if (!second.empty()) fw::DrawString(192 - 11 * static_cast<int>(second.size()), 50, second);
    std::vector<uint8_t> bytes = PageBytes(fw::SecondPage());
    fw::ClearVram2();
    fw::IsWriteVRAM = 1;
    fw::bFontSize = 10;
    return bytes;
  }
};

TEST_F(EmptyInputHintTest, EachModeShowsItsTwoTexts) {
  struct Case {
    uint8_t mode, sub;
    std::string_view first, second;
  };
  const Case cases[] = {
      {0x03, 1, fw::MessageText(79), fw::MessageText(80)},
      {0x03, 2, fw::MessageText(79), fw::StatTypeCaptionTable[1]},
      {0x03, 8, fw::MessageText(79), fw::StatTypeCaptionTable[7]},
      {0x03, 9, fw::MessageText(79), ""},  // no caption for a type past the table
      {0x03, 0, fw::MessageText(79), ""},
      {0x06, 0, fw::MessageText(616), fw::MessageText(617)},
      {0x07, 0, fw::MessageText(620), fw::MessageText(621)},
      {0x45, 3, fw::MessageText(394), fw::MessageText(395)},
  };
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    fw::MODE_sub = c.sub;
    fw::bFontSize = 10;
    const std::vector<uint8_t> expected = Expected(c.first, c.second);
    fw::ShowEmptyInputHint();
    EXPECT_TRUE(PageBytes(fw::SecondPage()) == expected) << "mode " << int{c.mode} << " sub " << int{c.sub};
    EXPECT_EQ(fw::IsWriteVRAM, 1);
    EXPECT_EQ(fw::bFontSize, 14);
    // Row 40 of the LCD matching row 40 of the expected page confirms that the second page is the
    // one shown.
    EXPECT_EQ(0, std::memcmp(&emu::LcdArea[40 * 32], &expected[40 * 24], 24)) << "the second page is shown";
    fw::ClearVram2();
  }
}

TEST_F(EmptyInputHintTest, OnlyAnEmptyInputLineAtTheTopGetsAHint) {
  fw::MODE_Main = fw::ModeEquation;
  // Taken before the loop while the second page is still blank; every case must leave it exactly
  // so.
  const std::vector<uint8_t> untouched = PageBytes(fw::SecondPage());
  struct Case {
    const char* what;
    void (*set)();
  };
  const Case cases[] = {
      {"a mode without a hint", [] { fw::MODE_Main = fw::ModeCalculation; }},
      {"text on the line", [] { emu::INPUTBUFTOP[0] = 0x31; }},
      {"another screen", [] { fw::StateDisp = fw::DispValueView; }},
      {"a result shown", [] { fw::StateInput = fw::InputResultShown; }},
      {"the line lower down", [] { fw::bDispLocateY = 2; }},
  };
  for (const Case& c : cases) {
    // SetUp runs again for each case to undo the previous case's change, so each setter breaks
    // exactly one condition of the hint.
    SetUp();
    fw::MODE_Main = fw::ModeEquation;
    c.set();
    fw::ShowEmptyInputHint();
    EXPECT_TRUE(PageBytes(fw::SecondPage()) == untouched) << c.what;
    EXPECT_EQ(LitPixels(fw::SecondPage()), 0) << c.what;
    // The font stays at 10, so the hint returned before switching to the large font it uses when
    // it draws.
    EXPECT_EQ(fw::bFontSize, 10) << c.what;
  }
}

}  // namespace
