// The editors' cursors and the store of a typed value, as tables of moves and RAM effects.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>

#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/list_editor.h"
#include "firmware/system/screens/value_editors.h"
#include "runtime/ram_areas.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;

// Short names keep each move row on one line; Other is the plain EXE code, which the equation and
// ratio cursor refuses.
constexpr uint16_t Up = fw::KeyCodeUp, Down = fw::KeyCodeDown, Right = fw::KeyCodeRight,
                   Left = fw::KeyCodeLeft, Advance = fw::KeyCodeShiftedExe, PageUp = fw::KeyCodePageUp,
                   PageDown = fw::KeyCodePageDown, Other = fw::KeyCodeExe;

// The defaulted operator== compares row, column and page together, so one EXPECT_EQ checks a whole
// position.
struct Cursor {
  int row, column, page;
  bool operator==(const Cursor&) const = default;
};

// Read and Put map bCurGyou, bCurRetu and bDispTop to row, column and page. Put narrows to
// uint8_t, so the tables keep every value small.
Cursor Read() {
  return {fw::bCurGyou, fw::bCurRetu, fw::bDispTop};
}
void Put(const Cursor& c) {
  fw::bCurGyou = static_cast<uint8_t>(c.row);
  fw::bCurRetu = static_cast<uint8_t>(c.column);
  fw::bDispTop = static_cast<uint8_t>(c.page);
}

// Lets gtest print a Cursor in failure messages, for example "(2, 1, page 1)".
std::ostream& operator<<(std::ostream& out, const Cursor& c) {
  return out << "(" << c.row << ", " << c.column << ", page " << c.page << ")";
}

// One row of a move table holds the mode and sub set before the call, the starting cursor, the
// key, the expected answer, and the cursor expected when the answer is 0. When the answer is
// nonzero `to` is not read, so those rows leave it as {}.
struct Move {
  uint8_t mode, sub;
  Cursor from;
  uint16_t key;
  uint8_t answer;
  Cursor to;
};

// The move function is a plain one-argument pointer, so functions that also take a slot are
// wrapped before they are passed in. Each row is set up from scratch, so no row depends on the
// cursor the previous row left behind.
void CheckMoves(const Move* moves, std::size_t count, uint8_t (*move)(uint16_t)) {
  for (std::size_t i = 0; i < count; ++i) {
    const Move& m = moves[i];
    fw::MODE_Main = m.mode;
    fw::MODE_sub = m.sub;
    Put(m.from);
    // The 5 is a marker: it must still read 5 after a refused key and 0 after an accepted one.
    fw::StateConve = 5;
    // The case index, start cursor and key in hex identify the failing row.
    EXPECT_EQ(move(m.key), m.answer) << "case " << i << " from " << m.from << " key " << std::hex << m.key;
    // A nonzero answer must leave the cursor exactly where Put placed it.
    EXPECT_EQ(Read(), m.answer == 0 ? m.to : m.from) << "case " << i;
    EXPECT_EQ(fw::StateConve, m.answer == 0 ? 0 : 5) << "case " << i;
  }
}

