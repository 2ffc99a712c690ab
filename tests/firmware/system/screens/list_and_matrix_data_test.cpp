// The list rows and matrix slots of APPWORK: inserting, clearing and storing cells, with
// row counts and sizes read from RAM held to the areas.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "firmware/apps/app_tools.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/list_editor.h"
#include "firmware/system/screens/value_editors.h"
#include "runtime/ram_areas.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;

// The start of the list cells. The matrix slots used below begin here too, in 224-byte steps.
constexpr uint16_t kList = 0xBA68;

// A host pointer into emulated RAM for a machine address, with no range check.
uint8_t* At(uint16_t address) {
  return emu::EmuRam.data() + (address - emu::RamStart);
}

// Cell n of the list (row-major) holds the small number `value` (0 for zero bytes).
void PutCell(int n, uint8_t value) {
  // Only byte 0 and the high exponent byte are set, so Leads sees `value`; 0 leaves every byte
  // zero.
  fw::BcdNumber number{};
  if (value != 0) {
    number[0] = value;
    number[fw::BcdExponentHigh] = 0x01;
  }
  std::memcpy(At(kList + n * fw::BcdBytes), number.data(), fw::BcdBytes);
}

// The lead byte of each cell, 0xFF for a blank one.
std::vector<uint8_t> Leads(int cells) {
  std::vector<uint8_t> leads;
  for (int n = 0; n < cells; ++n) leads.push_back(*At(kList + n * fw::BcdBytes));
  return leads;
}

void Statistics(uint8_t sub, uint8_t frequency) {
  fw::MODE_Main = fw::ModeStatistics;
  fw::MODE_sub = sub;
  fw::IsFrequency = frequency;
}

