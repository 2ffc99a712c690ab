// The sheet cursor's moves as a table of key and window, and reference shifting against
// the model of tests/oracle/shift_references.py.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "firmware/apps/sheet/sheet_cursor.h"
#include "firmware/apps/sheet/shift_references.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/keys/key_reading.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/machine_fixture.h"

namespace {

using namespace dorvelle::test;

// The four cursor variables compared as one value. The absolute row is top + row - 1 and the
// column is left + column - 1. For example, {42, 4} is row 45 and {2, 4} is column E, the last
// column the cases reach.
struct Window {
  int top, row, left, column;  // bDispTop, bCurGyou, bDispTop2, bCurRetu
  bool operator==(const Window&) const = default;
};

// One key press and the window it must leave. The answer is 0 when the cursor moved and 1 when it
// could not.
struct MoveCase {
  const char* what;
  uint16_t key;
  Window before;
  Window after;
  uint8_t answer;
  uint8_t repeat_after;  // IsRepeatKey, set to KeyRepeatOn before
};

class SheetCursorTest : public MachineTest {};

// Up and down wrap between row 1 and row 45, and turn key repeat off only on arriving at row 1 or
// row 45 by a single step. Page up and page down shift the top by four rows and put the cursor on
// the window's first row. The top is clamped to 1 and to 42, so from {42, 2} page down moves only
// the cursor, to row 4. Left and right stop at A and E, and advance stops on row 45.
TEST_F(SheetCursorTest, MovesByKeyAndWindow) {
  const MoveCase cases[] = {
      {"up inside", 0xFC1C, {5, 3, 1, 1}, {5, 2, 1, 1}, 0, fw::KeyRepeatOn},
      {"up scrolls", 0xFC1C, {5, 1, 1, 1}, {4, 1, 1, 1}, 0, fw::KeyRepeatOn},
      {"up reaches row 1", 0xFC1C, {1, 2, 1, 1}, {1, 1, 1, 1}, 0, fw::KeyRepeatOff},
      {"up on A1 wraps to A45", 0xFC1C, {1, 1, 1, 1}, {42, 4, 1, 1}, 0, fw::KeyRepeatOn},
      {"down inside", 0xFC1D, {1, 1, 1, 2}, {1, 2, 1, 2}, 0, fw::KeyRepeatOn},
      {"down scrolls", 0xFC1D, {1, 4, 1, 2}, {2, 4, 1, 2}, 0, fw::KeyRepeatOn},
      {"down reaches row 45", 0xFC1D, {41, 4, 1, 1}, {42, 4, 1, 1}, 0, fw::KeyRepeatOff},
      {"down on A45 wraps to A1", 0xFC1D, {42, 4, 1, 1}, {1, 1, 1, 1}, 0, fw::KeyRepeatOn},
      {"advance", 0xFC2D, {1, 4, 1, 1}, {2, 4, 1, 1}, 0, fw::KeyRepeatOn},
      {"advance on row 45 stays", 0xFC2D, {42, 4, 2, 4}, {42, 4, 2, 4}, 1, fw::KeyRepeatOn},
      {"right inside", 0xFC1E, {1, 1, 1, 3}, {1, 1, 1, 4}, 0, fw::KeyRepeatOn},
      {"right scrolls", 0xFC1E, {1, 1, 1, 4}, {1, 1, 2, 4}, 0, fw::KeyRepeatOn},
      {"right on E", 0xFC1E, {1, 1, 2, 4}, {1, 1, 2, 4}, 1, fw::KeyRepeatOn},
      {"left inside", 0xFC1F, {1, 1, 2, 2}, {1, 1, 2, 1}, 0, fw::KeyRepeatOn},
      {"left scrolls", 0xFC1F, {1, 1, 2, 1}, {1, 1, 1, 1}, 0, fw::KeyRepeatOn},
      {"left on A", 0xFC1F, {1, 1, 1, 1}, {1, 1, 1, 1}, 1, fw::KeyRepeatOn},
      {"page up", 0xFC48, {9, 3, 1, 1}, {5, 1, 1, 1}, 0, fw::KeyRepeatOn},
      {"page up near the top", 0xFC48, {3, 3, 1, 1}, {1, 1, 1, 1}, 0, fw::KeyRepeatOn},
      {"page up in row 1 of the sheet's first window",
       0xFC48,
       {1, 3, 1, 1},
       {1, 1, 1, 1},
       0,
       fw::KeyRepeatOn},
      {"page up on row 1", 0xFC48, {1, 1, 1, 1}, {1, 1, 1, 1}, 1, fw::KeyRepeatOn},
      {"page down", 0xFC49, {1, 3, 1, 1}, {5, 1, 1, 1}, 0, fw::KeyRepeatOn},
      {"page down to 42", 0xFC49, {38, 2, 1, 1}, {42, 1, 1, 1}, 0, fw::KeyRepeatOn},
      {"page down at 42", 0xFC49, {42, 2, 1, 1}, {42, 4, 1, 1}, 0, fw::KeyRepeatOn},
      {"page down on row 45", 0xFC49, {42, 4, 1, 1}, {42, 4, 1, 1}, 1, fw::KeyRepeatOn},
      {"page down from 40, cursor below the gap", 0xFC49, {40, 3, 1, 1}, {42, 4, 1, 1}, 0, fw::KeyRepeatOn},
      {"page down from 40, cursor in the gap", 0xFC49, {40, 2, 1, 1}, {42, 1, 1, 1}, 0, fw::KeyRepeatOn},
      {"page down from 41", 0xFC49, {41, 1, 1, 1}, {42, 1, 1, 1}, 0, fw::KeyRepeatOn},
      {"page down from 39", 0xFC49, {39, 4, 1, 1}, {42, 4, 1, 1}, 0, fw::KeyRepeatOn},
      {"another key", 0xFC2E, {5, 2, 1, 2}, {5, 2, 1, 2}, 1, fw::KeyRepeatOn},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    fw::bDispTop = static_cast<uint8_t>(c.before.top);
    fw::bCurGyou = static_cast<uint8_t>(c.before.row);
    fw::bDispTop2 = static_cast<uint8_t>(c.before.left);
    fw::bCurRetu = static_cast<uint8_t>(c.before.column);
    fw::IsRepeatKey = fw::KeyRepeatOn;
    // Both flags are preset to 5 so the check can tell that a successful move clears them to 0,
    // while a refused one leaves them alone.
    fw::StateConve = 5;
    fw::IsResScrol = 5;
    EXPECT_EQ(fw::MoveSheetCursor(c.key), c.answer);
    const Window after{fw::bDispTop, fw::bCurGyou, fw::bDispTop2, fw::bCurRetu};
    EXPECT_EQ(after, c.after) << after.top << " " << after.row << " " << after.left << " " << after.column;
    EXPECT_EQ(fw::IsRepeatKey, c.repeat_after);
    EXPECT_EQ(fw::StateConve, c.answer == 0 ? 0 : 5);
    EXPECT_EQ(fw::IsResScrol, c.answer == 0 ? 0 : 5);
  }
}

// "-" stands for an empty text. Any other string is read as two hex digits per byte.
std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> bytes;
  if (hex == "-") return bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// Each oracle row gives the text in hex, the row shift, the column shift, and either the result in
// hex or FAIL.
TEST(ShiftReferencesTest, AgainstTheModel) {
  unsigned rows = 0;
  for (const OracleRow& row : ReadOracleTable("shift_references.txt")) {
    SCOPED_TRACE(row.line);
    // The text in a field of its own, with bytes after its end that must not be read.
    std::array<uint8_t, 80> text{};
    // The 0x41 filler past the terminator makes any read beyond the text's end change the result.
    text.fill(0x41);
    const std::vector<uint8_t> bytes = FromHex(row.fields[0]);
    std::copy(bytes.begin(), bytes.end(), text.begin());
    // Places the terminator only when the text is shorter than the field; a text of 80 bytes gets
    // none.
    if (bytes.size() < text.size()) text[bytes.size()] = 0;
    std::array<uint8_t, 52> result{};
    // 0xEE marks result bytes that were never written. On FAIL, byte 0 must still hold it. On
    // success, byte 50 must, so the write stops within the first 50 bytes.
    result.fill(0xEE);
    const uint8_t answer = fw::ShiftReferences(text.data(), result.data(), static_cast<int8_t>(std::stoi(row.fields[1])),
                                               static_cast<int8_t>(std::stoi(row.fields[2])));
    if (row.fields[3] == "FAIL") {
      EXPECT_EQ(answer, 0);
      EXPECT_EQ(result[0], 0xEE) << "nothing written";
    } else {
      ASSERT_EQ(answer, 1);
      std::vector<uint8_t> expected = FromHex(row.fields[3]);
      // The result is compared over ShiftedTextBytes, so the expected text is padded with zeros up
      // to that length.
      expected.resize(fw::ShiftedTextBytes, 0);
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), result.begin()));
      EXPECT_EQ(result[50], 0xEE) << "the field's end";
    }
    ++rows;
  }
  // All 600 rows of the oracle table must be read.
  EXPECT_EQ(rows, 600U);
}