TEST_F(MachineTest, EquationSystemAndRatioCursor) {
  // With two unknowns, Right at (1,3) wraps to (2,1), but Left at (1,1) and Advance at (2,3) are
  // refused, so wrapping joins rows without passing either end. With three unknowns four columns
  // are seen through three: Right at (1,3) on page 1 turns to page 2 at the same shown column.
  // From (1,3,2) it goes to (2,1,1). PageDown always jumps to the last cell.
  const Move moves[] = {
      // two unknowns: 2 rows of 3
      {0x45, 1, {1, 3, 1}, Right, 0, {2, 1, 1}},
      {0x45, 1, {2, 3, 1}, Advance, 1, {}},
      {0x45, 1, {2, 1, 1}, Left, 0, {1, 3, 1}},
      {0x45, 1, {1, 1, 1}, Left, 1, {}},
      {0x45, 1, {1, 2, 1}, PageDown, 0, {2, 3, 1}},
      {0x45, 1, {2, 3, 1}, PageDown, 1, {}},
      {0x45, 1, {2, 2, 1}, Down, 1, {}},
      {0x45, 1, {2, 2, 1}, Up, 0, {1, 2, 1}},
      {0x45, 1, {1, 1, 1}, PageUp, 1, {}},
      {0x45, 1, {1, 1, 1}, Other, 1, {}},
      // three unknowns: 4 columns, page 2 shows column 4 at shown column 3
      {0x45, 2, {1, 3, 1}, Right, 0, {1, 3, 2}},
      {0x45, 2, {1, 3, 2}, Right, 0, {2, 1, 1}},
      {0x45, 2, {2, 1, 1}, Left, 0, {1, 3, 2}},
      {0x45, 2, {1, 1, 2}, Left, 0, {1, 1, 1}},
      {0x45, 2, {1, 1, 1}, PageDown, 0, {3, 3, 2}},
      // four unknowns: 5 columns, three pages
      {0x45, 3, {4, 3, 2}, Right, 0, {4, 3, 3}},
      {0x45, 3, {4, 3, 3}, Advance, 1, {}},
      {0x45, 3, {3, 1, 1}, Left, 0, {2, 3, 3}},
      {0x45, 3, {2, 2, 3}, PageUp, 0, {1, 1, 1}},
      {0x45, 3, {1, 1, 1}, PageDown, 0, {4, 3, 3}},
      // ratio: one row of three
      {0x4A, 0, {1, 3, 1}, Right, 1, {}},
      {0x4A, 0, {1, 2, 1}, Down, 1, {}},
      {0x4A, 0, {1, 1, 1}, PageDown, 0, {1, 3, 1}},
  };
  CheckMoves(moves, std::size(moves), fw::MoveEquationSystemCursor);
}

TEST_F(MachineTest, PolynomialCursor) {
  // Degree 3 has one cell on row 2, so Down works only from column 1. Degree 4 has two cells
  // there, so Down from column 2 reaches (2,2) but Down from column 3 is refused.
  const Move moves[] = {
      {0x45, 4, {1, 3, 1}, Right, 1, {}},  // degree 2: one row
      {0x45, 4, {1, 1, 1}, Down, 1, {}},
      {0x45, 4, {1, 1, 1}, PageDown, 0, {1, 3, 1}},
      {0x45, 5, {1, 3, 1}, Advance, 0, {2, 1, 1}},  // degree 3: d alone on row 2
      {0x45, 5, {2, 1, 1}, Right, 1, {}},
      {0x45, 5, {1, 2, 1}, Down, 1, {}},
      {0x45, 5, {1, 1, 1}, Down, 0, {2, 1, 1}},
      {0x45, 5, {2, 1, 1}, Left, 0, {1, 3, 1}},
      {0x45, 5, {1, 1, 1}, PageDown, 0, {2, 1, 1}},
      {0x4B, 6, {2, 1, 1}, Right, 0, {2, 2, 1}},  // degree 4: d and e
      {0x4B, 6, {2, 2, 1}, Right, 1, {}},
      {0x4B, 6, {1, 2, 1}, Down, 0, {2, 2, 1}},
      {0x4B, 6, {1, 3, 1}, Down, 1, {}},
      {0x4B, 6, {2, 2, 1}, PageDown, 1, {}},
      {0x4B, 6, {2, 2, 1}, PageUp, 0, {1, 1, 1}},
      {0x4B, 6, {1, 1, 1}, Left, 1, {}},
      {0x45, 2, {1, 1, 1}, Right, 1, {}},  // no polynomial type
  };
  CheckMoves(moves, std::size(moves), fw::MovePolynomialCursor);
}

// These wrappers fix the slot number so the matrix and vector cursors fit CheckMoves' one-argument
// pointer.
uint8_t MatrixSlot2(uint16_t key) {
  return fw::MoveMatrixCursor(2, key);
}
uint8_t VectorSlot1(uint16_t key) {
  return fw::MoveVectorCursor(1, key);
}

