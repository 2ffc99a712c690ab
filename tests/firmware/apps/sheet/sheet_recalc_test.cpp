// Recalculating the sheet: random sheets of chained formulas against the values their
// references give (tests/oracle/sheet_recalc.py), and the ways a recalculation ends early.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "firmware/apps/sheet/sheet_recalc.h"
#include "firmware/apps/sheet_work.h"
#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"
#include "tests/firmware/apps/sheet/sheet_test_support.h"
#include "tests/firmware/eval/cells/sheet_host.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;
using Tokens = std::vector<uint8_t>;

// Operator tokens placed between operands in the formula bodies below; PutFormula adds the leading
// and trailing bytes itself, so bodies hold only operands and operators.
constexpr uint8_t kPlus = 0xA6;
constexpr uint8_t kDivide = 0xA9;

// Concatenates the pieces in order, so Join({CellTokens(2, 1), {kPlus, 0x31}}) gives the
// reference's bytes followed by the two bytes after it.
Tokens Join(std::initializer_list<Tokens> parts) {
  Tokens all;
  for (const Tokens& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Scans all 225 cell-table entries, two bytes each, and tests the second byte of each for the
// CellEvaluating flag; the tests call it after every recalculation, whether it ended normally or
// by error, to check that no entry is still marked.
bool NoMarkLeft() {
  for (unsigned k = 0; k < 225; ++k)
    if ((emu::EmuRam[fw::SheetCellTable + 2 * k + 1 - emu::RamStart] & fw::CellEvaluating) != 0) return false;
  return true;
}

class SheetRecalcTest : public BcdTest {
 protected:
  // Puts the machine in the spreadsheet mode and display, with automatic calculation on and
  // SheetEvalMode 0, then empties the store, so every test starts from a blank sheet that
  // RecalculateSheet(0) is allowed to process.
  void SetUp() override {
    BcdTest::SetUp();
    fw::MODE_Main = fw::ModeSpreadsheet;
    fw::StateDisp = fw::DispSheet;
    fw::gRclStrSW = 0;
    fw::IsSetupSS_AutoCalc = 1;
    fw::SheetEvalMode = 0;
    EmptySheet();
  }
  // The reversed chains X1 = X2 + 1, ..., X44 = X45 + 1 in columns A and B, A45 = 1 and
  // B45 = A1.
  static void ReversedChains() {
    // Each cell refers to the row below it, so in cell order every reference points at a cell not
    // yet evaluated: A1 ends at 46 - 1 = 45, and B45 takes A1's 45, so B1 ends at 90 - 1 = 89.
    for (int column = 1; column <= 2; ++column)
      for (int row = 1; row < 45; ++row) PutFormula(row, column, Join({CellTokens(row + 1, column), {kPlus, 0x31}}));
    PutFormula(45, 1, {0x31});
    PutFormula(45, 2, CellTokens(1, 1));
  }
};

// Replays the oracle table: S starts a new sheet, V stores a value, F stores a formula given as
// hex byte pairs, and any other kind checks a cell's value.
TEST_F(SheetRecalcTest, RandomSheetsAgainstTheirReferences) {
  SheetHost host;
  unsigned checked = 0;
  bool recalculated = false;
  // Recalculates at most once per sheet, on its first check, so later checks of the same sheet
  // read the same result; an S row clears the flag.
  const auto recalculate = [&] {
    if (recalculated) return;
    EXPECT_EQ(fw::RecalculateSheet(0), 0);
    EXPECT_TRUE(NoMarkLeft());
    recalculated = true;
  };
  for (const OracleRow& row : ReadOracleTable("sheet_recalc.txt")) {
    const std::string& kind = row.fields[0];
    // S rows carry no cell, so row and column stay 0 for them, and fields 1 and 2 are parsed only
    // for the other kinds.
    const int r = kind == "S" ? 0 : std::stoi(row.fields[1]);
    const int c = kind == "S" ? 0 : std::stoi(row.fields[2]);
    if (kind == "S") {
      EmptySheet();
      recalculated = false;
    } else if (kind == "V") {
      PutValue(r, c, Num(row.fields[3]));
    } else if (kind == "F") {
      Tokens body;
      // Two hex digits per byte: a field "0A31" yields {0x0A, 0x31}.
      for (std::size_t i = 0; i < row.fields[3].size(); i += 2)
        body.push_back(static_cast<uint8_t>(std::stoi(row.fields[3].substr(i, 2), nullptr, 16)));
      PutFormula(r, c, body);
    } else {
      recalculate();
      EXPECT_TRUE(SameNumber(CellValue(r, c), Num(row.fields[3]))) << row.line;
      ++checked;
    }
  }
  // More than 500 checked cells keeps an empty or truncated table from passing unnoticed.
  EXPECT_GT(checked, 500U);
}

// Column 3 counts forward from 5 in steps of 2 (C20 = 5 + 2 * 19 = 43), so its references point
// backwards, while the chains in A and B point forwards.
TEST_F(SheetRecalcTest, ChainsInCellOrderAndReversed) {
  SheetHost host;
  for (int row = 2; row <= 20; ++row) PutFormula(row, 3, Join({CellTokens(row - 1, 3), {kPlus, 0x32}}));
  PutValue(1, 3, Num("5"));
  ReversedChains();
  EXPECT_EQ(fw::RecalculateSheet(1), 0);
  // The count must exceed 109, which matches the 90 formula cells of columns A and B plus the 19
  // of column C.
  EXPECT_GT(host.Polls(), 90U + 19U) << "the stack guard postponed cells to a later pass";
  for (int row = 1; row <= 45; ++row) {
    EXPECT_TRUE(SameNumber(CellValue(row, 1), Num(std::to_string(46 - row)))) << "A" << row;
    EXPECT_TRUE(SameNumber(CellValue(row, 2), Num(std::to_string(90 - row)))) << "B" << row;
    if (row <= 20) {
      EXPECT_TRUE(SameNumber(CellValue(row, 3), Num(std::to_string(5 + 2 * (row - 1))))) << "C" << row;
    }
  }
  EXPECT_TRUE(NoMarkLeft());
}

// With automatic calculation off, argument 0 leaves A1 at the zero PutFormula stored and
// SheetEvalMode at 0; argument 1 forces the pass, which gives 7 and leaves the mode at 2.
TEST_F(SheetRecalcTest, WhenItRunsAtAll) {
  SheetHost host;
  PutFormula(1, 1, {0x37});
  fw::IsSetupSS_AutoCalc = 0;
  EXPECT_EQ(fw::RecalculateSheet(0), 0);
  EXPECT_TRUE(SameNumber(CellValue(1, 1), Num("0"))) << "automatic calculation off";
  EXPECT_EQ(fw::SheetEvalMode, 0);
  EXPECT_EQ(fw::RecalculateSheet(1), 0);
  EXPECT_TRUE(SameNumber(CellValue(1, 1), Num("7"))) << "forced";
  EXPECT_EQ(fw::SheetEvalMode, 2);

  // A sheet holding only a value: the forced call returns 0 without touching SheetEvalMode, and
  // the host sees a single poll.
  EmptySheet();
  PutValue(1, 1, Num("3"));
  fw::SheetEvalMode = 1;
  EXPECT_EQ(fw::RecalculateSheet(1), 0);
  EXPECT_EQ(fw::SheetEvalMode, 1) << "no formula: nothing to do";
  EXPECT_EQ(host.Polls(), 1U);
}

// One scenario: build fills the emptied sheet, status is RecalculateSheet's expected return, and
// kinds pairs each cell with the kind CellKind should read afterwards, 0 for a plain number.
struct ErrorCase {
  const char* what;
  void (*build)();
  uint8_t status;
  std::vector<std::pair<std::pair<int, int>, uint8_t>> kinds;  // cell, kind of its value
};

// Both self-referencing cases give 6 to every cell of the loop; a division by zero gives 3 to its
// cell and to A2, which uses it, while A3 keeps kind 0.
TEST_F(SheetRecalcTest, ErrorsEndIt) {
  const ErrorCase cases[] = {
      {"A1 = B1, B1 = A1",
       [] {
         PutFormula(1, 1, CellTokens(1, 2));
         PutFormula(1, 2, CellTokens(1, 1));
       },
       6,
       {{{1, 1}, 6}, {{1, 2}, 6}}},
      {"A1 = A1", [] { PutFormula(1, 1, CellTokens(1, 1)); }, 6, {{{1, 1}, 6}}},
      {"1/0 referenced",
       [] {
         PutFormula(1, 1, {0x31, kDivide, 0x30});
         PutFormula(2, 1, Join({CellTokens(1, 1), {kPlus, 0x31}}));
         PutFormula(3, 1, {0x32});
       },
       3,
       {{{1, 1}, 3}, {{2, 1}, 3}, {{3, 1}, 0}}},
      {"the first error wins",
       [] {
         // The call returns A1's 3 even though A2 refers to itself and ends with kind 6, so the
         // status reports the error met first in cell order.
         PutFormula(1, 1, {0x31, kDivide, 0x30});
         PutFormula(2, 1, CellTokens(2, 1));
       },
       3,
       {{{1, 1}, 3}, {{2, 1}, 6}}},
  };
  // Each case gets a fresh host and an emptied sheet, so no value or mark carries over between
  // cases.
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    SheetHost host;
    EmptySheet();
    c.build();
    EXPECT_EQ(fw::RecalculateSheet(1), c.status);
    for (const auto& [cell, kind] : c.kinds) EXPECT_EQ(CellKind(cell.first, cell.second), kind) << cell.first;
    EXPECT_TRUE(NoMarkLeft());
  }
}

// With the host built from poll, rows below poll end with their values (rows 1 to 3 for poll 4,
// none for poll 1), the later rows keep the zero PutFormula stored, and the call returns 1.
TEST_F(SheetRecalcTest, AcStopsItAndEarlierCellsKeepTheirValues) {
  for (unsigned poll : {1U, 4U}) {
    SCOPED_TRACE(poll);
    SheetHost host(poll);
    EmptySheet();
    for (int row = 1; row <= 6; ++row) PutFormula(row, 1, {static_cast<uint8_t>(0x30 + row)});
    EXPECT_EQ(fw::RecalculateSheet(1), 1);
    for (int row = 1; row <= 6; ++row)
      EXPECT_TRUE(SameNumber(CellValue(row, 1), Num(row < static_cast<int>(poll) ? std::to_string(row) : "0")))
          << row;
  }
}

// With the emulated stack nearly at its floor no reference nests: each pass resolves what
// the cells evaluated before it allow.
TEST_F(SheetRecalcTest, WithoutRoomToNest) {
  SheetHost host;
  // The stack pointer is saved here and put back at the end, so later tests see it unchanged.
  const uint16_t sp = emu::Regs.SP;
  emu::Regs.SP = static_cast<uint16_t>(emu::StackFloor + 1200);

  PutFormula(1, 1, Join({CellTokens(1, 2), {kPlus, 0x31}}));
  PutFormula(1, 2, Join({CellTokens(1, 1), {kPlus, 0x31}}));
  // Two cells referring to each other never let a pass progress: the call returns 14 and both
  // cells read kind 14.
  EXPECT_EQ(fw::RecalculateSheet(1), 14) << "a pass without progress";
  EXPECT_EQ(CellKind(1, 1), 14);
  EXPECT_EQ(CellKind(1, 2), 14);

  EmptySheet();
  for (int row = 1; row < 45; ++row) PutFormula(row, 1, Join({CellTokens(row + 1, 1), {kPlus, 0x31}}));
  PutFormula(45, 1, {0x31});
  // The chain resolves from A45 upwards; the call stops with 14 after A26 to A45 hold 20 down to
  // 1, and A1 to A25 read kind 14.
  EXPECT_EQ(fw::RecalculateSheet(1), 14) << "twenty passes";
  for (int row = 26; row <= 45; ++row)
    EXPECT_TRUE(SameNumber(CellValue(row, 1), Num(std::to_string(46 - row)))) << "A" << row;
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(CellKind(row, 1), 14) << "A" << row;
  EXPECT_TRUE(NoMarkLeft());
  emu::Regs.SP = sp;
}

}  // namespace
