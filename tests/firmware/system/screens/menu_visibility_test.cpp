// The item conditions of the menus against the states that show or hide them.
#include "firmware/system/screens/menu_visibility.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/screen_states.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;

// The globals a case may set. The defaults stand for the calculation line: mode 0xC1, no sub-mode,
// the calculation display, a cleared input and every flag 0. A case names only the fields it
// changes, through designated initializers.
struct State {
  uint8_t mode = 0xC1, sub = 0, disp = fw::DispCalculation, disp_sub = 0, input = fw::InputCleared;
  uint8_t verify = 0, recall = 0, table = 0, two_d = 0, frequency = 0;
};

// Writes all ten fields every time, so each case starts from its own State and not from what the
// previous case left. A field added to State must also be written here, or that field would carry
// over between cases.
void Apply(const State& s) {
  fw::MODE_Main = s.mode;
  fw::MODE_sub = s.sub;
  fw::StateDisp = s.disp;
  fw::StateDispSub = s.disp_sub;
  fw::StateInput = s.input;
  fw::IsVerify = s.verify;
  fw::gRclStrSW = s.recall;
  fw::TableCursor = s.table;
  fw::IsSetup2D = s.two_d;
  fw::IsFrequency = s.frequency;
}

// Each row gives one condition code under one state and whether its item is expected shown.
TEST_F(MachineTest, ItemConditionsFollowModeAndState) {
  struct Case {
    const char* what;
    State state;
    uint8_t condition;
    bool shown;
  };
  // Neighbouring rows differ in one thing. For example, condition 0x01 is shown under the default
  // mode 0xC1, hidden once mode is 0xC4, and shown again in 0xC4 when table is 1.
  const Case cases[] = {
      {"derivative in 0xC1", {}, 0x01, true},
      {"derivative in 0xC4", {.mode = 0xC4}, 0x01, false},
      {"derivative in 0xC4 from the table", {.mode = 0xC4, .table = 1}, 0x01, true},
      {"derivative while recalling", {.recall = 1}, 0x01, false},
      {"sum in the polynomial equation", {.mode = 0x45, .sub = 8}, 0x03, false},
      {"integral in the polynomial equation", {.mode = 0x45, .sub = 8}, 0x01, true},
      // StateDisp 2: a screen no application sets, anything but the calculation line.
      {"rule M: matrix list entry", {.mode = 0x06, .sub = 4, .disp = 2}, 0x08, true},
      {"rule M: matrix elsewhere", {.mode = 0x06, .sub = 1, .disp = 2}, 0x08, false},
      {"rule M: statistics verify", {.mode = 0x03, .verify = 1}, 0x08, false},
      {"simplify on a fresh line", {.disp_sub = 0x10}, 0x06, true},
      {"simplify with verify", {.verify = 1}, 0x06, false},
      {"template in natural input", {.two_d = 1}, 0x07, true},
      {"template in linear input", {}, 0x07, false},
      {"polynomial line template", {.mode = 0x45, .sub = 8, .disp_sub = 1, .two_d = 1}, 0x07, true},
      {"probability in 0xC4", {.mode = 0xC4}, 0x0C, false},
      {"relations with verify", {.verify = 1}, 0x16, true},
      {"relations in the table with verify", {.mode = 0x88, .verify = 1}, 0x16, false},
      {"complex catalogue", {.mode = 0xC4}, 0x17, true},
      {"statistics catalogue", {.mode = 0x03}, 0x18, true},
      {"statistics catalogue off the list", {.mode = 0x03, .disp = fw::DispList}, 0x18, false},
      {"sheet list in the sheet", {.mode = 0x0D, .disp = fw::DispSheet}, 0x1C, true},
      {"sheet list while a cell is typed",
       {.mode = 0x0D, .disp = fw::DispSheet, .input = fw::InputTyping},
       0x1C,
       true},
      {"sheet list in the fill form's text", {.mode = 0x0D, .disp = fw::DispForm, .disp_sub = 1}, 0x1C, true},
      {"sheet list in the fill form's range",
       {.mode = 0x0D, .disp = fw::DispForm, .disp_sub = 2},
       0x1C,
       false},
      {"sheet list once BACK left the sheet", {.mode = 0x0D}, 0x1C, false},
      {"sheet list in the calculation", {.disp = fw::DispSheet}, 0x1C, false},
      {"one-variable items in 1-variable", {.mode = 0x03, .sub = 1}, 0x10, false},
      {"two-variable items in 2-variable", {.mode = 0x03, .sub = 2}, 0x10, true},
      {"0x11 in 2-variable", {.mode = 0x03, .sub = 2}, 0x11, false},
      {"0x11 outside statistics", {}, 0x11, true},
      {"frequency column", {.frequency = 1}, 0x14, true},
      {"no frequency column", {}, 0x14, false},
      {"f(x) item in the table's g column", {.table = 2}, 0x2A, false},
      {"g(x) item in the table's g column", {.table = 2}, 0x2B, true},
      {"define while typing", {.disp = 2, .input = fw::InputTyping}, 0x29, false},
      {"define on the line", {.input = fw::InputTyping}, 0x29, true},
      {"verify on", {}, 0x1F, true},
      {"verify off", {.verify = 1}, 0x1E, true},
      {"0x2C with verify", {.verify = 1}, 0x2C, false},
      {"graph items without a plot", {.mode = 0x09}, 0x32, false},
      {"equation complex roots off", {}, 0x37, true},
  };
  // The row's text is streamed into the failure message so a failing row names itself. EXPECT_EQ
  // does not stop the loop, so every row is checked even after a failure.
  for (const Case& c : cases) {
    Apply(c.state);
    EXPECT_EQ(fw::IsItemShown(c.condition), c.shown) << c.what;
  }
}

// Five condition codes are expected hidden under seven states spread over modes, sub-modes,
// displays and flags, while condition 0 is expected shown under each of them.
TEST_F(MachineTest, ConditionsNoStateMeetsHideTheirItems) {
  const State states[] = {{},
                          {.mode = 0xC4},
                          {.mode = 0x03, .sub = 2},
                          {.mode = 0x45, .sub = 8},
                          {.mode = 0x88, .disp = fw::DispList, .table = 2},
                          {.verify = 1, .two_d = 1},
                          {.mode = 0x4B, .sub = 8}};
  for (const State& s : states) {
    Apply(s);
    // int{condition} makes the failure message print the number; a uint8_t on its own would be
    // streamed as a character.
    for (uint8_t condition : {0x15, 0x21, 0x25, 0x27, 0x38})
      EXPECT_FALSE(fw::IsItemShown(condition)) << int{condition};
    EXPECT_TRUE(fw::IsItemShown(0));
  }
}

}  // namespace