TEST_F(MachineTest, MatrixAndVectorCursors) {
  // A 2-by-3 slot gives the same wraps and refusals as the two-unknown equation table, except that
  // PageUp returns to (1,1).
  fw::MatKanriAll[2].bGyou = 2;
  fw::MatKanriAll[2].bRetu = 3;
  const Move matrix[] = {
      {0x06, 2, {1, 3, 1}, Right, 0, {2, 1, 1}},
      {0x06, 2, {2, 3, 1}, Advance, 1, {}},
      {0x06, 2, {2, 1, 1}, Left, 0, {1, 3, 1}},
      {0x06, 2, {1, 1, 1}, Left, 1, {}},
      {0x06, 2, {1, 2, 1}, PageDown, 0, {2, 3, 1}},
      {0x06, 2, {2, 3, 1}, PageDown, 1, {}},
      {0x06, 2, {2, 2, 1}, Down, 1, {}},
      {0x06, 2, {2, 2, 1}, PageUp, 0, {1, 1, 1}},
  };
  CheckMoves(matrix, std::size(matrix), MatrixSlot2);
  // The vector slot is one row of three, and Up and Down step along it: Down from (1,1) goes to
  // (1,2).
  fw::MatKanriAll[1].bGyou = 1;
  fw::MatKanriAll[1].bRetu = 3;
  const Move vector[] = {
      {0x07, 1, {1, 1, 1}, Down, 0, {1, 2, 1}},     {0x07, 1, {1, 3, 1}, Advance, 1, {}},
      {0x07, 1, {1, 2, 1}, Up, 0, {1, 1, 1}},       {0x07, 1, {1, 1, 1}, PageUp, 1, {}},
      {0x07, 1, {1, 1, 1}, PageDown, 0, {1, 3, 1}}, {0x07, 1, {1, 3, 1}, PageDown, 1, {}},
  };
  CheckMoves(vector, std::size(vector), VectorSlot1);
  // Slot number 7 is refused even for a plain Down.
  EXPECT_EQ(fw::MoveMatrixCursor(7, Down), 1);
  fw::MatKanriAll[3].bGyou = 200;  // a size from RAM: held to four rows
  fw::MatKanriAll[3].bRetu = 200;
  // At (4,4) of the 200-by-200 size, Down and Advance are both refused, as in a 4-by-4 slot. The
  // stored size cannot carry the cursor out of the area.
  Put({4, 4, 1});
  EXPECT_EQ(fw::MoveMatrixCursor(3, Down), 1);
  EXPECT_EQ(fw::MoveMatrixCursor(3, Advance), 1);
}

// Adapts MoveListCursor to the pointer type CheckMoves takes.
uint8_t ListCursor(uint16_t key) {
  return fw::MoveListCursor(key);
}

