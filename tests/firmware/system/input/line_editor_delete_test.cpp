// DEL in natural input: ordinary tokens, placeholders left behind, templates emptied,
// dissolved or entered.
#include <gtest/gtest.h>

#include <string>

#include "firmware/system/admin_mcs.h"
#include "tests/firmware/system/input/typing_fixture.h"

namespace {

using dorvelle::test::InputLineBytes;
using dorvelle::test::SetInputLine;
using dorvelle::test::TokenBytes;
using dorvelle::test::TypingTest;

// Byte 3 holds the numerator digit and byte 6 the denominator digit. Cursor 3 is the start of the
// first part, 6 the start of the second, and 9 the end of the template.
const TokenBytes kOneOverTwo{0xC8, 0x1D, 0x1A, 0x31, 0x1B, 0x1A, 0x32, 0x1B, 0x1E};

struct DeleteCase {
  const char* name;
  TokenBytes line;
  int cursor;
  TokenBytes after;
  int cursor_after;
};

class NaturalDeleteTest : public TypingTest, public ::testing::WithParamInterface<DeleteCase> {};

// One DEL is pressed at the case's cursor, and both the line and the cursor are checked
// afterwards.
TEST_P(NaturalDeleteTest, DelLeavesTheLine) {
  const DeleteCase& c = GetParam();
  SetInputLine(c.line);
  fw::bCursolPos = static_cast<uint8_t>(c.cursor);
  Type({fw::KeyCodeDel});
  EXPECT_EQ(InputLineBytes(), c.after);
  EXPECT_EQ(fw::bCursolPos, c.cursor_after);
}

// DEL at 4 removes the numerator digit and leaves a placeholder 0x19 with the cursor at 3. DEL at
// 3, the start of the first part, dissolves the template and keeps the contents of both parts side
// by side as {0x31, 0x32}. At 6 it removes nothing. At 9 it only moves into the last part, at 7. A
// template whose parts are all placeholders goes whole.
const DeleteCase kDeletes[] = {
    {"TokenBeforeTheCursor", {0x31, 0x32, 0x33}, 2, {0x31, 0x33}, 1},
    {"LastTokenOfTheLine", {0x31, 0x32}, 2, {0x31}, 1},
    {"EmptiedPartGetsAPlaceholder",
     kOneOverTwo,
     4,
     {0xC8, 0x1D, 0x1A, 0x19, 0x1B, 0x1A, 0x32, 0x1B, 0x1E},
     3},
    {"EmptiedBaseGetsAPlaceholder", {0x32, 0xC9, 0x1A, 0x33, 0x1B}, 1, {0x19, 0xC9, 0x1A, 0x33, 0x1B}, 0},
    {"EmptyTemplateGoesWhole", {0xC8, 0x1D, 0x1A, 0x19, 0x1B, 0x1A, 0x19, 0x1B, 0x1E}, 3, {}, 0},
    {"EmptyTemplateGoesWholeFromItsSecondPart",
     {0x31, 0xC8, 0x1D, 0x1A, 0x19, 0x1B, 0x1A, 0x19, 0x1B, 0x1E},
     7,
     {0x31},
     1},
    {"FirstPartStartDissolvesTheTemplate", kOneOverTwo, 3, {0x31, 0x32}, 0},
    {"RootDissolvedKeepsItsContents", {0x74, 0x1A, 0x31, 0x32, 0x1B, 0x33}, 2, {0x31, 0x32, 0x33}, 0},
    {"LaterPartStartDeletesNothing", kOneOverTwo, 6, kOneOverTwo, 6},
    {"AfterATemplateEntersItsLastPart", kOneOverTwo, 9, kOneOverTwo, 7},
};

INSTANTIATE_TEST_SUITE_P(Deletes, NaturalDeleteTest, ::testing::ValuesIn(kDeletes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
