// The cursor keys of the dice and coin result screens: a scrolling window on the lists, a
// row cursor that wraps on the frequency tables.
#include <gtest/gtest.h>

#include <cstdint>

#include "firmware/apps/mathbox/mathbox_steps.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/keys/key_reading.h"
#include "tests/support/machine_fixture.h"

namespace {

// Short names for the key codes used in the case table.
constexpr uint16_t Up = fw::KeyCodeUp, Down = fw::KeyCodeDown, PageUp = fw::KeyCodePageUp,
                   PageDown = fw::KeyCodePageDown, Left = fw::KeyCodeLeft;

// first and last give the range of values; top and row are bDispTop and bCurGyou before the key;
// answer, top_after and row_after are what must follow; repeat_stopped tells whether key repeat
// had to be switched off.
struct Case {
  const char* what;
  uint8_t screen;
  int first, last;
  uint8_t top, row;
  uint16_t key;
  uint8_t answer, top_after, row_after;
  bool repeat_stopped;
};

class ResultCursorTest : public dorvelle::test::MachineTest {};

TEST_F(ResultCursorTest, KeysMoveTheWindowOrTheCursor) {
  // On the table screens the value under the cursor is top + row - 1, with rows 1 to 4. So top 3
  // and row 4 show 6, and top 0 and row 1 show 0 in the difference table. On list screens 7 and 15
  // an unused key or a blocked move answers 1.
  const Case cases[] = {
      // The lists: the window scrolls, bCurGyou only tells whether it moved.
      {"three attempts: nothing moves", 7, 1, 3, 1, 1, Down, 1, 1, 1, false},
      {"page down from the top", 7, 1, 250, 1, 1, PageDown, 0, 5, 0, false},
      {"page down near the end stops at last - 3", 7, 1, 250, 247, 1, PageDown, 0, 247, 0, false},
      {"page down short of the end", 15, 1, 250, 244, 1, PageDown, 0, 247, 0, false},
      {"up at the top does not move", 7, 1, 250, 1, 1, Up, 0, 1, 1, false},
      {"down", 15, 1, 250, 246, 1, Down, 0, 247, 0, false},
      {"down on the last window", 7, 1, 250, 247, 1, Down, 0, 247, 247, false},
      {"page up to the first", 7, 1, 250, 3, 1, PageUp, 0, 1, 0, false},
      {"page up", 7, 1, 250, 9, 1, PageUp, 0, 5, 0, false},
      {"another key", 7, 1, 250, 9, 1, Left, 1, 9, 1, false},
      // The one-die table, values 1-6.
      {"up on value 1 wraps to 6", 10, 1, 6, 1, 1, Up, 0, 3, 4, false},
      {"down on value 6 wraps to 1", 10, 1, 6, 3, 4, Down, 0, 1, 1, false},
      {"down within the rows", 10, 1, 6, 1, 3, Down, 0, 1, 4, false},
      {"down scrolls onto the last value", 10, 1, 6, 2, 4, Down, 0, 3, 4, true},
      {"up onto the first value", 10, 1, 6, 1, 2, Up, 0, 1, 1, true},
      {"up scrolls", 10, 1, 6, 3, 1, Up, 0, 2, 1, false},
      {"page up to the first row", 10, 1, 6, 1, 2, PageUp, 0, 1, 1, false},
      {"page up on the first value", 10, 1, 6, 1, 1, PageUp, 1, 1, 1, false},
      {"page down to the last page, cursor before it", 10, 1, 6, 1, 2, PageDown, 0, 3, 1, false},
      {"page down to the last page, cursor on it", 10, 1, 6, 2, 3, PageDown, 0, 3, 4, false},
      {"page down on the last value", 10, 1, 6, 3, 4, PageDown, 1, 3, 4, false},
      // The difference table starts at 0; three dice run 3-18.
      {"difference: up on 0 wraps to 5", 9, 0, 5, 0, 1, Up, 0, 2, 4, false},
      {"three dice: page down", 10, 3, 18, 3, 2, PageDown, 0, 7, 1, false},
      {"three dice: page up", 10, 3, 18, 9, 3, PageUp, 0, 5, 1, false},
      // One coin: two rows.
      {"one coin: down on the last row wraps", 16, 1, 2, 1, 2, Down, 0, 1, 1, false},
      {"one coin: up on the first row wraps", 16, 1, 2, 1, 1, Up, 0, 1, 2, false},
      {"table: another key", 16, 1, 2, 1, 1, Left, 1, 1, 1, false},
  };
  // Repeat is switched on and StateConve is set to 7 before each case, so any change the call
  // makes is visible.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fw::now_page = c.screen;
    fw::bDispTop = c.top;
    fw::bCurGyou = c.row;
    fw::IsRepeatKey = fw::KeyRepeatOn;
    fw::StateConve = 7;
    // The bounds are passed last first, then first.
    EXPECT_EQ(fw::MoveResultCursor(c.key, c.last, c.first), c.answer);
    EXPECT_EQ(fw::bDispTop, c.top_after);
    EXPECT_EQ(fw::bCurGyou, c.row_after);
    EXPECT_EQ(fw::IsRepeatKey == fw::KeyRepeatOff, c.repeat_stopped);
    // Any screen other than 7 and 15 is a frequency table. A move there must clear StateConve, and
    // nothing else may.
    const bool table_moved = c.screen != 7 && c.screen != 15 && c.answer == 0;
    EXPECT_EQ(fw::StateConve == 0, table_moved) << "a moved table cursor clears the result states";
  }
}

TEST(IntToDecimalText, DigitsWithoutLeadingZeros) {
  // Zero gives "0", not an empty text.
  EXPECT_EQ(fw::IntToDecimalText(0), "0");
  EXPECT_EQ(fw::IntToDecimalText(7), "7");
  EXPECT_EQ(fw::IntToDecimalText(250), "250");
  EXPECT_EQ(fw::IntToDecimalText(999), "999");
}

}  // namespace