TEST_F(MachineTest, ListCursorWrapsScrollsAndStopsAtTheEntryRow) {
  // Two-variable statistics with frequency: three columns; 53 rows fill the list, so the
  // last reachable row is 53 (h 52); with 10 rows the entry row is 11 (h 10).
  struct Case {
    // Written to xListLine before each row, because the entry row, the wrap and the last page all
    // follow from it.
    uint8_t rows;
    Move move;
  };
  // The screen shows four rows. With 10 rows the entry row 11 sits at shown row 4 with page 8,
  // since 8 + 4 - 1 = 11. With 53 rows, page 50 and row 4 give 53. PageDown moves the page by 4 (1
  // to 5) but stops at page 50 (49 to 50). At page 50 it moves the cursor to shown row 4 instead.
  // PageUp mirrors this, and is refused at row 1 of page 1.
  const Case cases[] = {
      {10, {0x03, 2, {1, 1, 1}, Up, 0, {4, 1, 8}}},    // wrap to the entry row 11
      {10, {0x03, 2, {4, 1, 8}, Down, 0, {1, 1, 1}}},  // and back
      {10, {0x03, 2, {4, 1, 8}, Advance, 1, {}}},      // the advance key does not wrap
      {10, {0x03, 2, {4, 1, 7}, Down, 0, {4, 1, 8}}},  // scroll
      {10, {0x03, 2, {1, 1, 3}, Up, 0, {1, 1, 2}}},
      {2, {0x03, 2, {1, 1, 1}, Up, 0, {3, 1, 1}}},      // a short list: the entry row on screen
      {53, {0x03, 2, {4, 1, 50}, Down, 0, {1, 1, 1}}},  // row 53 is the last: wrap
      {53, {0x03, 2, {4, 1, 50}, Advance, 1, {}}},
      {53, {0x03, 2, {1, 1, 1}, PageDown, 0, {1, 1, 5}}},
      {53, {0x03, 2, {1, 1, 49}, PageDown, 0, {1, 1, 50}}},
      {53, {0x03, 2, {3, 1, 50}, PageDown, 0, {4, 1, 50}}},
      {53, {0x03, 2, {1, 1, 9}, PageUp, 0, {1, 1, 5}}},
      {53, {0x03, 2, {3, 1, 1}, PageUp, 0, {1, 1, 1}}},
      {53, {0x03, 2, {1, 1, 1}, PageUp, 1, {}}},
      {53, {0x03, 2, {1, 3, 1}, Right, 1, {}}},
      {53, {0x03, 2, {1, 2, 1}, Right, 0, {1, 3, 1}}},
      {53, {0x03, 2, {1, 1, 1}, Left, 1, {}}},
  };
  // Set once for every case; the three-column limit that the Right and Left rows test depends on
  // it.
  fw::IsFrequency = 1;
  for (const Case& c : cases) {
    fw::xListLine = c.rows;
    CheckMoves(&c.move, 1, ListCursor);
  }
  // The distribution list's second column only while its values are typed.
  fw::xListLine = 3;
  fw::StateInput = fw::InputCleared;
  const Move distribution[] = {{0x0C, 1, {1, 1, 1}, Right, 1, {}}};
  CheckMoves(distribution, 1, ListCursor);
  fw::StateInput = fw::InputListResults;
  const Move typing[] = {{0x0C, 1, {1, 1, 1}, Right, 0, {1, 2, 1}}};
  CheckMoves(typing, 1, ListCursor);
}

// Reads the emulated RAM byte at a machine address, offset by RamStart. There is no range check,
// so callers pass addresses inside the RAM area.
uint8_t LeadAt(uint16_t address) {
  return emu::EmuRam[address - emu::RamStart];
}

