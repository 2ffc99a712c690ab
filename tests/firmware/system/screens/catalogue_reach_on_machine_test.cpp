// Functions a person types through the catalogue on the running calculator: the sheet's
// range functions in a cell and in the fill form (and only there), and the normal
// probabilities of the statistics catalogue, against mpmath.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "firmware/apps/sheet_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/menu_list_table.h"
#include "firmware/system/text/messages.h"
#include "tests/firmware/apps/sheet/sheet_test_support.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/machine_harness.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::TypeKeys;

// Items of the catalogue's root: the sheet's list, then "Analyse" and the ones after it.
constexpr int SheetListRow = 5;
constexpr int AnalysisRow = 6;

// Restores the first page after an expected screen was drawn on it.
class FirstPageKept {
 public:
  FirstPageKept() : kept_(dorvelle::test::PageBytes(fw::FirstPage())) {
    fw::IsWriteVRAM = 1;
    fw::ClearVramPage();
    fw::bFontSize = 14;
    fw::GradationType = 3;
  }
  ~FirstPageKept() {
    std::copy_n(kept_.begin(), fw::kPlaneBytes, fw::FirstPage().plane1);
    std::copy_n(kept_.begin() + fw::kPlaneBytes, fw::kPlaneBytes, fw::FirstPage().plane2);
    fw::IsWriteVRAM = write_;
    fw::bFontSize = font_;
    fw::GradationType = grey_;
  }
  FirstPageKept(const FirstPageKept&) = delete;
  FirstPageKept& operator=(const FirstPageKept&) = delete;

  static std::string Art() {
    std::string art;
    for (int y = 1; y < 64; ++y) art += dorvelle::test::RowArt(fw::FirstPage(), y, 0, 188) + "\n";
    return art;
  }

 private:
  std::vector<uint8_t> kept_;
  uint8_t write_ = fw::IsWriteVRAM, font_ = fw::bFontSize, grey_ = fw::GradationType;
};

// Four rows of list `code` from item `first`, the cursor on the top row, as the selection
// engine draws them (the scroll bar left out).
std::string ExpectedRows(uint16_t code, int first) {
  const fw::MenuList* list = fw::FindMenuList(code);
  FirstPageKept scratch;
  for (int t = 0; t < 4 && first + t < list->count; ++t) {
    const fw::MenuItem& item = list->items[first + t];
    fw::DrawMessageText(0, 16 * t + 2, item.caption);
    if (fw::IsMenuListCode(item.code)) {
      fw::GradationType = 2;
      fw::DrawGlyph(176, 16 * t + 2, 0xF017);
      fw::GradationType = 3;
    }
  }
  fw::bWriteType = 3;
  fw::FillRect(0, 1, 188, 15, 1);
  fw::bWriteType = 0;
  return FirstPageKept::Art();
}

// A grid list's cells in their table order, two to a line, the cursor on the first.
std::string ExpectedGrid(uint16_t code) {
  const fw::MenuList* list = fw::FindMenuList(code);
  FirstPageKept scratch;
  for (int cell = 0; cell < list->count; ++cell)
    fw::DrawMessageText(99 * (cell & 1), 16 * (cell / 2) + 2, list->items[cell].caption);
  fw::bWriteType = 3;
  fw::FillRect(0, 1, 89, 15, 1);
  fw::bWriteType = 0;
  return FirstPageKept::Art();
}

std::string Shown(const MachineHarness& machine) {
  std::string art;
  const emu::PixelBuffer pixels = machine.Pixels();
  for (int y = 1; y < 64; ++y) {
    for (int x = 0; x < 188; ++x) art += " .o#"[pixels[y * emu::PixelStride + x] & 3];
    art += "\n";
  }
  return art;
}

// The keys that choose item `row` of the sheet's list, the catalogue opened from the sheet.
std::string SheetListItem(int row) {
  std::string keys = "CATALOG OK";
  for (int i = 0; i < row; ++i) keys += " ↓";
  return keys + " OK";
}

// "Sum(" … through the sheet's list, then A1, ":" from the list, A3 and ")".
std::string RangeFunctionKeys(int function_row) {
  return SheetListItem(function_row) + " SHIFT 4 1 " + SheetListItem(3) + " SHIFT 4 3 )";
}

void EnterSheetWithOneTwoThree(MachineHarness& machine) {
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  TypeKeys(machine, "→ → → OK 1 = 2 = 3 =");
  ASSERT_EQ(machine.Variable("StateDisp"), fw::DispSheet);
  ASSERT_TRUE(dorvelle::test::SameNumber(dorvelle::test::CellValue(3, 1), dorvelle::test::Num("3")));
}

