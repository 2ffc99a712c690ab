// "Sum(", "Mean(", "Max(" and "Min(" over cell rectangles in lines run through the
// calculation entry: random sheets against exact rational arithmetic
// (tests/oracle/sheet_ranges.py), then the refusals and errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "firmware/apps/sheet_work.h"
#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/eval/cells/sheet_store.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/emu_memory.h"
#include "runtime/host_mailbox.h"
#include "tests/firmware/eval/cells/sheet_host.h"
#include "tests/firmware/eval/scan/scan_line.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;
using Tokens = std::vector<uint8_t>;

// The token byte of each range function.
const std::map<std::string, uint8_t> kFunctions = {{"Sum", 0x5B}, {"Mean", 0x5A}, {"Max", 0x59}, {"Min", 0x58}};

// The column token is 0x40 + column (column 1 gives 0x41), followed by one or two row digit
// tokens. Row 12, column 2 gives {0x42, 0x31, 0x32}. Rows above 99 are not encoded.
Tokens CellName(int row, int column) {
  Tokens name = {static_cast<uint8_t>(0x40 + column)};
  if (row >= 10) name.push_back(static_cast<uint8_t>(0x30 + row / 10));
  name.push_back(static_cast<uint8_t>(0x30 + row % 10));
  return name;
}

// RangeLine(0x5B, 1, 1, 3, 2) gives {0x5B, 0x41, 0x31, 0x23, 0x42, 0x33, 0xD0}: Sum, A1, #, B3 and
// the closing bracket when close is set.
Tokens RangeLine(uint8_t function, int r1, int c1, int r2, int c2, bool close = true) {
  Tokens line = {function};
  const Tokens first = CellName(r1, c1);
  const Tokens second = CellName(r2, c2);
  line.insert(line.end(), first.begin(), first.end());
  line.push_back(0x23);
  line.insert(line.end(), second.begin(), second.end());
  if (close) line.push_back(0xD0);
  return line;
}

void EmptySheet() {
  std::memset(&emu::EmuRam[fw::SheetData - emu::RamStart], 0, fw::SheetDataBytes);
  // The zeroing runs on past the cell table through SheetMcsBytes.
  std::memset(&emu::EmuRam[fw::SheetCellTable - emu::RamStart], 0, fw::SheetCellTableBytes + fw::SheetMcsBytes);
  fw::SheetStoreState = 1;
}

// The ASSERT leaves only this helper, so a cell the store refuses fails the test without stopping
// the caller.
void PutCell(int row, int column, const BcdNumber& value) {
  ASSERT_TRUE(fw::StoreCellValue(static_cast<uint8_t>(row), static_cast<uint8_t>(column), value.data()));
}

void PutFormula(int row, int column, Tokens body) {
  // A formula is stored as 0xA5, the body, then a terminating 0.
  body.insert(body.begin(), 0xA5);
  body.push_back(0);
  ASSERT_TRUE(fw::StoreCellFormula(static_cast<uint8_t>(row), static_cast<uint8_t>(column), body.data()));
}

BcdNumber Slot0(const ScanOutcome& outcome) {
  BcdNumber slot0{};
  std::memcpy(slot0.data(), outcome.record.data(), fw::BcdBytes);
  return slot0;
}

class SheetRangeTest : public BcdTest {
 protected:
  void SetUp() override {
    BcdTest::SetUp();
    fw::MODE_Main = fw::ModeSpreadsheet;
    fw::StateDisp = fw::DispNone;
    fw::gRclStrSW = 0;
    fw::IsSetupSS_AutoCalc = 1;
    fw::SheetEvalMode = 0;
    EmptySheet();
  }
};

