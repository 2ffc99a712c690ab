// Spreadsheet cells on sheets the tests pack themselves: the store's lookups, and cell
// references in lines run through the calculation entry, with formulas evaluated on demand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "firmware/apps/sheet_work.h"
#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/emu_memory.h"
#include "tests/firmware/eval/scan/scan_line.h"
#include "tests/support/eval_fixture.h"
#include "tests/support/request_recorder.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

// One test cell. It may hold a value, a formula, both or neither, and flags are merged into what
// Pack derives.
struct Cell {
  std::optional<std::string> value;             // a number as Num reads it, or "kind:N"
  std::optional<std::vector<uint8_t>> formula;  // tokens after the leading "="
  uint8_t flags = 0;                            // extra flags (0x10, 0x20)
};
using Sheet = std::map<std::pair<int, int>, Cell>;  // (row, column)

// Maps an emulated address to its byte in EmuRam.
uint8_t& Ram(uint16_t address) {
  return emu::EmuRam[address - emu::RamStart];
}

// Lays the sheet out as the store keeps it: records in column-major order, the values
// packed in that order, then the formula texts ("=" first, a zero after).
void Pack(const Sheet& sheet) {
  // Clears the data area, and with it the record table and the SheetMcsBytes that follow it.
  std::memset(&Ram(fw::SheetData), 0, fw::SheetDataBytes);
  std::memset(&Ram(fw::SheetCellTable), 0, fw::SheetCellTableBytes + fw::SheetMcsBytes);
  std::vector<uint8_t> values;
  std::vector<uint8_t> texts;
  // Column-major: all 45 rows of column 1, then column 2, and so on. This is the order of values
  // and texts in the data area.
  for (int column = 1; column <= 5; ++column) {
    for (int row = 1; row <= 45; ++row) {
      const auto found = sheet.find({row, column});
      if (found == sheet.end()) continue;
      const Cell& cell = found->second;
      // Two bytes per cell, a formula length and then flags. For example, E45 is cell 45*4+44 =
      // 224, at offset 448.
      const uint16_t record = static_cast<uint16_t>(fw::SheetCellTable + 2 * (45 * (column - 1) + row - 1));
      uint8_t flags = cell.flags;
      if (cell.value) {
        BcdNumber number{};
        // "kind:N" sets only the first byte, to 0xF0 | N, with the other bytes zero; "kind:3"
        // gives 0xF3.
        if (cell.value->rfind("kind:", 0) == 0)
          number[0] = static_cast<uint8_t>(0xF0 | std::stoi(cell.value->substr(5)));
        else
          number = Num(*cell.value);
        values.insert(values.end(), number.begin(), number.end());
        flags |= fw::CellHasValue;
      }
      if (cell.formula) {
        // The length byte counts the leading 0xA5 and the closing zero. The tokens {0x34, 0xA6,
        // 0x35} give length 5.
        texts.push_back(0xA5);
        texts.insert(texts.end(), cell.formula->begin(), cell.formula->end());
        texts.push_back(0);
        Ram(record) = static_cast<uint8_t>(cell.formula->size() + 2);
        flags |= fw::CellHasFormula;
      }
      Ram(static_cast<uint16_t>(record + 1)) = flags;
    }
  }
  // A failed assertion returns from Pack only. The calling test goes on, with the failure
  // recorded.
  ASSERT_LE(values.size() + texts.size(), fw::SheetDataBytes);
  std::copy(values.begin(), values.end(), &Ram(fw::SheetData));
  std::copy(texts.begin(), texts.end(), &Ram(static_cast<uint16_t>(fw::SheetData + values.size())));
  // The three words: value bytes, formula bytes and their total, set to what was packed.
  fw::SheetValueBytes = static_cast<uint16_t>(values.size());
  fw::SheetFormulaBytes = static_cast<uint16_t>(texts.size());
  fw::SheetUsedBytes = static_cast<uint16_t>(values.size() + texts.size());
  fw::SheetStoreState = 1;
}

// Reads a cell's flag byte straight from its record.
uint8_t FlagsOf(int row, int column) {
  return Ram(static_cast<uint16_t>(fw::SheetCellTable + 2 * (45 * (column - 1) + row - 1) + 1));
}

// Gives an all-zero number when the cell has no value.
BcdNumber ValueOf(int row, int column) {
  BcdNumber number{};
  const uint8_t* value = fw::GetCellValue(static_cast<uint8_t>(row), static_cast<uint8_t>(column));
  if (value != nullptr) std::memcpy(number.data(), value, fw::BcdBytes);
  return number;
}

