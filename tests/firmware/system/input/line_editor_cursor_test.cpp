// The natural cursor among the parts of templates, the cursor glyph and the hints that
// edits leave for the natural layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/line_editor.h"
#include "firmware/system/input/natural_layout_state.h"
#include "tests/firmware/system/input/typing_fixture.h"

namespace {

using dorvelle::test::InputLineBytes;
using dorvelle::test::SetInputLine;
using dorvelle::test::TokenBytes;
using dorvelle::test::TypingTest;

// 1/2 as a fraction template.
const TokenBytes kOneOverTwo{0xC8, 0x1D, 0x1A, 0x31, 0x1B, 0x1A, 0x32, 0x1B, 0x1E};
// An integral of 1 from 2 to 3: expression, lower value, upper value.
const TokenBytes kIntegral{0x51, 0x1A, 0x31, 0x1C, 0x32, 0x1C, 0x33, 0x1B};

// Each walk case starts a line at a cursor and presses one key once for each expected position,
// recording where the cursor lands after every press.
struct WalkCase {
  const char* name;
  TokenBytes line;
  int start;
  uint16_t key;
  std::vector<int> positions;  // after each press
};

class CursorWalkTest : public TypingTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(CursorWalkTest, EachPressLandsOnTheNextPlace) {
  const WalkCase& c = GetParam();
  SetInputLine(c.line);
  fw::bCursolPos = static_cast<uint8_t>(c.start);
  std::vector<int> reached;
  for (std::size_t i = 0; i < c.positions.size(); ++i) {
    Type({c.key});
    reached.push_back(fw::bCursolPos);
  }
  EXPECT_EQ(reached, c.positions);
  // Moving the cursor must leave every byte of the line as it was.
  EXPECT_EQ(InputLineBytes(), c.line) << "the walk changed the line";
}

// In kOneOverTwo the numerator digit is at byte 3 and the denominator digit at 6, and the line is
// 9 bytes long. Left from 9 stops after and before each digit (7, 6, 4, 3), then at 0, then wraps
// to 9. In kIntegral the expression, lower and upper values sit at 2, 4 and 6. Right visits the
// upper value first (6, 7), then the lower (4, 5), then the expression (2, 3), then the end at 8.
// Up from the denominator lands on 3 and stays there on a second press.
const WalkCase kWalks[] = {
    {"FractionLeftFromTheEnd", kOneOverTwo, 9, fw::KeyCodeLeft, {7, 6, 4, 3, 0, 9}},
    {"FractionRightFromTheStart", kOneOverTwo, 0, fw::KeyCodeRight, {3, 4, 6, 7, 9, 0}},
    {"EmptyFractionHasOnePlacePerPart",
     {0xC8, 0x1D, 0x1A, 0x19, 0x1B, 0x1A, 0x19, 0x1B, 0x1E},
     0,
     fw::KeyCodeRight,
     {3, 6, 9}},
    {"IntegralRightGoesUpperLowerThenExpression", kIntegral, 0, fw::KeyCodeRight, {6, 7, 4, 5, 2, 3, 8}},
    {"IntegralLeftGoesExpressionLowerThenUpper", kIntegral, 8, fw::KeyCodeLeft, {3, 2, 5, 4, 7, 6, 0}},
    {"ShiftedRightPassesATemplate", kOneOverTwo, 0, fw::KeyCodeShiftedRight, {9}},
    {"ShiftedLeftGoesBeforeATemplate", kOneOverTwo, 9, fw::KeyCodeShiftedLeft, {0}},
    {"UpFromTheDenominatorThenDownAgain", kOneOverTwo, 6, fw::KeyCodeUp, {3, 3}},
    {"DownFromTheNumerator", kOneOverTwo, 3, fw::KeyCodeDown, {6, 6}},
    {"UpFromTheLowerValueOfAnIntegral", kIntegral, 4, fw::KeyCodeUp, {6}},
    {"DownFromTheUpperValueOfAnIntegral", kIntegral, 6, fw::KeyCodeDown, {4}},
};

INSTANTIATE_TEST_SUITE_P(Walks, CursorWalkTest, ::testing::ValuesIn(kWalks),
                         [](const auto& info) { return std::string(info.param.name); });

// The glyph by length, insert state and input style.
struct GlyphCase {
  const char* name;
  bool natural;
  std::size_t length;
  // KEY_MODIFY before the update, with 0x80 the insert or overwrite bit. modify_after is its
  // expected value after the update.
  uint8_t modify;
  uint8_t glyph;
  uint8_t modify_after;
};

class CursorGlyphTest : public TypingTest, public ::testing::WithParamInterface<GlyphCase> {};

TEST_P(CursorGlyphTest, GlyphFollowsTheLineAndTheInsertState) {
  const GlyphCase& c = GetParam();
  if (!c.natural) UseLinearInput();
  // The line is length copies of one digit token with the cursor at its start, so only the length,
  // the style and KEY_MODIFY vary between cases.
  SetInputLine(TokenBytes(c.length, 0x31));
  fw::bCursolPos = 0;
  fw::KEY_MODIFY = c.modify;
  fw::UpdateCursorShape();
  EXPECT_EQ(fw::cCursorCode, c.glyph);
  EXPECT_EQ(fw::KEY_MODIFY, c.modify_after);
}

// With no insert bit, natural input shows 0x7C up to a length of 188 and 0xCC from 189. Linear
// overwrite shows 0xCF, or 0xCC at 190. Natural insert keeps 0x9E and its flag even at 190. On an
// empty line the cursor is at the end, so insert is dropped to 0 and 0x7C shows.
const GlyphCase kGlyphs[] = {
    {"Bar", true, 0, 0, 0x7C, 0},
    {"BarAt188", true, 188, 0, 0x7C, 0},
    {"NearTheLimitAt189", true, 189, 0, 0xCC, 0},
    {"LinearOverwrite", false, 3, 0x80, 0xCF, 0x80},
    {"LinearOverwriteNearTheLimit", false, 190, 0x80, 0xCC, 0x80},
    {"NaturalInsert", true, 3, 0x80, 0x9E, 0x80},
    {"NaturalInsertEvenNearTheLimit", true, 190, 0x88, 0x9E, 0x88},
    {"InsertDroppedAtTheEnd", true, 0, 0x88, 0x7C, 0},
};

INSTANTIATE_TEST_SUITE_P(Glyphs, CursorGlyphTest, ::testing::ValuesIn(kGlyphs),
                         [](const auto& info) { return std::string(info.param.name); });

// Insert applies only where an operand can start.
TEST_F(TypingTest, InsertStateIsDroppedBeforeClosersAndSeparators) {
  const struct {
    TokenBytes line;
    uint8_t cursor;
    bool kept;
  } cases[] = {
      {{0x60, 0x31, 0xD0}, 2, false},  // ")"
      {kOneOverTwo, 4, false},         // a part's closer
      {kIntegral, 3, false},           // a separator of parts
      {{0x31, 0x23, 0x32}, 1, false},  // a statement separator
      {{0x31, 0x32}, 1, true},         // a digit
  };
  // The byte at the cursor decides. Before a closer such as 0xD0 or 0x1B, a part separator 0x1C or
  // 0x23, KEY_MODIFY drops to 0 and the glyph is 0x7C. Before a digit it stays 0x80 with glyph
  // 0x9E.
  for (const auto& c : cases) {
    SetInputLine(c.line);
    fw::bCursolPos = c.cursor;
    fw::KEY_MODIFY = 0x80;
    fw::UpdateCursorShape();
    EXPECT_EQ(fw::KEY_MODIFY == 0x80, c.kept) << int{c.cursor};
    EXPECT_EQ(fw::cCursorCode, c.kept ? 0x9E : 0x7C) << int{c.cursor};
  }
}

// The hints, read as the natural layout reads them.
int Signed(uint16_t word) {
  // Reads the 16-bit hint as two's complement, so 0xFFFF compares as -1.
  return static_cast<int16_t>(word);
}

TEST_F(TypingTest, ADigitAtTheEndAndItsDeletionLeaveHintsOfOneCell) {
  Type({0x31});
  // The first digit gets the line laid out, which makes natCountMax nonzero. The hints checked
  // below are only read against such a layout.
  ASSERT_NE(fw::natCountMax, 0) << "the line was laid out";
  Type({0x32});
  // A digit appended at the end adds one byte and one cell of width, and moves the cursor one
  // cell. DEL gives -1 for each of the three.
  EXPECT_EQ(Signed(fw::EditByteDelta), 1);
  EXPECT_EQ(Signed(fw::EditWidthDelta), 1);
  EXPECT_EQ(Signed(fw::CursorCellShift), 1);
  Type({fw::KeyCodeDel});
  EXPECT_EQ(Signed(fw::EditByteDelta), -1);
  EXPECT_EQ(Signed(fw::EditWidthDelta), -1);
  EXPECT_EQ(Signed(fw::CursorCellShift), -1);
}

TEST_F(TypingTest, AStepOverADigitShiftsTheCursorOneCell) {
  Type({0x31, 0x32, fw::KeyCodeLeft});
  // Stepping over a digit moves no bytes and shifts the cursor by one cell each way.
  EXPECT_EQ(Signed(fw::EditByteDelta), 0);
  EXPECT_EQ(Signed(fw::CursorCellShift), -1);
  Type({fw::KeyCodeRight});
  EXPECT_EQ(Signed(fw::CursorCellShift), 1);
}

TEST_F(TypingTest, AStepOverStructureAsksForAFullLayout) {
  Type({fw::KeyCodeFraction});
  Type({0x31});
  ASSERT_NE(fw::natCountMax, 0);
  // Fraction then 1 puts the cursor at 4, just after the numerator digit. Right crosses 0x1B and
  // 0x1A to 6 and zeroes natCountMax, asking for a full layout instead of a cell shift.
  ASSERT_EQ(fw::bCursolPos, 4);
  fw::HandleEditKey(fw::KeyCodeRight);
  EXPECT_EQ(fw::bCursolPos, 6);
  EXPECT_EQ(fw::natCountMax, 0);
}

TEST_F(TypingTest, ATemplateKeyAsksForAFullLayout) {
  Type({0x31});
  ASSERT_NE(fw::natCountMax, 0);
  std::vector<uint8_t> scratch(200);
  // Inserting token 0x74 at position 1 adds the skeleton 0x74 0x1A 0x19 0x1B after the digit,
  // using the 200-byte scratch buffer as work space. Like a structural step, it zeroes
  // natCountMax.
  fw::InsertToken(1, 0x74, scratch);
  EXPECT_EQ(InputLineBytes(), (TokenBytes{0x31, 0x74, 0x1A, 0x19, 0x1B}));
  EXPECT_EQ(fw::natCountMax, 0);
}

}  // namespace