TEST_F(MachineTest, ATypedValueGoesWhereTheEditorKeepsIt) {
  // StoreCellAndAdvance takes a whole value record: the BCD 7 fills the first BcdBytes and the
  // rest stays zero until the last check.
  std::array<uint8_t, fw::ValueRecordBytes> seven{};
  const fw::BcdNumber number = fw::BcdLiteral("7");
  std::memcpy(seven.data(), number.data(), fw::BcdBytes);
  // state and sub go to StateDisp and StateDispSub; sub_after is compared except for the matrix
  // screen.
  struct Case {
    const char* what;
    uint8_t state, sub, mode, mode_sub;
    Cursor cursor;
    uint16_t address;  // where the 7 must be; 0 nowhere
    uint8_t sub_after;
    Cursor cursor_after;
  };
  // Cells are 14 bytes apart. Range row 3 is two cells past row 1 (+28), and the sub steps to the
  // next row. Coefficient 4 of row 2, with four cells per row, is at +56 for the row plus +42 for
  // the column. 0xBB48 is 0xBA68 + 224, one 224-byte slot further on. The matrix cell (2,2) of a
  // four-wide slot is cell 4 + 1 of slot 1. The ratio middle cell is at 0xBA84 - 14 = 0xBA68 + 14.
  const Case cases[] = {
      {"range row 1", fw::DispForm, 1, 0x88, 0, {1, 1, 1}, 0xBF54, 2, {1, 1, 1}},
      {"range row 3", fw::DispForm, 3, 0x88, 0, {1, 1, 1}, 0xBF54 + 28, 4, {1, 1, 1}},
      {"range row 4 stores nothing and stays", fw::DispForm, 4, 0x88, 0, {1, 1, 1}, 0, 4, {1, 1, 1}},
      {"three unknowns, page 2 column 3 is coefficient 4",
       fw::DispCoefficientEditor,
       0,
       0x45,
       2,
       {2, 3, 2},
       0xBA68 + 56 + 42,
       1,
       {3, 1, 1}},
      {"four unknowns, the constants",
       fw::DispCoefficientEditor,
       0,
       0x45,
       3,
       {3, 3, 3},
       0xBB48 + 28,
       1,
       {4, 1, 1}},
      {"ratio", fw::DispRatioEditor, 0, 0x4A, 0, {1, 2, 1}, 0xBA84 - 14, 1, {1, 3, 1}},
      {"degree 4, e", fw::DispPolynomialEditor, 0, 0x4B, 6, {2, 2, 1}, 0xBB48, 1, {2, 2, 1}},
      {"degree 3 row 2 column 2 has no number",
       fw::DispCoefficientEditor,
       0,
       0x45,
       5,
       {2, 2, 1},
       0,
       1,
       {2, 2, 1}},
      {"matrix", fw::DispMatrix, 0, 0x06, 1, {2, 2, 1}, 0xBA68 + 224 + (4 + 1) * 14, 0, {2, 3, 1}},
      {"distribution input of kind 3",
       fw::DispValueView,
       1,
       0x0C,
       1,
       {1, 1, 1},
       0xC176 + 3 * 14,
       1,
       {1, 1, 1}},
      {"distribution kind 10 is not stored", fw::DispValueView, 3, 0x0C, 1, {1, 1, 1}, 0, 3, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a reset machine so that a 7 stored by an earlier case cannot be
    // counted.
    dorvelle::test::ResetMachine();
    fw::StateDisp = c.state;
    fw::StateDispSub = c.sub;
    fw::MODE_Main = c.mode;
    fw::MODE_sub = c.mode_sub;
    // Set after the reset, so the matrix case's slot 1 is 3 by 3 and its cursor can step from
    // (2,2) to (2,3).
    fw::MatKanriAll[1].bGyou = 3;
    fw::MatKanriAll[1].bRetu = 3;
    Put(c.cursor);
    fw::StoreCellAndAdvance(seven);
    // Scans even addresses for a lead byte 7 with 0x01 thirteen bytes on, the pattern the stored 7
    // leaves. Exactly one match proves one store; no match fits the cases that store nothing.
    int sevens = 0;
    for (uint16_t a = 0xBA68; a < 0xC620; a += 2)
      if (LeadAt(a) == 7 && LeadAt(a + 13) == 0x01) ++sevens;
    EXPECT_EQ(sevens, c.address == 0 ? 0 : 1);
    if (c.address != 0) {
      EXPECT_EQ(LeadAt(c.address), 7);
    }
    if (c.state != fw::DispMatrix) {
      EXPECT_EQ(fw::StateDispSub, c.sub_after);
    }
    EXPECT_EQ(Read(), c.cursor_after);
  }

  // The list: past the last row a row is added; the sums are dropped.
  dorvelle::test::ResetMachine();
  fw::StateDisp = fw::DispList;
  fw::MODE_Main = fw::ModeStatistics;
  fw::MODE_sub = 1;
  fw::IsFrequency = 1;
  fw::xListLine = 1;
  fw::IsStatBIOSok = 1;
  fw::STAT_FLAG_Y = 1;
  Put({2, 2, 1});  // the entry row, the frequency column
  fw::StoreCellAndAdvance(seven);
  EXPECT_EQ(fw::xListLine, 2);
  EXPECT_EQ(LeadAt(0xBA68 + 3 * 14), 7);
  // The sum of the three flags is zero only if each one was cleared.
  EXPECT_EQ(fw::IsStatBIOSok + fw::STAT_FLAG_X + fw::STAT_FLAG_Y, 0);
  EXPECT_EQ(Read(), (Cursor{3, 2, 1}));

  // A result being edited takes both numbers.
  fw::StateDisp = fw::DispAssignmentEntry;
  // Making the second number's first byte nonzero shows that the whole record, not just the first
  // number, reached KEKKADATA.
  seven[fw::BcdBytes] = 0x02;
  fw::StoreCellAndAdvance(seven);
  EXPECT_EQ(std::memcmp(emu::KEKKADATA.Data(), seven.data(), seven.size()), 0);
}

}  // namespace