// Oracle rows marked "S" rebuild the sheet. Each later field is "row,column,", then a kind
// character ('f' for a fraction), one more character, then the value with '_' standing for a
// space. Every other row gives the function, the two corners, the exact result and the allowed
// error.
TEST_F(SheetRangeTest, RandomSheetsAgainstExactArithmetic) {
  SheetHost host;
  unsigned checked = 0;
  for (const OracleRow& row : ReadOracleTable("sheet_ranges.txt")) {
    SCOPED_TRACE(row.line.substr(0, 120));
    if (row.fields[0] == "S") {
      EmptySheet();
      for (std::size_t i = 2; i < row.fields.size(); ++i) {
        const std::string& cell = row.fields[i];
        const auto comma1 = cell.find(',');
        const auto comma2 = cell.find(',', comma1 + 1);
        const int r = std::stoi(cell.substr(0, comma1));
        const int c = std::stoi(cell.substr(comma1 + 1, comma2 - comma1 - 1));
        std::string text = cell.substr(comma2 + 3);
        std::replace(text.begin(), text.end(), '_', ' ');
        PutCell(r, c, cell[comma2 + 1] == 'f' ? Fraction(text) : Num(text));
      }
      continue;
    }
    const Tokens line = RangeLine(kFunctions.at(row.fields[2]), std::stoi(row.fields[3]), std::stoi(row.fields[4]),
                                  std::stoi(row.fields[5]), std::stoi(row.fields[6]));
    const ScanOutcome outcome = RunCalcEntry(line, row.line);
    ASSERT_EQ(outcome.status, 0);
    const long double bound = std::stold(row.fields[8]);
    const long double error = AbsoluteError(Slot0(outcome), row.fields[7]);
    EXPECT_LE(error, bound) << BcdText(Slot0(outcome));
    ++checked;
  }
  // Requiring more than 400 checked lines makes a missing or cut-short table fail.
  EXPECT_GT(checked, 400U);
}

struct RangeCase {
  const char* what;
  Tokens line;
  uint8_t status;
  const char* result;  // "-" when only the status counts
  // The defaults, evaluation mode 0 and auto-calculation on, apply to every case that does not set
  // them.
  uint8_t eval_mode = 0;
  uint8_t auto_calc = 1;
};

TEST_F(SheetRangeTest, ShapesErrorsAndRefusals) {
  const RangeCase cases[] = {
      {"Sum B3#A1 equals Sum A1#B3", RangeLine(0x5B, 3, 2, 1, 1), 0, "13"},
      {"Sum A1#B3", RangeLine(0x5B, 1, 1, 3, 2), 0, "13"},
      {"Mean skips the empty cell", RangeLine(0x5A, 1, 1, 3, 1), 0, "1.5"},
      {"empty cells: Sum", RangeLine(0x5B, 10, 4, 20, 5), 0, "0"},
      {"empty cells: Mean", RangeLine(0x5A, 10, 4, 20, 5), 0, "0"},
      {"empty cells: Max", RangeLine(0x59, 10, 4, 20, 5), 0, "0"},
      {"empty cells: Min", RangeLine(0x58, 10, 4, 20, 5), 0, "0"},
      {"Max", RangeLine(0x59, 1, 1, 3, 2), 0, "7"},
      {"Min over negatives", RangeLine(0x58, 1, 1, 3, 2), 0, "-1"},
      {"no closing bracket at the end", RangeLine(0x5B, 1, 1, 3, 2, false), 0, "13"},
      {"then more after the bracket", [] { Tokens t = RangeLine(0x5B, 1, 1, 3, 2); t.insert(t.end(), {0xA6, 0x31}); return t; }(), 0, "14"},
      {"absolute corners", {0x5B, 0x24, 0x41, 0x24, 0x31, 0x23, 0x42, 0x24, 0x33, 0xD0}, 0, "13"},
      {"missing #", {0x5B, 0x41, 0x31, 0x42, 0x33, 0xD0}, 2, "-"},
      {"no first corner", {0x5B, 0x31, 0x23, 0x42, 0x33, 0xD0}, 2, "-"},
      {"row 46", {0x5B, 0x41, 0x31, 0x23, 0x42, 0x34, 0x36, 0xD0}, 2, "-"},
      {"column F", {0x5B, 0x41, 0x31, 0x23, 0x46, 0x33, 0xD0}, 2, "-"},
      {"something else after the range", {0x5B, 0x41, 0x31, 0x23, 0x42, 0x33, 0xA6, 0xD0}, 2, "-"},
      {"an error cell while recalculation is on", RangeLine(0x5B, 1, 3, 2, 3), 3, "-"},
      {"an error cell during a recalculation", RangeLine(0x5B, 1, 3, 2, 3), 3, "-", 2, 0},
      {"an error cell with stored values", RangeLine(0x5B, 1, 3, 2, 3), 2, "-", 1, 1},
      {"an error cell with auto-calculation off", RangeLine(0x5B, 1, 3, 2, 3), 2, "-", 0, 0},
      {"a postponed cell", RangeLine(0x5B, 3, 3, 3, 3), 14, "-", 2},
      {"9e99 + 9e99", RangeLine(0x5B, 1, 4, 2, 4), 3, "-"},
      {"Max of 9e99 and 9e99", RangeLine(0x59, 1, 4, 2, 4), 0, "9e99"},
      {"a formula cell evaluated on the way", RangeLine(0x5B, 1, 5, 2, 5), 0, "12"},
      {"the whole sheet meets the error of C2", RangeLine(0x58, 45, 5, 1, 1), 3, "-"},
  };
  // The same sheet is rebuilt for every case. A1..B3 hold 1, 2, empty, -1, 4 and 7, giving Sum 13,
  // Max 7, Min -1 and Mean of A1#A3 3/2 = 1.5, with the empty A3 skipped.
  SheetHost host;
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    EmptySheet();
    PutCell(1, 1, Num("1"));
    PutCell(2, 1, Num("2"));
    PutCell(1, 2, Num("-1"));
    PutCell(2, 2, Num("4"));
    PutCell(3, 2, Num("7"));
    PutCell(1, 3, Num("5"));
    // C2 holds a number whose first byte is 0xF3, the error cell, and C3 holds a postponed cell.
    PutCell(2, 3, BcdNumber{0xF3});
    PutCell(3, 3, BcdNumber{0xF0 | fw::CellKindPostponed});
    PutCell(1, 4, Num("9e99"));
    PutCell(2, 4, Num("9e99"));
    // E1 holds 0 and then gets the formula 2+A2. Evaluated on the way, E1 is 2 + 2 = 4, and with
    // E2's 8 the sum is 12.
    PutCell(1, 5, Num("0"));
    PutFormula(1, 5, {0x32, 0xA6, 0x41, 0x32});  // 2+A2
    PutCell(2, 5, Num("8"));
    fw::SheetEvalMode = c.eval_mode;
    fw::IsSetupSS_AutoCalc = c.auto_calc;
    const ScanOutcome outcome = RunCalcEntry(c.line, c.what);
    EXPECT_EQ(outcome.status, c.status);
    // Only successful cases with a result are compared; for the others the status alone counts.
    if (std::string(c.result) != "-" && outcome.status == 0) {
      EXPECT_TRUE(SameNumber(Slot0(outcome), Num(c.result)));
    }
  }
}

