// The table as a person uses it: functions defined on the FUNCTION key, the range screen of
// TOOLS, the rows it generates and the list's keys, on the real firmware thread.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "firmware/apps/table_app.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/errors.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/messages.h"
#include "runtime/machine_link.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/expected_screen.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::Num;
using dorvelle::test::SameNumber;
using dorvelle::test::TypeKeys;

constexpr const char* DefineF = "FUNCTION ↓ ↓ OK";
constexpr const char* DefineG = "FUNCTION ↓ ↓ ↓ OK";
constexpr const char* RangeScreen = "TOOLS OK";

void EnterTable(MachineHarness& machine) {
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  TypeKeys(machine, "↓ → → OK");
  ASSERT_EQ(machine.Variable("MODE_Main"), fw::ModeFunctionTable);
}

void Type(MachineHarness& machine, const std::string& keys) {
  TypeKeys(machine, keys);
}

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

uint8_t KindOf(const fw::BcdNumber& cell) {
  return cell[0] >= fw::BcdSpecialLead ? cell[0] & 0x0F : 0;
}

unsigned CursorRow(const MachineHarness& machine) {
  return machine.Variable("bDispTop") + machine.Variable("bCurGyou") - 1;
}

// The range screen as its texts draw it: the title, the three rows with their values,
// row 1 inverted.
std::string ExpectedRangeScreen(const char* start, const char* end, const char* step) {
  return dorvelle::test::ExpectedScreenArt([&] {
    fw::DrawMessageText(0, 2, "Plage de table");
    fw::DrawMessageText(0, 18, "D\xd3\x62ut");
    fw::DrawString(66, 18, std::string(":") + start);
    fw::DrawMessageText(0, 34, "Fin");
    fw::DrawString(66, 34, std::string(":") + end);
    fw::DrawMessageText(0, 50, "Pas");
    fw::DrawString(66, 50, std::string(":") + step);
    fw::bWriteType = 3;
    fw::FillRect(0, 17, 188, 15, 1);
  });
}

std::string Shown(const MachineHarness& machine) {
  return dorvelle::test::ShownScreenArt(machine.Pixels());
}

bool Dark(const MachineHarness& machine, int x, int y) {
  return (machine.Pixels()[static_cast<std::size_t>(y * emu::PixelStride + x)] & 3) != 0;
}

TEST(TableOnMachine, TheRangeScreenThenTheRowsOfBothFunctions) {
  MachineHarness machine;
  EnterTable(machine);
  Type(machine, std::string(DefineF) + " x × x + 1 OK " + DefineG + " sin x ) OK " + RangeScreen);

  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispForm);
  EXPECT_EQ(machine.Variable("StateDispSub"), 1u);
  EXPECT_EQ(machine.ReportText(), "0") << "Start, the selected row";
  EXPECT_EQ(Shown(machine), ExpectedRangeScreen("0", "5", "1"));
  EXPECT_EQ(machine.ReportMarker()[0], 0x22);
  // Row 1 is inverted from y 17 over 15 rows; the title row above it is not.
  int inverted = 0;
  for (int y = 17; y < 32; ++y) inverted += Dark(machine, 186, y) ? 1 : 0;
  EXPECT_EQ(inverted, 15) << machine.ScreenArt();
  EXPECT_FALSE(Dark(machine, 186, 16));
  EXPECT_FALSE(Dark(machine, 186, 32));
  // The thumb of page 0: rows 1-50 at x 188-190.
  for (int y : {1, 25, 50}) EXPECT_TRUE(Dark(machine, 189, y)) << y;
  EXPECT_FALSE(Dark(machine, 189, 51));

  Type(machine, "↓ ↓ ↓ OK");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispList);
  ASSERT_EQ(machine.Variable("xListLine"), 6u);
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
  EXPECT_EQ(machine.ReportText(), "0") << "the cursor cell, x of row 1";
  EXPECT_EQ(machine.Variable("StateInput"), fw::InputResultShown);
  // The cursor cell's text is the value rounded to ten digits (mpmath: 0.0348994967025...).
  Type(machine, "→ → ↓ ↓");
  EXPECT_EQ(machine.ReportText(), "0.0348994967");
  Type(machine, "← ↓");
  EXPECT_EQ(machine.ReportText(), "10");
}

