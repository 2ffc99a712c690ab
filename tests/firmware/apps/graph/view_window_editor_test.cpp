// The cursor of the view-window editor: eight rows, four on the screen.
#include <gtest/gtest.h>

#include "firmware/apps/graph/view_window_editor.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/keys/key_reading.h"
#include "tests/support/machine_fixture.h"

namespace {

class ViewWindowEditorTest : public dorvelle::test::MachineTest {};

TEST_F(ViewWindowEditorTest, TheCursorWrapsPagesAndTellsWhetherItMoved) {
  constexpr uint16_t Up = fw::KeyCodeUp, Down = fw::KeyCodeDown, PageUp = fw::KeyCodePageUp,
                     PageDown = fw::KeyCodePageDown;
  const struct {
    int top, cursor;
    uint16_t key;
    int new_top, new_cursor;
    uint8_t answer;
    uint8_t repeat;  // IsRepeatKey afterwards, from KeyRepeatOff
  } cases[] = {
      {0, 0, PageDown, 4, 4, 0, fw::KeyRepeatOn},   // page down from the title: rows 4-7, cursor on 4
      {4, 4, PageDown, 4, 7, 0, fw::KeyRepeatOn},   // no further page: the last row
      {4, 7, PageDown, 4, 7, 1, fw::KeyRepeatOff},  // nothing moves
      {4, 6, PageUp, 0, 0, 0, fw::KeyRepeatOn},
      {0, 0, Up, 4, 7, 0, fw::KeyRepeatOn},  // a wrap keeps the repeat
      {4, 7, Down, 0, 0, 0, fw::KeyRepeatOn},
      {0, 1, Up, 0, 0, 0, fw::KeyRepeatOff},    // a plain step onto the first row stops the repeat
      {4, 6, Down, 4, 7, 0, fw::KeyRepeatOff},  // and onto the last
      {0, 3, Down, 1, 4, 0, fw::KeyRepeatOn},   // the top row follows the cursor
      {3, 3, Up, 2, 2, 0, fw::KeyRepeatOn},
      {0, 2, 0xFC1E, 0, 2, 1, fw::KeyRepeatOff},  // not a cursor key
  };
  for (const auto& c : cases) {
    fw::IsRepeatKey = fw::KeyRepeatOff;
    fw::EditorCursor state{8, 4, c.top, c.cursor};
    EXPECT_EQ(fw::MoveEditorCursor(c.key, state), c.answer)
        << c.top << "/" << c.cursor << " " << std::hex << c.key;
    EXPECT_EQ(state.top, c.new_top) << c.top << "/" << c.cursor << " " << std::hex << c.key;
    EXPECT_EQ(state.cursor, c.new_cursor) << c.top << "/" << c.cursor << " " << std::hex << c.key;
    EXPECT_EQ(fw::IsRepeatKey, c.repeat) << c.top << "/" << c.cursor << " " << std::hex << c.key;
  }
  // A repeat already running keeps its own value.
  fw::IsRepeatKey = fw::KeyRepeatHeldBit | 0x01;
  fw::EditorCursor state{8, 4, 0, 2};
  fw::MoveEditorCursor(Down, state);
  EXPECT_EQ(fw::IsRepeatKey, fw::KeyRepeatHeldBit | 0x01);
}

}  // namespace