TEST_F(MachineTest, InsertingRowsMovesTheRestDownAndFillsTheNewRow) {
  struct Case {
    const char* what;
    // rows seeds xListLine; row is the one inserted before; leads is compared over exactly its own
    // length.
    uint8_t mode, sub, frequency, table_gx, rows, row;
    uint8_t answer, rows_after;
    std::vector<uint8_t> leads;  // cells 0..n after the call
  };
  // First case: two columns and 3 rows, with a row inserted at 2. The leads become 1,7 | 0,1 | 2,7
  // | 3,7, so the new row has a zero x and frequency 1. Row 0 and row 4, past the entry row 3,
  // answer 2 and change nothing. 53 rows of three need 159 cells and cannot grow, so the answer is
  // 1.
  const Case cases[] = {
      {"one-variable with frequency: the new frequency is 1",
       0x03,
       1,
       1,
       0,
       3,
       2,
       0,
       4,
       {1, 7, 0, 1, 2, 7, 3, 7}},
      {"appended after the last row", 0x03, 2, 0, 0, 2, 3, 0, 3, {1, 7, 2, 7, 0, 0}},
      {"table rows are blank", 0x88, 0, 0, 1, 2, 1, 0, 3, {0xFF, 0xFF, 1, 7, 2, 7}},
      {"row 0", 0x03, 2, 0, 0, 2, 0, 2, 2, {1, 7, 2, 7}},
      {"past the entry row", 0x03, 2, 0, 0, 2, 4, 2, 2, {1, 7, 2, 7}},
      {"53 rows of three fill the 160 cells", 0x03, 2, 1, 0, 53, 1, 1, 53, {1, 7, 7}},
      {"52 rows of three leave room", 0x03, 2, 1, 0, 52, 53, 0, 53, {1, 7, 7}},
      {"a row count past the capacity", 0x88, 0, 0, 0, 255, 1, 1, 255, {1, 7, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dorvelle::test::ResetMachine();
    fw::MODE_Main = c.mode;
    fw::MODE_sub = c.sub;
    fw::IsFrequency = c.frequency;
    fw::SETupTableGX = c.table_gx;
    fw::xListLine = c.rows;
    fw::IsStatBIOSok = 1;
    fw::STAT_FLAG_X = 1;
    fw::STAT_FLAG_Y = 1;
    // Worked: table with SETupTableGX gives 2 columns, otherwise 3. Statistics sub 1 with
    // frequency gives 1 + 0 + 1 = 2, and sub 2 without frequency gives 2.
    const int columns = c.mode == 0x88 ? (c.table_gx != 0 ? 2 : 3) : 1 + (c.sub != 1) + c.frequency;
    // At most three rows are filled, first column r + 1 and the rest 7, so moved rows show up in
    // the leads.
    for (int r = 0; r < std::min<int>(c.rows, 3); ++r) {
      PutCell(r * columns, static_cast<uint8_t>(r + 1));
      for (int k = 1; k < columns; ++k) PutCell(r * columns + k, 7);
    }
    EXPECT_EQ(fw::InsertListRow(c.row), c.answer);
    EXPECT_EQ(fw::xListLine, c.rows_after);
    EXPECT_EQ(Leads(static_cast<int>(c.leads.size())), c.leads);
    // The sum flags are cleared only when a statistics row is actually inserted; table inserts and
    // refusals keep them.
    const bool changed_statistics = c.answer == 0 && c.mode == 0x03;
    EXPECT_EQ(fw::IsStatBIOSok, changed_statistics ? 0 : 1);
    EXPECT_EQ(fw::STAT_FLAG_X + fw::STAT_FLAG_Y, changed_statistics ? 0 : 2);
  }
}

TEST_F(MachineTest, ClearingTheListAndTheTableResults) {
  // Statistics: everything, the cursor home, the sums dropped.
  Statistics(2, 0);
  fw::xListLine = 5;
  fw::bDispTop = 3;
  fw::bCurRetu = 2;
  fw::IsStatBIOSok = 1;
  fw::STAT_FLAG_Y = 1;
  // Cell 159, the last of the 160, is the one ClearListData must reach.
  PutCell(159, 9);
  fw::ClearListData();
  EXPECT_EQ(fw::xListLine, 0);
  EXPECT_EQ(fw::bDispTop, 1);
  EXPECT_EQ(fw::bCurRetu, 1);
  EXPECT_EQ(Leads(160), std::vector<uint8_t>(160, 0));
  EXPECT_EQ(fw::IsStatBIOSok + fw::STAT_FLAG_X + fw::STAT_FLAG_Y, 0);

  // The spreadsheet's cells are no list.
  fw::MODE_Main = fw::ModeSpreadsheet;
  fw::xListLine = 2;
  PutCell(0, 4);
  fw::ClearListData();
  EXPECT_EQ(fw::xListLine, 2);
  EXPECT_EQ(Leads(1), std::vector<uint8_t>{4});

  // Table results: the x column stays, the others become blank; no rows answers 2.
  fw::MODE_Main = fw::ModeFunctionTable;
  fw::SETupTableGX = 0;
  fw::xListLine = 2;
  // Two rows of three plus cell 6, outside the rows, which keeps its 7.
  for (int n = 0; n < 7; ++n) PutCell(n, static_cast<uint8_t>(n + 1));
  fw::ClearTableResults();
  EXPECT_EQ(Leads(7), (std::vector<uint8_t>{1, 0xFF, 0xFF, 4, 0xFF, 0xFF, 7}));
  // Two rows of three end six cells in; 200 rows are held to 30 rows of 3, that is 90 cells.
  EXPECT_EQ(fw::ListEndAddress(), kList + 6 * fw::BcdBytes);
  fw::xListLine = 200;  // past the 30 rows of 3 the table holds
  EXPECT_EQ(fw::ListEndAddress(), kList + 90 * fw::BcdBytes);
  fw::xListLine = 0;
  EXPECT_EQ(fw::ClearTableResults(), 2);
}

TEST_F(MachineTest, MatrixCellsAndTheEditorsWork) {
  fw::MatKanriAll[1].bGyou = 2;
  fw::MatKanriAll[1].bRetu = 3;
  fw::MatKanriAll[5].bGyou = 9;  // a size from RAM past 4 x 4
  fw::MatKanriAll[5].bRetu = 9;
  const fw::BcdNumber five = fw::BcdLiteral("5");
  struct Case {
    uint8_t slot, row, column, answer;
    int cell;  // from the start of the slots, -1 none
  };
  // Cells are counted in 16-cell slots with rows four cells wide, so (slot 1, row 2, column 3) is
  // 16 + 4 + 2. Slot 5 keeps only 4 by 4 of its 9 by 9 size. Row 0, row 3 or column 4 of a 2-by-3
  // slot, and slot 7, all answer 2 and write nothing.
  const Case cases[] = {
      {1, 2, 3, 0, 16 + 4 + 2}, {1, 1, 1, 0, 16},          {1, 3, 1, 2, -1}, {1, 1, 4, 2, -1},
      {1, 0, 1, 2, -1},         {5, 4, 4, 0, 5 * 16 + 15}, {5, 5, 1, 2, -1}, {7, 1, 1, 2, -1},
  };
  for (const Case& c : cases) {
    // Clears seven 224-byte slots before each case, so exactly one nonzero lead at most can
    // appear.
    std::memset(At(kList), 0, 7 * 224);
    EXPECT_EQ(fw::SetMatrixCell(five, c.slot, c.row, c.column), c.answer)
        << int{c.slot} << " " << int{c.row} << " " << int{c.column};
    std::vector<uint8_t> expected(7 * 16, 0);
    if (c.cell >= 0) expected[c.cell] = 5;
    EXPECT_EQ(Leads(7 * 16), expected);
  }

  // Cell 48 is the first cell of slot 3; it must still hold 9 after both calls.
  PutCell(3 * 16, 9);  // slot 3 is no work slot
  fw::InitRatioValues();
  EXPECT_EQ(fw::StateDisp, fw::DispRatioEditor);
  std::vector<uint8_t> ratio(3 * 16, 0);
  ratio[0] = ratio[1] = ratio[2] = 1;
  // The exponent byte check confirms that the three 1s are whole BCD ones and not just lead bytes.
  EXPECT_EQ(Leads(3 * 16), ratio);
  EXPECT_EQ(*At(kList + fw::BcdBytes + fw::BcdExponentHigh), 0x01);
  fw::ResetMatrixWork();
  EXPECT_EQ(fw::StateDisp, fw::DispCoefficientEditor);
  EXPECT_EQ(Leads(3 * 16), std::vector<uint8_t>(3 * 16, 0));
  EXPECT_EQ(*At(kList + 3 * 224), 9);
  // ResetMatrixWork leaves slots 0 to 2 at 4 by 4; only the sum of the four cursor bytes is
  // checked.
  for (uint8_t slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(fw::MatKanriAll[slot].bGyou, 4);
    EXPECT_EQ(fw::MatKanriAll[slot].bRetu, 4);
  }
  EXPECT_EQ(fw::bCurGyou + fw::bCurRetu + fw::bDispTop + fw::bDispTop2, 4);
}

}  // namespace