// Looks through all 225 records for a cell still marked as being evaluated.
bool NoCellEvaluating() {
  for (int k = 0; k < 225; ++k)
    if ((Ram(static_cast<uint16_t>(fw::SheetCellTable + 2 * k + 1)) & fw::CellEvaluating) != 0) return false;
  return true;
}

class CellTest : public EvalTest {
 protected:
  // Spreadsheet mode with auto-calculation on and SheetEvalMode 0. Variable A holds 10, so a
  // reading of A as a variable can be told from any cell value.
  void SetUp() override {
    EvalTest::SetUp();
    fw::MODE_Main = fw::ModeSpreadsheet;
    fw::StateDisp = fw::DispNone;
    fw::gRclStrSW = 0;
    fw::IsSetupSS_AutoCalc = 1;
    fw::SheetEvalMode = 0;
    const BcdNumber ten = Num("10");
    std::memcpy(fw::VariableSlotRe(fw::VariableSlot::A).Data(), ten.data(), fw::BcdBytes);
  }
};

// Every cell gets a value when its index is a multiple of 3 and a formula when it is even. The
// value is the index itself, so a lookup at the wrong place shows.
TEST_F(CellTest, EveryCellIsFoundAndNoneOutsideTheSheet) {
  Sheet sheet;
  for (int column = 1; column <= 5; ++column) {
    for (int row = 1; row <= 45; ++row) {
      const int k = 45 * (column - 1) + row - 1;
      Cell cell;
      if (k % 3 == 0) cell.value = std::to_string(k);
      // The one-token formula is the digit of the index's last place, for example 0x34 for cell
      // 14.
      if (k % 2 == 0) cell.formula = std::vector<uint8_t>{static_cast<uint8_t>(0x30 + k % 10)};
      sheet[{row, column}] = cell;
    }
  }
  Pack(sheet);
  for (int column = 1; column <= 5; ++column) {
    for (int row = 1; row <= 45; ++row) {
      const int k = 45 * (column - 1) + row - 1;
      const auto r = static_cast<uint8_t>(row);
      const auto c = static_cast<uint8_t>(column);
      if (k % 3 == 0) {
        EXPECT_TRUE(SameNumber(ValueOf(row, column), Num(std::to_string(k)))) << row << "," << column;
      } else {
        EXPECT_EQ(fw::GetCellValue(r, c), nullptr) << row << "," << column;
      }
      const uint8_t* formula = fw::GetCellFormula(r, c);
      if (k % 2 == 0) {
        ASSERT_NE(formula, nullptr) << row << "," << column;
        EXPECT_EQ(formula[0], 0xA5);
        EXPECT_EQ(formula[1], 0x30 + k % 10) << row << "," << column;
        EXPECT_EQ(formula[2], 0);
      } else {
        EXPECT_EQ(formula, nullptr) << row << "," << column;
      }
    }
  }
  // Row 0, row 46, column 0, column 6 and 255,255 all lie outside the 45 by 5 sheet.
  for (const auto& [row, column] : {std::pair{0, 1}, {46, 1}, {1, 0}, {1, 6}, {255, 255}}) {
    const auto r = static_cast<uint8_t>(row);
    const auto c = static_cast<uint8_t>(column);
    EXPECT_EQ(fw::GetCellValue(r, c), nullptr);
    EXPECT_EQ(fw::GetCellFormula(r, c), nullptr);
    EXPECT_FALSE(fw::TestCellValue(r, c));
    fw::MarkCellEvaluating(r, c);  // changes nothing
  }
  // Marking cells outside the sheet must have set the evaluating flag on no record.
  EXPECT_TRUE(NoCellEvaluating());
}

// TestCellValue is true only for a cell with a value, the evaluated flag, and a number rather than
// a "kind:" byte. A value without the flag and a formula without a value both fail.
TEST_F(CellTest, TestCellValueWantsAnEvaluatedCalculatedValue) {
  Pack({{{1, 1}, {"5", std::nullopt, fw::CellEvaluated}},
        {{2, 1}, {"kind:14", std::nullopt, fw::CellEvaluated}},
        {{3, 1}, {"5", std::nullopt, 0}},
        {{4, 1}, {std::nullopt, std::vector<uint8_t>{0x31}, fw::CellEvaluated}}});
  EXPECT_TRUE(fw::TestCellValue(1, 1));
  EXPECT_FALSE(fw::TestCellValue(2, 1));
  EXPECT_FALSE(fw::TestCellValue(3, 1));
  EXPECT_FALSE(fw::TestCellValue(4, 1));
  fw::MarkCellEvaluating(3, 1);
  // Marking adds the evaluating flag to the value flag Pack set. Unmarking and marking the cell
  // evaluated then make the test pass.
  EXPECT_EQ(FlagsOf(3, 1), fw::CellHasValue | fw::CellEvaluating);
  fw::UnmarkCellEvaluating(3, 1);
  fw::MarkCellEvaluated(3, 1);
  EXPECT_TRUE(fw::TestCellValue(3, 1));
}

