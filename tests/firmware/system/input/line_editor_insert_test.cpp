// Keys typed into the input line through the calculation screen's key step: the tokens and
// template skeletons they leave, the cursor, refusals at the length limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/apps/sheet_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/line_editor.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/system/input/typing_fixture.h"

namespace {

using dorvelle::test::InputLineBytes;
using dorvelle::test::SetInputLine;
using dorvelle::test::TokenBytes;
using dorvelle::test::TypingTest;

// One typing case: the input style, the key codes typed in turn from an empty line, and the line
// and cursor they must leave.
struct TypingCase {
  const char* name;
  bool natural;
  std::vector<uint16_t> codes;
  TokenBytes line;
  int cursor;
};

// Spells each byte as a space and two uppercase hex digits, so {0xC8, 0x1D} reads " C8 1D" and a
// failing line shows its tokens.
std::string Hex(const TokenBytes& bytes) {
  std::string text;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (uint8_t byte : bytes) text += {' ', kDigits[byte >> 4], kDigits[byte & 0xF]};
  return text;
}

class InsertTest : public TypingTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(InsertTest, KeysLeaveTheLineAndTheCursor) {
  const TypingCase& c = GetParam();
  if (!c.natural) UseLinearInput();
  for (uint16_t code : c.codes) Type({code});
  // The lines are compared as hex strings, so a mismatch prints both lines readably.
  EXPECT_EQ(Hex(InputLineBytes()), Hex(c.line));
  EXPECT_EQ(fw::bCursolPos, c.cursor);
}

// A fraction on an empty line leaves a 9-byte skeleton with the cursor at 3, on the numerator
// placeholder. After "12" the number moves into the numerator and the cursor lands at 7, on the
// denominator placeholder. The mixed fraction follows the same pattern at 4 and 8. The cube root
// fills its index with 0x33 and puts the cursor at 6. DEL just after a template key takes back
// everything the key added. After a digit has been typed into the template, DEL is an ordinary
// delete.
const TypingCase kTypingCases[] = {
    {"FractionOnEmptyLine",
     true,
     {fw::KeyCodeFraction},
     {0xC8, 0x1D, 0x1A, 0x19, 0x1B, 0x1A, 0x19, 0x1B, 0x1E},
     3},
    {"FractionTakesTheNumberBefore",
     true,
     {0x31, 0x32, fw::KeyCodeFraction},
     {0xC8, 0x1D, 0x1A, 0x31, 0x32, 0x1B, 0x1A, 0x19, 0x1B, 0x1E},
     7},
    {"SquareOnEmptyLineGetsAPlaceholderBase", true, {fw::KeyCodeSquare}, {0x19, 0xC9, 0x1A, 0x32, 0x1B}, 0},
    {"DelRightAfterASquareTakesItBack", true, {fw::KeyCodeSquare, fw::KeyCodeDel}, {}, 0},
    {"DelRightAfterTimesTenTakesItBack", true, {0x31, fw::TokenTimesTenMark, fw::KeyCodeDel}, {0x31}, 1},
    {"DelRightAfterAMixedFractionTakesItBack",
     true,
     {0x31, 0x32, fw::KeyCodeMixedFraction, fw::KeyCodeDel},
     {0x31, 0x32},
     2},
    {"DelRightAfterACubeRootTakesItBack", true, {fw::KeyCodeCubeRoot, fw::KeyCodeDel}, {}, 0},
    {"DelAfterTypingIntoTheTemplateIsPlain",
     true,
     {fw::KeyCodeCubeRoot, 0x38, fw::KeyCodeDel},
     {0xCA, 0x1D, 0x1A, 0x33, 0x1B, 0x1A, 0x19, 0x1B, 0x1E},
     6},
    {"TimesTenNatural", true, {fw::TokenTimesTenMark}, {0xA8, 0x31, 0x30, 0xC9, 0x1A, 0x19, 0x1B}, 5},
    {"TimesTenLinear", false, {fw::TokenTimesTenMark}, {0xA8, 0x31, 0x30, 0xC9}, 4},
    {"CubeRootPrefillsItsIndex",
     true,
     {fw::KeyCodeCubeRoot},
     {0xCA, 0x1D, 0x1A, 0x33, 0x1B, 0x1A, 0x19, 0x1B, 0x1E},
     6},
    {"MixedFractionOnEmptyLine",
     true,
     {fw::KeyCodeMixedFraction},
     {0x18, 0x1F, 0x1D, 0x1A, 0x19, 0x1B, 0x1A, 0x19, 0x1B, 0x1A, 0x19, 0x1B, 0x1E},
     4},
    {"MixedFractionTakesTheWholePart",
     true,
     {0x31, 0x32, fw::KeyCodeMixedFraction},
     {0x18, 0x1F, 0x1D, 0x1A, 0x31, 0x32, 0x1B, 0x1A, 0x19, 0x1B, 0x1A, 0x19, 0x1B, 0x1E},
     8},
    {"DigitsReplaceThePlaceholders",
     true,
     {fw::KeyCodeFraction, 0x35, fw::KeyCodeRight, 0x37},
     {0xC8, 0x1D, 0x1A, 0x35, 0x1B, 0x1A, 0x37, 0x1B, 0x1E},
     7},
    {"PowerAfterANumber", true, {0x32, fw::KeyCodePower}, {0x32, 0xC9, 0x1A, 0x19, 0x1B}, 3},
    {"FunctionBeforeAPlaceholderBaseKeepsIt",
     true,
     {fw::KeyCodeSquare, fw::TokenSine},
     {0x77, 0x19, 0xC9, 0x1A, 0x32, 0x1B},
     1},
    {"RootThenDigits", true, {fw::KeyCodeSquareRoot, 0x31, 0x32}, {0x74, 0x1A, 0x31, 0x32, 0x1B}, 4},
    {"RootBeforeANumberWithoutInsert",
     true,
     {0x31, 0x32, fw::KeyCodeLeft, fw::KeyCodeLeft, fw::KeyCodeSquareRoot},
     {0x74, 0x1A, 0x19, 0x1B, 0x31, 0x32},
     2},
    {"TwoByteTokenAdvancesTwo", true, {fw::TokenMatrixAns, 0x31}, {0xFB, 0x24, 0x31}, 3},
    {"LinearFractionKeyGivesItsToken", false, {fw::KeyCodeFraction}, {0xC8}, 1},
    {"LinearDropsTheMixedFraction", false, {fw::KeyCodeMixedFraction}, {}, 0},
    {"LinearDropsTheRecurringMark", false, {fw::KeyCodeRecurringMark}, {}, 0},
    {"UndoTwiceRedoes", true, {0x31, 0x32, fw::KeyCodeDel, fw::KeyCodeUndo, fw::KeyCodeUndo}, {0x31}, 1},
    {"UndoOnceRestores", true, {0x31, 0x32, fw::KeyCodeDel, fw::KeyCodeUndo}, {0x31, 0x32}, 2},
    {"RightAtTheEndWrapsInNatural", true, {0x31, 0x32, fw::KeyCodeRight}, {0x31, 0x32}, 0},
    {"LeftAtTheStartWrapsInNatural",
     true,
     {0x31, 0x32, fw::KeyCodeLeft, fw::KeyCodeLeft, fw::KeyCodeLeft},
     {0x31, 0x32},
     2},
    {"RightAtTheEndStaysInLinear", false, {0x31, 0x32, fw::KeyCodeRight}, {0x31, 0x32}, 2},
    {"DelAtTheLineStartChangesNothing", true, {0x31, fw::KeyCodeLeft, fw::KeyCodeDel}, {0x31}, 0},
    {"DelOnAnEmptyLineChangesNothing", true, {fw::KeyCodeDel}, {}, 0},
    {"LinearDelAtTheStartChangesNothing", false, {0x31, fw::KeyCodeLeft, fw::KeyCodeDel}, {0x31}, 0},
    {"LinearDelAtTheEndTakesATwoByteToken", false, {0x31, fw::TokenMatrixAns, fw::KeyCodeDel}, {0x31}, 1},
    {"LinearDelInsideTakesTheTokenBefore",
     false,
     {0x31, 0x32, 0x33, fw::KeyCodeLeft, fw::KeyCodeDel},
     {0x31, 0x33},
     1},
};

INSTANTIATE_TEST_SUITE_P(Keys, InsertTest, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TypingTest, LinearOverwriteReplacesATwoByteTokenWhole) {
  // With linear overwrite at cursor 0 on FB 24 31, typing a digit replaces the whole two-byte
  // token. The line becomes 35 31 with the cursor at 1.
  UseLinearInput();
  Type({fw::TokenMatrixAns, 0x31, fw::KeyCodeLeft, fw::KeyCodeLeft});
  ASSERT_EQ(fw::bCursolPos, 0);
  fw::KEY_MODIFY = 0x80;
  Type({0x35});
  EXPECT_EQ(InputLineBytes(), (TokenBytes{0x35, 0x31}));
  EXPECT_EQ(fw::bCursolPos, 1);
}

TEST_F(TypingTest, InsertStateTakesTheNumberIntoTheRootForOneKey) {
  // With insert on before "12", the square root takes the number into its body and leaves the
  // cursor at 2, on the body's first digit. Insert lasts for that one key: bit 0x80 is cleared and
  // the glyph returns to 0x7C.
  Type({0x31, 0x32, fw::KeyCodeLeft, fw::KeyCodeLeft});
  fw::KEY_MODIFY = 0x80;
  fw::UpdateCursorShape();
  EXPECT_EQ(fw::cCursorCode, 0x9E);
  Type({fw::KeyCodeSquareRoot});
  EXPECT_EQ(InputLineBytes(), (TokenBytes{0x74, 0x1A, 0x31, 0x32, 0x1B}));
  EXPECT_EQ(fw::bCursolPos, 2);
  EXPECT_EQ(fw::KEY_MODIFY & 0x80, 0);
  EXPECT_EQ(fw::cCursorCode, 0x7C);
}

// The line holds at most limit - 1 bytes: a key that would pass that changes nothing.
struct LimitCase {
  const char* name;
  uint8_t mode;
  uint8_t fill_kind;  // the spreadsheet's edit flag
  std::size_t length;
  uint16_t key;
  bool taken;
};

class LimitTest : public TypingTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LimitTest, TheLimitRefusesWhatWouldPassIt) {
  // The line is length digits with the cursor at its end. A key code of 0x100 or more would add
  // two bytes, a smaller one a single byte.
  const LimitCase& c = GetParam();
  fw::MODE_Main = c.mode;
  fw::StateDispSub = 1;
  fw::SheetFillKind = c.fill_kind;
  SetInputLine(TokenBytes(c.length, 0x31));
  fw::bCursolPos = static_cast<uint8_t>(c.length);
  Type({c.key});
  const std::size_t grown = c.length + (c.key >= 0x100 ? 2 : 1);
  EXPECT_EQ(InputLineBytes().size(), c.taken ? grown : c.length);
  // A refused key leaves the cursor where it was and LastCode at 0.
  if (!c.taken) {
    EXPECT_EQ(fw::bCursolPos, c.length);
    EXPECT_EQ(fw::LastCode, 0);
  }
}

