// The table's rows from a range, their evaluation and the cells each step may reach, against
// tests/oracle/table_rows.txt (fractions and mpmath).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "firmware/apps/table_app.h"
#include "firmware/apps/table_cursor.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "runtime/ram_areas.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/machine_harness.h"

namespace {

using dorvelle::test::Num;
using dorvelle::test::SameNumber;

// Splits on the given separator, dropping a trailing empty field. The tests use it for the
// oracle's comma-separated x lists.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
  return parts;
}

void Put(const emu::RamArea& area, const fw::BcdNumber& number) {
  std::memcpy(area.Data(), number.data(), fw::BcdBytes);
}

// Rows count from 1 and columns from 0. The table has three columns (x, f, g) when SETupTableGX is
// 0, two otherwise. For example, row 2, column 1 of a three-column table is number (1 * 3 + 1) = 4
// of APPWORK.
fw::BcdNumber Cell(int column, int row) {
  const int columns = fw::SETupTableGX == 0 ? 3 : 2;
  fw::BcdNumber number;
  std::memcpy(number.data(), emu::APPWORK.Data() + ((row - 1) * columns + column) * fw::BcdBytes,
              fw::BcdBytes);
  return number;
}

fw::BcdNumber Stored(const emu::RamArea& area) {
  fw::BcdNumber number;
  std::memcpy(number.data(), area.Data(), fw::BcdBytes);
  return number;
}

// The area is zeroed first, so the bytes after the tokens read as zeros rather than as what an
// earlier test left there.
void SetFunction(const emu::RamArea& area, std::vector<uint8_t> tokens) {
  std::fill_n(area.Data(), area.Size(), 0);
  std::copy(tokens.begin(), tokens.end(), area.Data());
}

// A lead byte at or above BcdSpecialLead marks a special cell whose kind is in the low nibble. Any
// ordinary number gives 0.
uint8_t KindOf(const fw::BcdNumber& cell) {
  return cell[0] >= fw::BcdSpecialLead ? cell[0] & 0x0F : 0;
}

// Evaluating rows polls the break key and shows the busy symbol: the steps run on the
// firmware thread of a machine whose host answers, then the machine idles at a key wait.
std::function<void()> Steps;

// Runs the queued steps once, then loops forever asking the host for a key wait. This makes
// WaitUntilIdle return once the steps are done; the function never returns.
void RunStepsThenWait() {
  Steps();
  for (;;) {
    *emu::MailboxRefs.Request = emu::RequestKeyWait;
    emu::WaitTicks(4000);
  }
}

class TableRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fw::MODE_Main = fw::ModeFunctionTable;
    fw::StateDisp = fw::DispList;
    machine_.UseFirmwareMain(RunStepsThenWait);
  }
  // Runs `steps` on the firmware thread and waits until they are done.
  void OnFirmware(std::function<void()> steps) {
    // Steps must be set before Start, because the firmware thread reads it in RunStepsThenWait.
    Steps = std::move(steps);
    machine_.Start();
    ASSERT_TRUE(machine_.WaitUntilIdle());
    machine_.Stop();
  }

 private:
  dorvelle::test::MachineHarness machine_;
};