TEST(TableOnMachine, AFullTableTakesNoRowPastItsCells) {
  MachineHarness machine;
  EnterTable(machine);
  Type(machine, std::string(DefineF) + " x OK " + RangeScreen + " ↓ 2 9 OK ↓ OK");
  ASSERT_EQ(machine.Variable("xListLine"), 30u);
  for (int i = 0; i < 29; ++i) Type(machine, "↓");
  EXPECT_EQ(CursorRow(machine), 30u);
  Type(machine, "↓");
  EXPECT_EQ(CursorRow(machine), 1u) << "no entry row below a full table";
  Type(machine, "↑");
  ASSERT_EQ(CursorRow(machine), 30u);
  Type(machine, "+");
  EXPECT_EQ(machine.Variable("xListLine"), 30u);
  EXPECT_TRUE(SameNumber(Cell(0, 30), Num("29"))) << "x of row 29 plus Step";
  EXPECT_TRUE(SameNumber(Cell(1, 30), Num("29")));
  EXPECT_TRUE(SameNumber(Stored(fw::TableStart), Num("0"))) << "the cell after the rows";
}

TEST(TableOnMachine, TheRangeScreensRowsAndPage) {
  MachineHarness machine;
  EnterTable(machine);
  Type(machine, RangeScreen);
  const struct {
    const char* keys;
    unsigned row, page;
  } steps[] = {
      {"↑", 4, 1}, {"↑", 3, 1}, {"↑", 2, 1},        {"↑", 1, 0},      {"↓", 2, 0}, {"↓", 3, 0},
      {"↓", 4, 1}, {"↓", 1, 0}, {"PAGEDOWN", 4, 1}, {"PAGEUP", 1, 0}, {"→", 1, 0},
  };
  for (const auto& step : steps) {
    Type(machine, step.keys);
    if (std::string(step.keys) == "→") {
      EXPECT_EQ(machine.Variable("StateInput"), fw::InputTyping) << "→ edits the row";
      Type(machine, "BACK");
    }
    EXPECT_EQ(machine.Variable("StateDispSub"), step.row) << step.keys;
    EXPECT_EQ(machine.Variable("SetupPageNo"), step.page) << step.keys;
  }
  // Page 1 shows End, Step and the execute row: the thumb starts at row 14.
  Type(machine, "PAGEDOWN");
  EXPECT_FALSE(Dark(machine, 189, 13));
  EXPECT_TRUE(Dark(machine, 189, 14));
  EXPECT_TRUE(Dark(machine, 189, 63));
  EXPECT_EQ(machine.ReportText(), "") << "the execute row has no value";
  // AC leaves for the list; HOME after a value entry leaves the table.
  Type(machine, "AC");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispList);
  Type(machine, std::string(RangeScreen) + " 2 HOME");
  EXPECT_EQ(machine.Variable("StateMain"), 1u) << "the mode menu";
}

TEST(TableOnMachine, RangeErrorsShowTheErrorAndTheRangeScreenAgain) {
  MachineHarness machine;
  EnterTable(machine);
  // End 30 with step 1 would make 31 rows of both functions.
  Type(machine, std::string(RangeScreen) + " ↓ 3 0 OK ↓ OK");
  EXPECT_EQ(machine.Variable("StateInput"), fw::ErrorShown) << "the range error is shown";
  Type(machine, "AC");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispForm);
  EXPECT_EQ(machine.Variable("StateDispSub"), 1u);
  EXPECT_EQ(machine.Variable("xListLine"), 0u);
  // With f(x) only (SETTINGS), 45 rows fit.
  Type(machine, "AC");
  fw::SETupTableGX = 1;
  Type(machine, std::string(RangeScreen) + " ↓ 4 4 OK ↓ OK");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispList);
  EXPECT_EQ(machine.Variable("xListLine"), 45u);
  EXPECT_TRUE(SameNumber(Cell(0, 45), Num("44")));
}

TEST(TableOnMachine, UndefinedAndFailingFunctionsStayInTheirCellsWithoutErrorScreen) {
  MachineHarness machine;
  EnterTable(machine);
  Type(machine, std::string(DefineF) + " 1 ÷ ( x - 2 ) OK " + RangeScreen + " ↓ ↓ ↓ OK");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispList);
  EXPECT_EQ(machine.Variable("StateInput"), fw::InputResultShown) << "no error screen";
  ASSERT_EQ(machine.Variable("xListLine"), 6u);
  EXPECT_TRUE(SameNumber(Cell(1, 1), Num("-0.5")));
  EXPECT_EQ(KindOf(Cell(1, 3)), fw::MathError) << "x = 2";
  EXPECT_TRUE(SameNumber(Cell(1, 4), Num("1")));
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(KindOf(Cell(2, r)), fw::CellKindUndefined) << "g(x) row " << r;
}