TEST(CatalogueReachOnMachine, TheSheetsRangeFunctionsAreTypedInACell) {
  MachineHarness machine;
  EnterSheetWithOneTwoThree(machine);
  TypeKeys(machine, "↑ ↑ ↑ →");  // B1
  TypeKeys(machine, "CATALOG");
  EXPECT_EQ(Shown(machine), ExpectedRows(fw::CatalogList, SheetListRow)) << "the sheet's list comes first";
  TypeKeys(machine, "AC");

  struct Case {
    int row;  // in the sheet's list
    const char* value;
  };
  const Case cases[] = {{7, "6"}, {6, "2"}, {4, "1"}, {5, "3"}};  // Sum, Mean, Min, Max
  const uint8_t function_tokens[] = {0, 0, 0, 0, 0x58, 0x59, 0x5A, 0x5B};
  for (int i = 0; i < 4; ++i) {
    const Case& c = cases[i];
    TypeKeys(machine, SheetListItem(1) + " " + RangeFunctionKeys(c.row));
    EXPECT_EQ(machine.InputLine(),
              (std::vector<uint8_t>{0xA5, function_tokens[c.row], 0x41, 0x31, 0x23, 0x41, 0x33, 0xD0}))
        << "row " << c.row;
    // While the formula is typed the catalogue still opens at the sheet's list.
    TypeKeys(machine, "CATALOG");
    EXPECT_EQ(Shown(machine), ExpectedRows(fw::CatalogList, SheetListRow));
    TypeKeys(machine, "AC =");
    EXPECT_TRUE(dorvelle::test::SameNumber(dorvelle::test::CellValue(1 + i, 2), dorvelle::test::Num(c.value)))
        << "B" << 1 + i;
  }
}

TEST(CatalogueReachOnMachine, TheFillFormsTextTakesTheSheetsListItsRangeDoesNot) {
  MachineHarness machine;
  EnterSheetWithOneTwoThree(machine);
  TypeKeys(machine, "↑ ↑ ↑ → → TOOLS OK");  // C1, fill with a formula
  ASSERT_EQ(machine.Variable("StateDisp"), fw::DispForm);
  TypeKeys(machine, "CATALOG");
  EXPECT_EQ(Shown(machine), ExpectedRows(fw::CatalogList, SheetListRow)) << "the formula row";
  TypeKeys(machine, "AC ↓ CATALOG");
  EXPECT_EQ(Shown(machine), ExpectedRows(fw::CatalogList, AnalysisRow)) << "the range row";
  TypeKeys(machine, "AC ↑");
  // Sum(A1:A3) into C1 (the form's range is the cursor cell): the first row, then run.
  TypeKeys(machine, RangeFunctionKeys(7) + " OK ↓ OK");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispSheet);
  EXPECT_TRUE(dorvelle::test::SameNumber(dorvelle::test::CellValue(1, 3), dorvelle::test::Num("6")));
}

TEST(CatalogueReachOnMachine, TheCalculationScreenDoesNotOfferTheSheetsList) {
  MachineHarness machine;
  dorvelle::test::EnterCalculation(machine);
  TypeKeys(machine, "CATALOG");
  EXPECT_EQ(Shown(machine), ExpectedRows(fw::CatalogList, AnalysisRow));
  TypeKeys(machine, "AC 1 + CATALOG");
  EXPECT_EQ(Shown(machine), ExpectedRows(fw::CatalogList, AnalysisRow)) << "while a line is typed";
}

// The statistics data 1, 2, 3, 4 typed in a one-variable list, then the calculation screen.
void EnterStatisticsOneToFour(MachineHarness& machine) {
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  TypeKeys(machine, "→ OK OK 1 OK 2 OK 3 OK 4 OK OK BACK");
  ASSERT_EQ(machine.Variable("MODE_Main"), fw::ModeStatistics);
  ASSERT_EQ(machine.Variable("StateDisp"), fw::DispCalculation);
}

// The statistics catalogue's fourth row (one variable): the normal distribution's grid.
constexpr const char* NormalGridKeys = "CATALOG OK ↓ ↓ ↓ OK";

TEST(CatalogueReachOnMachine, NormalProbabilitiesFromTheStatisticsCatalogue) {
  MachineHarness machine;
  EnterStatisticsOneToFour(machine);
  TypeKeys(machine, NormalGridKeys);
  EXPECT_EQ(Shown(machine), ExpectedGrid(fw::NormalDistributionFunctionsList))
      << "P( Q( R( ▸t in the list's order";
  TypeKeys(machine, "AC");

  const std::vector<dorvelle::test::OracleRow> rows =
      dorvelle::test::ReadOracleTable("normal_probabilities.txt");
  ASSERT_EQ(rows.size(), 8u);
  for (const dorvelle::test::OracleRow& row : rows) {
    const std::string& function = row.fields[0];
    const std::string& argument = row.fields[1];
    std::string keys = std::string(NormalGridKeys);
    const int cell = function == "P" ? 0 : function == "Q" ? 1 : function == "R" ? 2 : 3;
    for (int i = 0; i < cell; ++i) keys += " →";
    keys += " OK";
    std::string typed;
    for (const char ch : argument) typed += ch == '-' ? " -" : ch == '.' ? " ." : std::string(" ") + ch;
    // The probabilities take their argument in brackets; ▸t follows its number.
    keys = cell == 3 ? typed.substr(1) + " " + keys + " =" : keys + typed + " ) =";
    TypeKeys(machine, keys);
    // P, Q and R keep five digits exactly; x▸t is the data's own arithmetic.
    const int digits = cell == 3 ? 20 : 23;
    EXPECT_TRUE(dorvelle::test::SameLeadingDigits(machine.Ans().real, row.fields[2], digits)) << row.line;
    TypeKeys(machine, "AC");
  }
}

}  // namespace