TEST_F(TableRowsTest, RangesGenerateTheRowsOfTheModel) {
  for (const auto& row : dorvelle::test::ReadOracleTable("table_rows.txt")) {
    const auto& f = row.fields;
    if (f[0] != "range") continue;
    SCOPED_TRACE(row.line);
    // Ninety numbers cover 30 rows of three columns or 45 rows of two. Clearing them keeps rows
    // from an earlier range out of this one.
    std::fill_n(emu::APPWORK.Data(), 90 * fw::BcdBytes, 0);
    fw::SETupTableGX = static_cast<uint8_t>(std::stoi(f[5]));
    // Presetting 3 rows lets a refused range prove that it leaves the earlier rows alone.
    fw::xListLine = 3;  // rows of an earlier table
    Put(fw::TableStart, Num(f[2]));
    Put(fw::TableEnd, Num(f[3]));
    Put(fw::TableStep, Num(f[4]));
    uint8_t status = 0xEE;
    // The lambda assigns status on the firmware thread. The test reads it only after OnFirmware
    // has waited for idle.
    OnFirmware([&] { status = fw::BuildTableFromRange(); });
    EXPECT_EQ(status, std::stoi(f[6]));
    const std::vector<std::string> xs = f[8] == "-" ? std::vector<std::string>{} : Split(f[8], ',');
    // A non-zero status means the range was refused; the row count is checked and the rest
    // skipped.
    if (f[6] != "0") {
      EXPECT_EQ(fw::xListLine, 3) << "a refused range keeps the rows";
      continue;
    }
    EXPECT_TRUE(SameNumber(Stored(fw::TableStep), Num(f[7]))) << "Step after";
    ASSERT_EQ(fw::xListLine, xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i)
      EXPECT_TRUE(SameNumber(Cell(0, static_cast<int>(i + 1)), Num(xs[i]))) << "row " << i + 1;
    // Neither function is defined: every function cell tells so.
    EXPECT_EQ(KindOf(Cell(1, 1)), fw::CellKindUndefined);
    // Only a three-column table has a g column to check.
    if (fw::SETupTableGX == 0) {
      EXPECT_EQ(KindOf(Cell(2, static_cast<int>(xs.size()))), fw::CellKindUndefined);
    }
  }
}

TEST_F(TableRowsTest, EveryRowHoldsTheValuesOfTheFunctions) {
  SetFunction(emu::TBL_FX_KEEP, {0x47, 0xA8, 0x47, 0xA6, 0x31});  // x × x + 1
  SetFunction(emu::TBL_GX_KEEP, {0x77, 0x47, 0xD0});              // sin(x)
  Put(fw::TableStart, Num("0"));
  Put(fw::TableEnd, Num("5"));
  Put(fw::TableStep, Num("1"));
  uint8_t status = 0xEE;
  // The range 0 to 5 with step 1 gives six rows. The oracle's "value" lines give x, f(x) exactly
  // and g(x) as text within 1e-20.
  OnFirmware([&] { status = fw::BuildTableFromRange(); });
  ASSERT_EQ(status, 0);
  int checked = 0;
  for (const auto& row : dorvelle::test::ReadOracleTable("table_rows.txt")) {
    const auto& f = row.fields;
    if (f[0] != "value") continue;
    SCOPED_TRACE(row.line);
    const int r = std::stoi(f[1]) + 1;
    EXPECT_TRUE(SameNumber(Cell(0, r), Num(f[1])));
    EXPECT_TRUE(SameNumber(Cell(1, r), Num(f[2])));
    EXPECT_LT(dorvelle::test::AbsoluteError(Cell(2, r), f[3]), 1e-20L);
    ++checked;
  }
  EXPECT_EQ(checked, 6);
  // The calculating flag must be cleared once the build returns.
  EXPECT_EQ(fw::TableCalculating, 0);
}

TEST_F(TableRowsTest, AFailingRowKeepsItsErrorAndTheOthersTheirValues) {
  SetFunction(emu::TBL_FX_KEEP, {0x31, 0xA9, 0x60, 0x47, 0xA7, 0x32, 0xD0});  // 1 ÷ (x − 2)
  // Only the f column is used. Rows x = 1, 2, 3 give 1 ÷ (1 − 2) = −1, a math error at x = 2, and
  // 1 ÷ (3 − 2) = 1.
  fw::SETupTableGX = 1;
  Put(fw::TableStart, Num("1"));
  Put(fw::TableEnd, Num("3"));
  Put(fw::TableStep, Num("1"));
  uint8_t status = 0xEE;
  OnFirmware([&] { status = fw::BuildTableFromRange(); });
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(SameNumber(Cell(1, 1), Num("-1")));
  EXPECT_EQ(KindOf(Cell(1, 2)), fw::MathError);
  EXPECT_TRUE(SameNumber(Cell(1, 3), Num("1")));
}