// One line run against a sheet, with the cell values expected afterwards. The last three fields
// set SheetEvalMode, auto-calculation and gRclStrSW; by default they are 0, on and 0.
struct ReferenceCase {
  const char* what;
  Sheet sheet;
  std::vector<uint8_t> tokens;
  uint8_t status;
  const char* result;  // slot 0, or "-"
  std::vector<std::pair<std::pair<int, int>, std::string>> cells_after;  // values, "kind:N"
  uint8_t eval_mode = 0;
  uint8_t auto_calc = 1;
  uint8_t recall_switch = 0;
};

TEST_F(CellTest, ReferencesInLines) {
  using F = std::vector<uint8_t>;
  // A1 = 3, E45 = 7, A12 = 12, and B1 holds the error kind 3.
  const Sheet plain = {{{1, 1}, {"3", std::nullopt}}, {{45, 5}, {"7", std::nullopt}}, {{12, 1}, {"12", std::nullopt}},
                       {{1, 2}, {"kind:3", std::nullopt}}};
  // The status of a stored error or a failed formula equals its kind, 3 or 6. A1 = 4+5 is worked
  // out on demand, so 2+A1×3 = 2+9×3 = 29, and 9 is stored in A1. With SheetEvalMode 1, or with
  // auto-calculation off in mode 0, the stored 3 is used. Mode 2 evaluates the formula even with
  // auto-calculation off.
  const ReferenceCase cases[] = {
      {"A1", plain, {0x41, 0x31}, 0, "3", {}},
      {"$A$1", plain, {0x24, 0x41, 0x24, 0x31}, 0, "3", {}},
      {"E45", plain, {0x45, 0x34, 0x35}, 0, "7", {}},
      {"A12", plain, {0x41, 0x31, 0x32}, 0, "12", {}},
      {"2A1: implicit multiplication", plain, {0x32, 0x41, 0x31}, 0, "6", {}},
      {"A2 has no value", plain, {0x41, 0x32}, 0, "0", {}},
      {"A46", plain, {0x41, 0x34, 0x36}, 2, "-", {}},
      {"A123 leaves the 3", plain, {0x41, 0x31, 0x32, 0x33}, 2, "-", {}},
      {"A+1 is the variable", plain, {0x41, 0xA6, 0x31}, 0, "11", {}},
      {"A0 is the variable, then a literal", plain, {0x41, 0x30}, 2, "-", {}},
      {"F1 is the variable F, then a literal", plain, {0x46, 0x31}, 2, "-", {}},
      {"an error stored in B1", plain, {0x42, 0x31}, 3, "-", {}},
      {"gRclStrSW: A1 is the variable A", plain, {0x41, 0x31}, 2, "-", {}, 0, 1, 1},
      {"a formula evaluated on demand",
       {{{1, 1}, {"0", F{0x34, 0xA6, 0x35}}}},
       {0x32, 0xA6, 0x41, 0x31, 0xA8, 0x33},
       0,
       "29",
       {{{1, 1}, "9"}}},
      {"SheetEvalMode 1 takes the stored value", {{{1, 1}, {"3", F{0x35}}}}, {0x41, 0x31}, 0, "3", {{{1, 1}, "3"}}, 1},
      {"auto-calculation off", {{{1, 1}, {"3", F{0x35}}}}, {0x41, 0x31}, 0, "3", {{{1, 1}, "3"}}, 0, 0},
      {"a recalculation evaluates", {{{1, 1}, {"3", F{0x35}}}}, {0x41, 0x31}, 0, "5", {{{1, 1}, "5"}}, 2, 0},
      {"a formula without a value record", {{{1, 1}, {std::nullopt, F{0x35}}}}, {0x41, 0x31}, 0, "0", {}},
      {"an error in the formula", {{{1, 1}, {"0", F{0x31, 0xA9, 0x30}}}}, {0x41, 0x31}, 3, "-", {{{1, 1}, "kind:3"}}},
      {"a cell referencing itself", {{{1, 1}, {"0", F{0x41, 0x31}}}}, {0x41, 0x31}, 6, "-", {{{1, 1}, "kind:6"}}},
      {"two cells referencing each other",
       {{{1, 1}, {"0", F{0x42, 0x31}}}, {{1, 2}, {"0", F{0x41, 0x31}}}},
       {0x41, 0x31},
       6,
       "-",
       {{{1, 1}, "kind:6"}, {{1, 2}, "kind:6"}}},
  };
  RequestRecorder host;  // answers the busy symbol's redraw
  for (const ReferenceCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case packs its own sheet afresh, so no value stored by an earlier case carries over.
    Pack(c.sheet);
    fw::SheetEvalMode = c.eval_mode;
    fw::IsSetupSS_AutoCalc = c.auto_calc;
    fw::gRclStrSW = c.recall_switch;
    fw::Sikisyori2 = 0x5A;
    const ScanOutcome outcome = RunCalcEntry(c.tokens, c.what);
    EXPECT_EQ(outcome.status, c.status);
    // As in the Base-N tests, slot 0 is compared only for a successful line with a given result.
    if (std::string(c.result) != "-" && outcome.status == 0) {
      BcdNumber slot0{};
      std::memcpy(slot0.data(), outcome.record.data(), fw::BcdBytes);
      EXPECT_TRUE(SameNumber(slot0, Num(c.result)));
    }
    // Values are read back through the store, so evaluation must have written them into the cell.
    for (const auto& [cell, expected] : c.cells_after) {
      const BcdNumber value = ValueOf(cell.first, cell.second);
      if (expected.rfind("kind:", 0) == 0)
        EXPECT_EQ(value[0], 0xF0 | std::stoi(expected.substr(5))) << cell.first << "," << cell.second;
      else
        EXPECT_TRUE(SameNumber(value, Num(expected))) << cell.first << "," << cell.second;
    }
    // No cell may stay marked as being evaluated, even after an error or a circular reference.
    EXPECT_TRUE(NoCellEvaluating());
  }
}