TEST_F(SheetRangeTest, ACircularMarkIsMetBeforeTheCellIsRead) {
  SheetHost host;
  PutCell(1, 1, Num("1"));
  PutCell(2, 1, Num("2"));
  // Sets the CellEvaluating bit in A2's table entry, as the line's label names it, before the scan
  // reaches A2.
  emu::EmuRam[fw::SheetCellTable + 2 * 1 + 1 - emu::RamStart] |= fw::CellEvaluating;
  fw::SheetEvalMode = 1;
  const ScanOutcome outcome = RunCalcEntry(RangeLine(0x5B, 1, 1, 3, 1), "A2 in evaluation");
  EXPECT_EQ(outcome.status, 6);
  const uint8_t* a2 = fw::GetCellValue(2, 1);
  ASSERT_NE(a2, nullptr);
  // The scan stops with status 6 without changing A2's stored value.
  EXPECT_EQ(a2[0], 0x02);
}

TEST_F(SheetRangeTest, TheFullSheetCountsAllItsCells) {
  SheetHost host;
  // 170 values fill the store: A1 to D35.
  unsigned stored = 0;
  // The outer loop stops with column 4: 3 × 45 + 35 = 170 values, A1 to D35.
  for (int column = 1; column <= 5 && stored < 170; ++column)
    for (int row = 1; row <= 45 && stored < 170; ++row, ++stored) PutCell(row, column, Num("2"));
  const ScanOutcome mean = RunCalcEntry(RangeLine(0x5A, 1, 1, 45, 5), "Mean of the whole sheet");
  EXPECT_EQ(mean.status, 0);
  EXPECT_TRUE(SameNumber(Slot0(mean), Num("2")));
  const ScanOutcome sum = RunCalcEntry(RangeLine(0x5B, 45, 5, 1, 1), "Sum of the whole sheet");
  // 170 × 2 = 340. The reversed corners cover the same 45 × 5 rectangle.
  EXPECT_TRUE(SameNumber(Slot0(sum), Num("340")));
  // Each of the two scans polls at least once for each of the 225 cells, empty ones included.
  EXPECT_GE(host.Polls(), 2 * 225U);
}

TEST_F(SheetRangeTest, AcDuringTheScanBreaksItOff) {
  // The argument 3 makes the host answer AC at the third cell, per the line's label; the break
  // ends the scan with status 1.
  SheetHost host(3);
  PutCell(1, 1, Num("1"));
  PutCell(9, 1, Num("2"));
  const ScanOutcome outcome = RunCalcEntry(RangeLine(0x5B, 1, 1, 9, 1), "AC at the third cell");
  EXPECT_EQ(outcome.status, 1);
}

}  // namespace
