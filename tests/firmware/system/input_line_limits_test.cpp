/*
 * Checks the input length limit and the cursor-key predicates against the firmware globals they
 * read. Each limit case writes all seven state globals before asking MaxInputLength, so no case
 * inherits state from the one before. The key cases store each code in NowKeyCode for the three
 * Is...KeyNow predicates and pass the same code to IsLineEditKey directly.
 */
#include "firmware/system/input/input_line_limits.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "firmware/apps/sheet_work.h"
#include "firmware/system/admin_mcs.h"
#include "tests/support/machine_fixture.h"

namespace {

class InputLineLimitsTest : public dorvelle::test::MachineTest {};

// The cases give 200 unless the mode is 0x0D, 0x0E or 0x4F, or 0x45 with IsVerify 1, StateDispSub
// 4 and StateDisp 21. Even in those modes, a table cursor or a recalled string gives 200, and a
// formula fill (kind 1) on sheet row 1 gives 49 instead of 50.
TEST_F(InputLineLimitsTest, MaxInputLengthByModeAndState) {
  const struct {
    const char* what;
    uint8_t mode;
    uint8_t table_cursor;
    uint8_t recall_string;
    uint8_t fill_kind;
    uint8_t disp_sub;
    uint8_t verify;
    uint8_t disp;
    uint8_t limit;
  } cases[] = {
      {"calculation", 0xC1, 0, 0, 0, 0, 0, 0, 200},
      {"statistics", 0x03, 0, 0, 0, 0, 0, 0, 200},
      {"table cursor, calculation", 0xC1, 1, 0, 0, 0, 0, 0, 200},
      {"table cursor, sheet", 0x0D, 1, 0, 1, 1, 0, 0, 200},
      {"table cursor, Reri Zaz", 0x4F, 1, 0, 0, 0, 0, 0, 200},
      {"table cursor, algorithm", 0x0E, 7, 0, 0, 0, 0, 0, 200},
      {"table cursor, verified equation", 0x45, 1, 0, 0, 4, 1, 21, 200},
      {"recalled string, sheet", 0x0D, 0, 1, 0, 0, 0, 0, 200},
      {"sheet", 0x0D, 0, 0, 0, 0, 0, 0, 50},
      {"sheet, formula fill on row 1", 0x0D, 0, 0, 1, 1, 0, 0, 49},
      {"sheet, formula fill on row 2", 0x0D, 0, 0, 1, 2, 0, 0, 50},
      {"sheet, value fill on row 1", 0x0D, 0, 0, 2, 1, 0, 0, 50},
      {"sheet, verifying", 0x0D, 0, 0, 0, 4, 1, 21, 50},
      {"algorithm", 0x0E, 0, 0, 0, 0, 0, 0, 50},
      {"Reri Zaz", 0x4F, 0, 0, 0, 0, 0, 0, 50},
      {"Reri Zaz, any state", 0x4F, 0, 0, 1, 1, 1, 21, 50},
      {"verified equation", 0x45, 0, 0, 0, 4, 1, 21, 50},
      {"verified equation, other screen", 0x45, 0, 0, 0, 4, 1, 20, 200},
      {"verified equation, other row", 0x45, 0, 0, 0, 3, 1, 21, 200},
      {"equation, no verify", 0x45, 0, 0, 0, 4, 0, 21, 200},
      {"verify in calculation", 0xC1, 0, 0, 0, 4, 1, 21, 200},
  };
  for (const auto& c : cases) {
    fw::MODE_Main = c.mode;
    fw::TableCursor = c.table_cursor;
    fw::gRclStrSW = c.recall_string;
    fw::SheetFillKind = c.fill_kind;
    fw::StateDispSub = c.disp_sub;
    fw::IsVerify = c.verify;
    fw::StateDisp = c.disp;
    EXPECT_EQ(fw::MaxInputLength(), c.limit) << c.what;
  }
}

// Only codes with the high byte FC count, so 0x001E and 0xFD1E are no cursor keys. The shifted
// codes FC22 and FC23 still move right and left, but unlike FC1E, FC1F and FC3E they are no
// line-edit keys.
TEST_F(InputLineLimitsTest, CursorKeyTests) {
  const struct {
    uint16_t key;
    bool right, left, up, line_edit;
  } cases[] = {
      {0xFC1E, true, false, false, true},   {0xFC22, true, false, false, false},
      {0xFC1F, false, true, false, true},   {0xFC23, false, true, false, false},
      {0xFC1C, false, false, true, false},  {0xFC20, false, false, true, false},
      {0xFC1D, false, false, false, false}, {0xFC21, false, false, false, false},
      {0xFC3E, false, false, false, true},  {0x001E, false, false, false, false},
      {0x0000, false, false, false, false}, {0xFD1E, false, false, false, false},
  };
  for (const auto& c : cases) {
    fw::NowKeyCode = c.key;
    EXPECT_EQ(fw::IsRightKeyNow(), c.right) << std::hex << c.key;
    EXPECT_EQ(fw::IsLeftKeyNow(), c.left) << std::hex << c.key;
    EXPECT_EQ(fw::IsUpKeyNow(), c.up) << std::hex << c.key;
    EXPECT_EQ(fw::IsLineEditKey(c.key), c.line_edit) << std::hex << c.key;
  }
}

}  // namespace