TEST(TableOnMachine, TheListsKeysMakeAndRecalculateRows) {
  MachineHarness machine;
  EnterTable(machine);
  Type(machine, std::string(DefineF) + " x × x OK " + RangeScreen + " ↓ 1 OK 0 . 5 OK OK");
  ASSERT_EQ(machine.Variable("xListLine"), 3u);  // 0, 0.5, 1
  // On the entry row, + makes x + Step and its values.
  Type(machine, "↓ ↓ ↓ +");
  ASSERT_EQ(machine.Variable("xListLine"), 4u);
  EXPECT_TRUE(SameNumber(Cell(0, 4), Num("1.5")));
  EXPECT_TRUE(SameNumber(Cell(1, 4), Num("2.25")));
  // x typed over row 2: its row is recalculated and the cursor goes down.
  Type(machine, "↑ ↑ ↑ 3 OK");
  EXPECT_TRUE(SameNumber(Cell(0, 2), Num("3")));
  EXPECT_TRUE(SameNumber(Cell(1, 2), Num("9")));
  EXPECT_EQ(CursorRow(machine), 3u);
  // A value typed into f(x) is ignored outside the verify exercise.
  Type(machine, "→ 7");
  EXPECT_EQ(machine.Variable("StateInput"), fw::InputResultShown);
  EXPECT_TRUE(SameNumber(Cell(1, 3), Num("1")));
  // There an execute key still makes a step row: x of row 2 plus Step.
  Type(machine, "OK");
  EXPECT_TRUE(SameNumber(Cell(0, 3), Num("3.5")));
  EXPECT_TRUE(SameNumber(Cell(1, 3), Num("12.25")));
  // DEL takes row 1 out; the others move up.
  Type(machine, "← PAGEUP");
  ASSERT_EQ(CursorRow(machine), 1u);
  Type(machine, "DEL");
  EXPECT_EQ(machine.Variable("xListLine"), 3u);
  EXPECT_TRUE(SameNumber(Cell(0, 1), Num("3")));
  EXPECT_TRUE(SameNumber(Cell(0, 3), Num("1.5")));
  EXPECT_TRUE(SameNumber(Cell(0, 4), Num("0"))) << "the freed row is zeroed";
  // "-" below row 3 steps back from its x.
  Type(machine, "↓ ↓ ↓ -");
  ASSERT_EQ(machine.Variable("xListLine"), 4u);
  EXPECT_TRUE(SameNumber(Cell(0, 4), Num("1")));
}

TEST(TableOnMachine, TheVerifyExerciseComparesEachTypedValue) {
  MachineHarness machine;
  EnterTable(machine);
  fw::IsVerify = 1;
  Type(machine, std::string(DefineF) + " x × x OK " + RangeScreen + " ↓ ↓ ↓ OK");
  ASSERT_EQ(machine.Variable("xListLine"), 6u);
  for (int r = 1; r <= 6; ++r) EXPECT_TRUE(fw::IsEmptyCell(Cell(1, r).data())) << r;
  // Row 3 holds x = 2: 5 is refused, the line comes back with its text.
  Type(machine, "↓ ↓ →");
  ASSERT_EQ(CursorRow(machine), 3u);
  Type(machine, "5 OK");
  EXPECT_EQ(machine.Variable("IsResultVerify"), 1u) << "the message screen is shown";
  const std::string wrong_screen = machine.ScreenArt();
  Type(machine, "OK");
  EXPECT_EQ(machine.Variable("IsResultVerify"), 0u);
  EXPECT_TRUE(fw::IsEmptyCell(Cell(1, 3).data()));
  EXPECT_EQ(machine.Variable("StateInput"), fw::InputTyping);
  EXPECT_EQ(machine.InputLine(), (std::vector<uint8_t>{0x35}));
  EXPECT_EQ(CursorRow(machine), 3u);
  Type(machine, "BACK");
  EXPECT_TRUE(machine.InputLine().empty());
  // 4 = 2 × 2 is right: its message screen, then the value stored and the cursor a row down.
  Type(machine, "4 OK");
  EXPECT_EQ(machine.Variable("IsResultVerify"), 1u);
  EXPECT_NE(machine.ScreenArt(), wrong_screen) << "the other message";
  Type(machine, "OK");
  EXPECT_TRUE(SameNumber(Cell(1, 3), Num("4")));
  EXPECT_EQ(CursorRow(machine), 4u);
  Type(machine, "↑");
  // An x typed in the verify table empties its row's function cells.
  std::memcpy(emu::APPWORK.Data() + (2 * 3 + 1) * fw::BcdBytes, Num("4").data(), fw::BcdBytes);
  Type(machine, "← 5 OK");
  EXPECT_TRUE(SameNumber(Cell(0, 3), Num("5")));
  EXPECT_TRUE(fw::IsEmptyCell(Cell(1, 3).data()));
}

}  // namespace
