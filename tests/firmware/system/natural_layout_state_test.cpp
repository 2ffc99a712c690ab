// The natural display's per-layout state: how a pass starts, how boxes merge, and the
// records the measure pass leaves in NATDISPWORK.
#include <gtest/gtest.h>

#include <string>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/natural_layout.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"
#include "tests/support/natural_line_fixture.h"

namespace {

using dorvelle::test::LineOf;
using dorvelle::test::TokenBytes;

using LayoutStateTest = dorvelle::test::NaturalLineTest;

TEST_F(LayoutStateTest, APassStartsWithItsFontAndClearedCounters) {
  struct Case {
    std::string name;
    uint8_t pass;
    bool result_font;
    uint8_t state_disp, state_disp_sub, natural;
    uint8_t expected_font;
    bool cache_cleared;
  };
  // The multi-line font is 10 in every case: only the result font and the linear-output
  // states of a result screen take it.
  const Case cases[] = {
      {"measure", 0, false, fw::DispNone, 0, 1, 14, true},
      {"measure for a result", 0, true, fw::DispNone, 0, 1, 10, true},
      {"draw", 1, false, fw::DispNone, 0, 1, 14, false},
      {"measure keeping the records", 2, false, fw::DispNone, 0, 1, 14, true},
      {"locate", 3, false, fw::DispNone, 0, 1, 14, false},
      {"result screen, linear output, sub-state 3", 1, false, fw::DispEntryRowsBit, 3, 0, 10, false},
      {"result screen, linear output, sub-state 0", 0, false, fw::DispSolver, 0, 0, 10, true},
      {"result screen with natural display on", 1, false, fw::DispEntryRowsBit, 3, 1, 14, false},
      {"result screen, sub-state 2", 1, false, fw::DispEntryRowsBit, 2, 0, 14, false},
      {"StateDisp without bit 7", 1, false, fw::DispEquationBit, 3, 0, 14, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fw::SETUP_MultiLineFontSize = 10;
    fw::StateDisp = c.state_disp;
    fw::StateDispSub = c.state_disp_sub;
    fw::IsSetup2D = c.natural;
    fw::natCountMax = 9;
    fw::LayoutCursorSeen = 1;
    fw::LayoutPlainOnly = 1;
    fw::bWriteType = 3;
    fw::LayoutDepth = 4;
    fw::LayoutRecordCount = 7;
    fw::LayoutRecordIndex = 5;
    fw::ResetLayoutState(c.pass, c.result_font);
    EXPECT_EQ(fw::LayoutPass, c.pass);
    EXPECT_EQ(fw::bFontSize, c.expected_font);
    EXPECT_EQ(fw::natCountMax, c.cache_cleared ? 0 : 9);
    EXPECT_EQ(fw::LayoutCursorSeen, 0);
    EXPECT_EQ(fw::LayoutPlainOnly, 0);
    EXPECT_EQ(fw::bWriteType, 0);
    EXPECT_EQ(fw::LayoutDepth, 0);
    EXPECT_EQ(fw::LayoutRecordCount, 1);
    EXPECT_EQ(fw::LayoutRecordIndex, 0);
  }
}

TEST_F(LayoutStateTest, AnyOtherMultiLineFontLaysOutLarge) {
  for (const uint8_t font : {0, 8, 13, 14, 255}) {
    fw::SETUP_MultiLineFontSize = font;
    fw::ResetLayoutState(fw::LayoutPassMeasure, true);
    EXPECT_EQ(fw::bFontSize, 14) << int{font};
  }
}

TEST_F(LayoutStateTest, TheEditorsPassDependsOnTypingAndTheActivePart) {
  struct Case {
    uint8_t state_input, active_part, pass;
  };
  // 2 is a state no screen sets: only whether the line is being typed counts.
  const Case cases[] = {{fw::InputTyping, 0, 0},
                        {fw::InputTyping, 1, 0},
                        {fw::InputCleared, 1, 2},
                        {fw::InputCleared, 0, 0},
                        {2, 3, 2}};
  for (const Case& c : cases) {
    fw::StateInput = c.state_input;
    fw::ActivePart = c.active_part;
    fw::LayoutPass = 9;
    fw::ResetLayoutStateForInput();
    EXPECT_EQ(fw::LayoutPass, c.pass) << int{c.state_input} << ", " << int{c.active_part};
  }
}

TEST_F(LayoutStateTest, MergedBoxesShareTheBaseRow) {
  struct Case {
    fw::LayoutBox line, element, merged;
    int element_ascent;
  };
  const Case cases[] = {
      {{0, 14, 7}, {11, 14, 7}, {0, 14, 7}, 7},       // text beside text
      {{11, 14, 7}, {37, 31, 16}, {11, 31, 16}, 15},  // a fraction beside text
      {{11, 14, 7}, {19, 17, 0}, {11, 24, 7}, 17},    // an exponent: all above the base row
      {{5, 10, 5}, {6, 20, 18}, {5, 23, 18}, 2},      // deep below, little above
  };
  for (const Case& c : cases) {
    fw::LayoutBox line = c.line;
    EXPECT_EQ(fw::MergeLayoutBox(line, c.element), c.element_ascent);
    EXPECT_EQ(line.width, c.merged.width);
    EXPECT_EQ(line.height, c.merged.height);
    EXPECT_EQ(line.descent, c.merged.descent);
  }
}

// "5+" then 123/4 after them, measured in the large font: the line at 191, the fraction at
// 191 + 22 with its parts centred in its 37 columns.
TEST_F(LayoutStateTest, TheMeasurePassLeavesEightByteRecordsInNatDispWork) {
  const TokenBytes line = {'5', 0xA6, 0xC8, 0x1D, 0x1A, '1', '2', '3', 0x1B, 0x1A, '4', 0x1B, 0x1E};
  ASSERT_TRUE(fw::MeasureLayoutText(LineOf(line), false).fits);
  EXPECT_EQ(fw::natCountMax, 4);
  // Width, height, descent, x, first token, end.
  const std::vector<std::vector<uint8_t>> expected = {
      {22 + 37, 0, 31, 16, 191, 0, 0, 13},  // the line
      {37, 0, 31, 16, 213, 0, 2, 13},       // the fraction
      {33, 0, 14, 7, 0, 0, 5, 8},           // the numerator, measured at 0
      {11, 0, 14, 7, 0, 0, 10, 11},         // the denominator
  };
  const uint8_t* work = emu::NATDISPWORK.Data();
  EXPECT_EQ(emu::NATDISPWORK.Address(), 0xC860);
  for (std::size_t record = 0; record < expected.size(); ++record) {
    SCOPED_TRACE(record);
    EXPECT_EQ(std::vector<uint8_t>(work + 8 * record, work + 8 * record + 8), expected[record]);
  }
}

}  // namespace
