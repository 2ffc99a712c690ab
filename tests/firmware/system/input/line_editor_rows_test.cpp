// The linear line in rows, and lines from the memory file that break the editor's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/system/input/typing_fixture.h"

namespace {

using dorvelle::test::InputLineBytes;
using dorvelle::test::SetInputLine;
using dorvelle::test::TokenBytes;
using dorvelle::test::TypingTest;

// In the large font a row holds (192 - 0) / 11 = 17 characters.
struct RowCase {
  // One row move: the line length, the cursor before, the arrow key, and the cursor expected after
  // it.
  const char* name;
  std::size_t length;
  int cursor;
  uint16_t key;
  int cursor_after;
};

class LinearRowTest : public TypingTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(LinearRowTest, UpAndDownKeepTheColumn) {
  const RowCase& c = GetParam();
  UseLinearInput();
  // Font 14 gives rows of 17, so cursor 20 is column 3 of the second row and Up lands on 3. Down
  // from 5 on 40 digits lands on 22.
  fw::bFontSize = 14;
  SetInputLine(TokenBytes(c.length, 0x31));
  fw::bCursolPos = static_cast<uint8_t>(c.cursor);
  Type({c.key});
  EXPECT_EQ(fw::bCursolPos, c.cursor_after);
}

// When the target row is shorter, or there is no row in that direction, the cursor goes to the
// line's end or start. On 20 digits, Down from 10 reaches 20 and Up from 5 reaches 0.
const RowCase kRows[] = {
    {"UpToTheSameColumn", 20, 20, fw::KeyCodeUp, 3},
    {"DownToTheSameColumn", 40, 5, fw::KeyCodeDown, 22},
    {"DownToAShorterRowsEnd", 20, 10, fw::KeyCodeDown, 20},
    {"UpFromTheFirstRowGoesToTheStart", 20, 5, fw::KeyCodeUp, 0},
    {"DownFromTheLastRowGoesToTheEnd", 20, 18, fw::KeyCodeDown, 20},
};

INSTANTIATE_TEST_SUITE_P(Rows, LinearRowTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TypingTest, UpAndDownInAPendingEntryGoToTheEnds) {
  UseLinearInput();
  // With the pending bit set, Up and Down jump to the line's start and end instead of moving by
  // rows.
  fw::StateDisp = fw::DispCalculation | fw::DispInputPendingBit;
  SetInputLine(TokenBytes(40, 0x31));
  fw::bCursolPos = 20;
  Type({fw::KeyCodeUp});
  EXPECT_EQ(fw::bCursolPos, 0);
  Type({fw::KeyCodeDown});
  EXPECT_EQ(fw::bCursolPos, 40);
}

// A line from the memory file may fill INPUTBUFTOP without a terminator and carry a
// cursor past its end: the last byte ends the line and the cursor stays on it.
TEST_F(TypingTest, AnUnterminatedLineEndsAtItsLastByte) {
  // The whole input area is filled, so the line has no terminator and the cursor at 250 lies past
  // it.
  std::fill_n(emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Size(), 0x31);
  fw::bCursolPos = 250;
  Type({0x32});
  EXPECT_EQ(fw::LastCode, 0) << "a full line takes nothing";
  // The line reads as 199 bytes with the cursor at 199. DEL removes one byte, leaving 198 with a
  // zero after them.
  Type({fw::KeyCodeDel});
  EXPECT_EQ(InputLineBytes(), TokenBytes(198, 0x31));
  EXPECT_EQ(emu::INPUTBUFTOP[199], 0);
  EXPECT_EQ(fw::bCursolPos, 198);
}

TEST_F(TypingTest, AResultRecalledFromTheMemoryFileIsCutToTheLine) {
  // CALCBUFTOP holds no zero. Left on the empty line recalls it cut to 199 bytes, with the cursor
  // at the end.
  std::fill_n(emu::CALCBUFTOP.Data(), emu::CALCBUFTOP.Size(), 0x33);
  Type({fw::KeyCodeLeft});
  EXPECT_EQ(InputLineBytes(), TokenBytes(199, 0x33));
  EXPECT_EQ(fw::bCursolPos, 199);
}

TEST_F(TypingTest, APendingInputClearsTheRowsBelowTheLine) {
  const fw::PagePlanes page = fw::FirstPage();
  std::fill_n(page.plane1, fw::kPlaneBytes, 0xFF);
  fw::StateDisp = fw::DispCalculation | fw::DispInputPendingBit;
  fw::EnterInputScreen(0);
  // Plane 1 is zeroed from row 50 to the end of the page, while the last byte of row 49 keeps its
  // 0xFF.
  const int first_cleared = 50 * fw::kPageRowBytes;
  EXPECT_TRUE(std::all_of(page.plane1 + first_cleared, page.plane1 + fw::kPlaneBytes,
                          [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(page.plane1[first_cleared - 1], 0xFF);
  EXPECT_EQ(fw::bDispLocateY, 50);
  EXPECT_EQ(fw::bFontSize, 14);
}

// The arrows of a scrolled linear line are erased on entering, the rest of the page kept.
TEST_F(TypingTest, EnteringLinearInputErasesTheScrollArrows) {
  UseLinearInput();
  const fw::PagePlanes page = fw::FirstPage();
  std::fill_n(page.plane1, fw::kPlaneBytes, 0xFF);
  std::fill_n(page.plane2, fw::kPlaneBytes, 0xFF);
  fw::bYArrowLeft = 20;
  fw::bYArrowRight = 30;
  fw::EnterInputScreen(0);
  // Reads one pixel of plane 1, with kPageRowBytes bytes per row and the leftmost pixel in a
  // byte's top bit.
  const auto pixel = [&page](int x, int y) {
    return (page.plane1[y * fw::kPageRowBytes + x / 8] >> (7 - x % 8)) & 1;
  };
  // The left arrow's area, x 0 to 10 and y 20 to 33, is zeroed, while x 11 and y 34 stay set. The
  // right arrow's area from y 30 covers x 181 to 191. Both arrow rows are reset to 0 afterwards.
  EXPECT_EQ(pixel(0, 20), 0);
  EXPECT_EQ(pixel(10, 33), 0);
  EXPECT_EQ(pixel(11, 20), 1);
  EXPECT_EQ(pixel(0, 34), 1);
  EXPECT_EQ(pixel(191, 30), 0);
  EXPECT_EQ(pixel(181, 43), 0);
  EXPECT_EQ(pixel(180, 30), 1);
  EXPECT_EQ(fw::bYArrowLeft, 0);
  EXPECT_EQ(fw::bYArrowRight, 0);
}

struct AnswerCase {
  const char* name;
  uint16_t key;
  uint8_t kind;
  TokenBytes line;
};

TEST_F(TypingTest, KeysAfterAResultContinueFromTheAnswer) {
  const AnswerCase cases[] = {
      {"Operator", 0xA6, 0, {0x40}},
      {"OperatorInMode6", 0xA6, 6, {0xFB, 0x24}},
      {"OperatorInMode7", 0xA6, 7, {0xFB, 0x29}},
      {"Digit", 0x31, 0, {}},
      {"FractionInNaturalInput", 0xC8, 0, {}},
  };
  for (const AnswerCase& c : cases) {
    // Each case re-enters the screen with flags 0, so it starts from an empty line.
    fw::EnterInputScreen(0);
    fw::NowKeyCode = c.key;
    // An operator key starts the line with a token chosen by kind: 0x40 for kind 0, FB 24 for 6
    // and FB 29 for 7. Digit and fraction keys leave the line empty. The cursor always ends at the
    // line's end.
    fw::ContinueFromAnswer(c.kind);
    EXPECT_EQ(InputLineBytes(), c.line) << c.name;
    EXPECT_EQ(fw::bCursolPos, c.line.size()) << c.name;
  }
}

}  // namespace