// A chain A1 = A2, A2 = A3, ... deeper than the emulated stack allows: the guard postpones
// a cell, every cell on the way out stores the postponement, and evaluating from the deep
// end completes the chain.
TEST_F(CellTest, AChainPastTheStackGuard) {
  Sheet sheet;
  // A1 to A44 each refer to the next row. Row numbers from 10 up take two digit tokens, so A9's
  // formula is {0x41, 0x31, 0x30}.
  for (int row = 1; row < 45; ++row) {
    const auto next = static_cast<uint8_t>(row + 1);
    std::vector<uint8_t> formula = {0x41};
    if (next >= 10) formula.push_back(static_cast<uint8_t>(0x30 + next / 10));
    formula.push_back(static_cast<uint8_t>(0x30 + next % 10));
    sheet[{row, 1}] = Cell{"0", formula};
  }
  // The end of the chain, A45, holds the formula 42.
  sheet[{45, 1}] = Cell{"0", std::vector<uint8_t>{0x34, 0x32}};
  Pack(sheet);
  // Mode 2, so every reference evaluates its cell's formula.
  fw::SheetEvalMode = 2;
  RequestRecorder host;  // answers the busy symbol's redraw
  const ScanOutcome first = RunCalcEntry({0x41, 0x31}, "A1");
  // The first run ends with the postponement kind as its status, and A1 stores that kind.
  EXPECT_EQ(first.status, fw::CellKindPostponed);
  EXPECT_EQ(ValueOf(1, 1)[0], 0xF0 | fw::CellKindPostponed);
  EXPECT_TRUE(NoCellEvaluating());
  // Runs A45, A44, ... A1 in that order, each expected to finish with status 0. After them A1
  // holds 42.
  for (int row = 45; row >= 1; --row) {
    std::vector<uint8_t> tokens = {0x41};
    if (row >= 10) tokens.push_back(static_cast<uint8_t>(0x30 + row / 10));
    tokens.push_back(static_cast<uint8_t>(0x30 + row % 10));
    const ScanOutcome outcome = RunCalcEntry(tokens, "A" + std::to_string(row));
    EXPECT_EQ(outcome.status, 0) << row;
  }
  EXPECT_TRUE(SameNumber(ValueOf(1, 1), Num("42")));
}

}  // namespace