// By default the line holds at most 199 bytes: 198 + 1 fits, but 199 + 1 and 198 + 2 do not. In
// mode 0x0D with StateDispSub 1, fill kind 1 allows 48 bytes (47 + 1 is taken, 48 + 1 refused).
// Fill kind 0 allows 49.
const LimitCase kLimitCases[] = {
    {"Full199RefusesADigit", 0xC1, 0, 199, 0x32, false},
    {"Full199RefusesATwoByteToken", 0xC1, 0, 199, fw::TokenMatrixAns, false},
    {"At198ADigitFits", 0xC1, 0, 198, 0x32, true},
    {"At198TwoBytesDoNot", 0xC1, 0, 198, fw::TokenMatrixAns, false},
    {"SheetFillAt48Refuses", 0x0D, 1, 48, 0x32, false},
    {"SheetFillAt47Takes", 0x0D, 1, 47, 0x32, true},
    {"SheetAt49Refuses", 0x0D, 0, 49, 0x32, false},
    {"SheetAt48Takes", 0x0D, 0, 48, 0x32, true},
};

INSTANTIATE_TEST_SUITE_P(Limits, LimitTest, ::testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TypingTest, AFullLineRefusesATemplateToo) {
  // A template skeleton is refused the same way as a single token, with nothing inserted and
  // LastCode at 0.
  SetInputLine(TokenBytes(199, 0x31));
  fw::bCursolPos = 199;
  Type({fw::KeyCodeSquareRoot});
  EXPECT_EQ(InputLineBytes(), TokenBytes(199, 0x31));
  EXPECT_EQ(fw::LastCode, 0);
}

}  // namespace
