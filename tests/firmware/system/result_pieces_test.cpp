// The pieces results are built from, the exponent mark's replacement and the label lines
// of the equation application.
#include "firmware/system/calc/result_pieces.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/modes.h"
#include "firmware/system/text/token_texts.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/page_drawing_fixture.h"
#include "tests/support/screen_pages.h"

namespace {

using Appender = std::function<char*(std::span<char>)>;

class ResultPiecesTest : public dorvelle::test::PageDrawingTest {
 protected:
  void SetUp() override {
    PageDrawingTest::SetUp();
    fw::IsAddToInputCode = 0;
    fw::bFontSize = 10;
  }
};

std::string Text(const std::vector<char>& buffer) {
  return std::string(buffer.data());
}

TEST_F(ResultPiecesTest, PiecesInTokenAndCharacterForm) {
  // A number the unpacker refuses (a special value) adds no digits between the marks.
  const fw::BcdNumber no_digits = fw::BcdInvalidValue;
  struct Case {
    const char* name;
    uint8_t add_to_input;
    Appender append;
    std::string appended;
  };
  const Case cases[] = {
      {"fraction mark, tokens", 0, [](auto s) { return fw::AppendFractionMark(s, true); }, "\x1B\x1A"},
      {"fraction mark, glyph", 0, [](auto s) { return fw::AppendFractionMark(s, false); }, "\x93"},
      {"fraction mark, for input", 1, [](auto s) { return fw::AppendFractionMark(s, false); }, "\xC8"},
      {"denominator, tokens", 0, [&](auto s) { return fw::AppendDenominator(s, no_digits, true); },
       "\x1B\x1A\x1B\x1E"},
      {"denominator, characters", 0, [&](auto s) { return fw::AppendDenominator(s, no_digits, false); },
       "\x93"},
      {"root, tokens", 0, [&](auto s) { return fw::AppendSquareRoot(s, no_digits, true); }, "\x74\x1A\x1B"},
      {"root, characters", 0, [&](auto s) { return fw::AppendSquareRoot(s, no_digits, false); }, "\x98()"},
      {"number that cannot be unpacked", 0, [&](auto s) { return fw::AppendNumberText(s, no_digits); }, ""},
      {"plus, token", 0, [](auto s) { return fw::AppendPlusSign(s, true); }, "\xA6"},
      {"plus, character", 1, [](auto s) { return fw::AppendPlusSign(s, false); }, "+"},
      {"minus, token", 0, [](auto s) { return fw::AppendNegativeSign(s, true); }, "\xC0"},
      {"minus, character", 0, [](auto s) { return fw::AppendNegativeSign(s, false); }, "\x60"},
      {"minus, character for input", 1, [](auto s) { return fw::AppendNegativeSign(s, false); }, "\xC0"},
      {"open, token", 0, [](auto s) { return fw::AppendOpenBracket(s, true); }, "\x60"},
      {"open, character", 1, [](auto s) { return fw::AppendOpenBracket(s, false); }, "("},
      {"close, token", 0, [](auto s) { return fw::AppendCloseBracket(s, true); }, "\xD0"},
      {"close, character", 1, [](auto s) { return fw::AppendCloseBracket(s, false); }, ")"},
  };
  for (const Case& c : cases) {
    fw::IsAddToInputCode = c.add_to_input;
    std::vector<char> buffer(40, 0);
    std::strcpy(buffer.data(), "12");
    EXPECT_EQ(c.append(buffer), buffer.data()) << c.name;
    EXPECT_EQ(Text(buffer), "12" + c.appended) << c.name;
    // One byte short of the piece and its terminator: nothing of the piece is appended.
    if (!c.appended.empty()) {
      std::vector<char> short_by_one(2 + c.appended.size(), 0);
      std::strcpy(short_by_one.data(), "12");
      c.append(short_by_one);
      EXPECT_EQ(Text(short_by_one), "12") << c.name;
    }
    EXPECT_EQ(c.append(std::span<char>()), nullptr) << c.name;
  }
}

TEST_F(ResultPiecesTest, NumbersInPiecesAsTenDigitsWithoutTrailingZeros) {
  using dorvelle::test::Num;
  fw::IsSetupDOT = 1;
  struct Case {
    const char* name;
    uint8_t grouping;
    Appender append;
    std::string appended;
  };
  const Case cases[] = {
      {"a decimal", 0, [](auto s) { return fw::AppendNumberText(s, Num("1.5")); }, "1.5"},
      {"ten digits at most", 0, [](auto s) { return fw::AppendNumberText(s, Num("3.14159265358979")); },
       "3.141592653"},
      {"negative", 0, [](auto s) { return fw::AppendNumberText(s, Num("-20")); },
       "\x60"
       "20"},
      {"grouped", 1, [](auto s) { return fw::AppendNumberText(s, Num("1234567")); },
       "1\x01"
       "234\x01"
       "567"},
      {"denominator, tokens", 0, [](auto s) { return fw::AppendDenominator(s, Num("3"), true); },
       "\x1B\x1A"
       "3\x1B\x1E"},
      {"root, characters", 0, [](auto s) { return fw::AppendSquareRoot(s, Num("2"), false); }, "\x98(2)"},
  };
  for (const Case& c : cases) {
    fw::IsSetupSeparationDisp = c.grouping;
    fw::bSetDispType = c.grouping ? 0x02 : 0;
    std::vector<char> buffer(40, 0);
    std::strcpy(buffer.data(), "7");
    c.append(buffer);
    EXPECT_EQ(Text(buffer), "7" + c.appended) << c.name;
  }
}

TEST_F(ResultPiecesTest, AStringWithoutTerminatorTakesNothing) {
  std::array<char, 3> unterminated = {'1', '2', '3'};
  fw::AppendPlusSign(unterminated, false);
  EXPECT_EQ(std::string(unterminated.data(), 3), "123");
}

TEST_F(ResultPiecesTest, ExponentMarksBecomeThePowerForm) {
  const std::string power =
      "\xA8"
      "10\xC9\x1A";
  struct Case {
    const char* name;
    std::string tokens;
    std::size_t capacity;
    std::string result;
    uint8_t replaced;
  };
  const Case cases[] = {
      {"one mark",
       "1.5\x2D"
       "3",
       200, "1.5" + power + "3", 1},
      {"a mark at the end", "2\x2D", 200, "2" + power, 1},
      {"two marks",
       "1\x2D"
       "2\xA6"
       "3\x2D\xC0"
       "4",
       200,
       "1" + power +
           "2\xA6"
           "3" +
           power +
           "\xC0"
           "4",
       1},
      {"none", "123", 200, "123", 0},
      {"the second byte of a two-byte token",
       "\xFB\x2D"
       "5",
       200,
       "\xFB\x2D"
       "5",
       0},
      {"exactly room for the result",
       "7\x2D"
       "8",
       3 + power.size(), "7" + power + "8", 1},
      {"no room for the result",
       "7\x2D"
       "8",
       2 + power.size(),
       "7\x2D"
       "8",
       0},
      {"room for the first only",
       "1\x2D"
       "2\x2D"
       "3",
       5 + power.size(),
       "1" + power +
           "2\x2D"
           "3",
       1},
  };
  for (const Case& c : cases) {
    std::vector<char> buffer(c.capacity, 0);
    std::copy(c.tokens.begin(), c.tokens.end(), buffer.begin());
    EXPECT_EQ(fw::ReplaceExponentMark(buffer, power), c.replaced) << c.name;
    EXPECT_EQ(Text(buffer), c.result) << c.name;
  }
}

TEST_F(ResultPiecesTest, ATailLongerThanTheKeptBufferIsLeftInPlace) {
  std::vector<char> buffer(600, 0);
  const std::string tokens = "1\x2D" + std::string(250, '5');
  std::copy(tokens.begin(), tokens.end(), buffer.begin());
  EXPECT_EQ(fw::ReplaceExponentMark(buffer, "\xA8"), 0);
  EXPECT_EQ(Text(buffer), tokens);
}

std::vector<uint8_t> PageAfter(const std::function<void()>& draw) {
  fw::ClearVram(fw::ClearBothPagesAndLcd);
  draw();
  auto page = dorvelle::test::PageBytes(fw::DrawingPage());
  fw::ClearVram(fw::ClearBothPagesAndLcd);
  return page;
}

// With no result entries stored (the history is not kept yet), the label lines by mode,
// sub-mode and the entry shown.
TEST_F(ResultPiecesTest, EquationLabelLinesByModeSubModeAndEntry) {
  struct Line {
    int y;
    std::string text;
  };
  struct Case {
    uint8_t mode, sub, disp_no;
    std::vector<Line> lines;
  };
  const std::string quadratic = std::string(fw::PolynomialFormTable[0]) + "=0";
  const std::string quartic_short = fw::PolynomialFormTable[15];
  const Case cases[] = {
      {0x45, 1, 1, {{1, "x="}}},
      {0x45, 2, 2, {{1, "y="}}},
      {0x45, 3, 3, {{1, "z="}}},
      {0x45, 3, 4, {{1, "t="}}},
      {0x45, 3, 5, {}},  // past the labels
      {0x45, 1, 0, {}},
      {0x45, 4, 1, {{1, quadratic}}},  // the entry count is below the entry shown
      {0x45, 6, 1, {{1, quartic_short}, {15, "x\xB1="}}},
      {0x45, 6, 4, {{1, quartic_short}, {15, "x\xB4="}}},
      {0x45, 6, 5, {{1, quartic_short}}},
      {0x45, 7, 2, {{1, quartic_short}, {15, "x\xB2="}}},
      {0x4A, 1, 1, {{1, "X="}}},
      {0x4A, 6, 3, {{1, "X="}}},
  };
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    fw::MODE_sub = c.sub;
    fw::DispNo = c.disp_no;
    const auto drawn = PageAfter([] { fw::DrawEquationResultLine(); });
    const auto expected = PageAfter([&] {
      for (const Line& line : c.lines) fw::DrawString(0, line.y, line.text);
    });
    EXPECT_EQ(drawn, expected) << std::hex << int{c.mode} << " " << int{c.sub} << " " << int{c.disp_no};
  }
  // The label of the found values' page (sub-mode 5) is the result display's.
  fw::MODE_Main = fw::ModeEquation;
  fw::MODE_sub = 5;
  fw::DispNo = 1;
  EXPECT_EQ(PageAfter([] { fw::DrawEquationResultLine(); }), PageAfter([] { fw::DrawEquationResultText(); }));
}