TEST_F(TableRowsTest, EmptyXCellsAreSkippedAndTheWalkStopsAtTheCells) {
  SetFunction(emu::TBL_FX_KEEP, {0x47, 0xA6, 0x31});  // x + 1
  fw::SETupTableGX = 1;
  // 0xFF fill leaves every x cell empty; only row 1 then gets x = 4, so f(4) = 5.
  std::fill_n(emu::APPWORK.Data(), 90 * fw::BcdBytes, 0xFF);
  Put(emu::RamArea{emu::APPWORK.Address(), fw::BcdBytes}, Num("4"));
  const fw::BcdNumber start = Num("7");
  Put(fw::TableStart, start);
  // With two columns, 45 rows fill the 90 cells, so the walk must stop there despite the count of
  // 200.
  fw::xListLine = 200;  // from a damaged memory file: only 45 rows fit
  uint8_t status = 0xEE;
  OnFirmware([&] { status = fw::CalculateTableRows(fw::TableBoth); });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(SameNumber(Cell(1, 1), Num("5")));
  EXPECT_TRUE(fw::IsEmptyCell(Cell(1, 2).data())) << "a row without x is not evaluated";
  EXPECT_TRUE(SameNumber(Stored(fw::TableStart), start)) << "the cell after the 90th is Start, never written";
}

TEST_F(TableRowsTest, TheVerifyTableStartsWithEmptyFunctionCells) {
  SetFunction(emu::TBL_FX_KEEP, {0x47});
  fw::IsVerify = 1;
  Put(fw::TableStart, Num("1"));
  Put(fw::TableEnd, Num("2"));
  Put(fw::TableStep, Num("1"));
  uint8_t status = 0xEE;
  OnFirmware([&] { status = fw::BuildTableFromRange(); });
  ASSERT_EQ(status, 0);
  for (int r = 1; r <= 2; ++r) {
    EXPECT_TRUE(fw::IsEmptyCell(Cell(1, r).data()));
    EXPECT_TRUE(fw::IsEmptyCell(Cell(2, r).data()));
  }
}

TEST_F(TableRowsTest, TheCursorTakesAnEntryWhereTheTableAllowsIt) {
  fw::xListLine = 2;
  Put(emu::RamArea{emu::APPWORK.Address(), fw::BcdBytes}, Num("1"));
  // With three columns, row 2 starts three numbers into APPWORK; filling them with 0xFF empties
  // its x.
  std::fill_n(emu::APPWORK.Data() + 3 * fw::BcdBytes, fw::BcdBytes, 0xFF);  // row 2: x empty
  const struct {
    uint8_t mode, disp, verify, column, row;
    bool taken;
  } cases[] = {
      {0x88, 18, 0, 1, 1, true}, {0x88, 18, 0, 2, 1, true},  {0x88, 18, 1, 1, 3, true},
      {0x88, 18, 1, 2, 1, true}, {0x88, 18, 1, 2, 2, false}, {0x88, 18, 1, 3, 3, false},
      {0x88, 6, 0, 1, 1, false}, {0x03, 18, 0, 1, 1, false},
  };
  for (const auto& c : cases) {
    fw::MODE_Main = c.mode;
    fw::StateDisp = c.disp;
    fw::IsVerify = c.verify;
    fw::bCurRetu = c.column;
    fw::bDispTop = 1;
    fw::bCurGyou = c.row;
    EXPECT_EQ(fw::TableCursorInRange(), c.taken)
        << int{c.mode} << " " << int{c.disp} << " verify " << int{c.verify} << " cell " << int{c.column}
        << "," << int{c.row};
  }
}

TEST(UngraphableTokenTest, FindsOnlyWholeTokens) {
  const struct {
    std::vector<uint8_t> text;
    bool found;
  } cases[] = {
      {{0x31, 0x88, 0x47, 0}, true},
      {{0x8A, 0x47, 0}, false},
      {{0x47, 0xFD, 0x18, 0}, true},
      {{0xF0, 0x88, 0}, false},  // 0x88 as the second byte of a two-byte token
      {{0x50, 0}, true},
      {{0x47, 0, 0x88}, false},  // past the terminator
      {{}, false},
  };
  // The scan stops at the 0 terminator and skips the second byte of a two-byte token. An empty
  // text finds nothing.
  for (const auto& c : cases) EXPECT_EQ(fw::HasUngraphableToken(c.text), c.found) << c.text.size();
  std::vector<uint8_t> long_text(250, 0x31);
  // Index 220 lies past the 200 bytes scanned, so this match is not seen.
  long_text[220] = 0x88;
  EXPECT_FALSE(fw::HasUngraphableToken(long_text)) << "read 200 bytes at most";
}

}  // namespace