TEST(ShiftReferencesTest, FillExamples) {
  struct Case {
    std::vector<uint8_t> text;
    int rows, columns;
    std::vector<uint8_t> result;
  };
  // Relative parts move and $-marked parts stay. A1 up one row would be row 0, and E right one
  // column would be past E. Both are written as the single byte 0x25 in place of that part rather
  // than failing. A9 down one row becomes A10, so the text grows by a byte.
  const Case cases[] = {
      {{0xA5, 0x41, 0x31, 0xA6, 0x31}, 2, 0, {0xA5, 0x41, 0x33, 0xA6, 0x31}},  // A1+1 two rows down
      {{0x24, 0x41, 0x24, 0x31}, 7, 3, {0x24, 0x41, 0x24, 0x31}},
      {{0x41, 0x24, 0x31}, 7, 3, {0x44, 0x24, 0x31}},
      {{0x41, 0x31}, -1, 0, {0x41, 0x25}},
      {{0x45, 0x31}, 0, 1, {0x25, 0x31}},
      {{0x41, 0x39}, 1, 0, {0x41, 0x31, 0x30}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> text = c.text;
    text.push_back(0);
    // The result must be zero-terminated right after the expected bytes.
    std::array<uint8_t, fw::ShiftedTextBytes> result{};
    ASSERT_EQ(fw::ShiftReferences(text.data(), result.data(), static_cast<int8_t>(c.rows), static_cast<int8_t>(c.columns)), 1);
    EXPECT_TRUE(std::equal(c.result.begin(), c.result.end(), result.begin()));
    EXPECT_EQ(result[c.result.size()], 0);
  }
}

}  // namespace