TEST_F(ResultPiecesTest, ShortNumbersRefuseWhatIsNotAPlainNumber) {
  fw::BcdNumber no_value;
  no_value.fill(0xFF);
  fw::BcdNumber kind15{0xFF};
  struct Case {
    const char* name;
    fw::BcdNumber number;
    uint8_t mode, verify;
    std::size_t capacity;
    std::string text;
  };
  const Case cases[] = {
      {"no value", no_value, 0xC1, 0, 20, "untouched"},
      {"no value in the table", no_value, 0x88, 0, 20, "untouched"},
      {"error value", fw::BcdInvalidValue, 0xC1, 0, 20, "ERROR"},
      {"kind 15", kind15, 0xC1, 0, 20, "ERROR"},
      {"kind 15 in the table", kind15, 0x88, 0, 20, "untouched"},
      {"kind 15 in the table, verifying", kind15, 0x88, 1, 20, "ERROR"},
      {"error value in the table", fw::BcdInvalidValue, 0x88, 0, 20, "ERROR"},
      {"no room for the text", fw::BcdInvalidValue, 0xC1, 0, 5, ""},
  };
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    fw::IsVerify = c.verify;
    std::vector<char> output(c.capacity, 0);
    std::strcpy(output.data(), "unto");
    if (c.capacity > 9) std::strcpy(output.data(), "untouched");
    fw::FormatNumberShort(c.number, output, 6, 0);
    EXPECT_EQ(Text(output), c.text) << c.name;
  }
}

}  // namespace
