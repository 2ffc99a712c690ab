// The regression values typed on the input line from the catalogue, by keys on a fresh
// machine: a two-variable list typed in, the list's menu left for the calculation screen,
// then CATALOG → Statistiques → Régression and an item (the list lays its items out in two
// columns: a b / r x̂ / ŷ), and =. The least-squares line through (1, 2), (2, 4), (3, 7),
// (4, 11) is y = 3x − 1.5 (fractions), r = 15/√230 (mpmath); the estimates follow the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/apps/stat_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/screen_states.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::TypeKeys;

constexpr const char* kPairsTyped = "→ OK ↓ OK 1 OK 2 OK 3 OK 4 OK PAGEUP → 2 OK 4 OK 7 OK 1 1 OK";
// The list's menu, BACK to the calculation screen.
constexpr const char* kToTheLine = "OK BACK";
constexpr const char* kRegressionList = "CATALOG OK ↓ ↓ ↓ OK";

TEST(RegressionCatalogOnMachine, TheCoefficientsComputeOnTheInputLine) {
  struct Case {
    const char* before;  // typed before the item
    const char* item;  // keys within the regression list
    std::vector<uint8_t> shown;  // the result's report: tokens, or characters for a decimal
    const char* answer;  // the start of Ans's report: sign and the first 19 digits
  };
  const Case cases[] = {
      {"", "OK", {'3'}, "+3.000000000000000000"},
      {"", "→ OK", {0x60, '1', '.', '5'}, "-1.500000000000000000"},
      {"", "↓ OK", {'0', '.', '9', '8', '9', '0', '7', '0', '7', '1', '0', '1'}, "+9.890707100936805070"},
      {"1 3 . 5", "↓ → OK", {'5'}, "+5.000000000000000000"},
      {"5", "↓ ↓ OK", {'1', '3', '.', '5'}, "+1.350000000000000000"},
  };
  for (const Case& c : cases) {
    MachineHarness machine;
    machine.Start();
    ASSERT_TRUE(machine.WaitUntilIdle());
    TypeKeys(machine, kPairsTyped);
    TypeKeys(machine, kToTheLine);
    ASSERT_EQ(machine.Variable("StateDisp"), fw::DispCalculation) << c.item;
    TypeKeys(machine, c.before);
    TypeKeys(machine, kRegressionList);
    TypeKeys(machine, c.item);
    TypeKeys(machine, "=");
    EXPECT_EQ(dorvelle::test::ReportBytes(machine), c.shown) << c.item;
    EXPECT_TRUE(machine.Ans().real.starts_with(c.answer)) << c.item << " " << machine.Ans().real;
  }
}

// NIST's Norris data (36 pairs, certified B1 and B0) written into the two-variable list at a
// key wait of the list, frequencies off and the cached sums cleared; a and b from the
// catalogue show the certified values to 10 digits.
TEST(RegressionCatalogOnMachine, NorrisShowsItsCertifiedCoefficients) {
  const dorvelle::test::OracleRow* norris = nullptr;
  const auto rows = dorvelle::test::ReadOracleTable("nist_regression/nist_regression.txt");
  for (const auto& row : rows)
    if (row.fields[0] == "L" && row.fields[1] == "Norris") norris = &row;
  ASSERT_NE(norris, nullptr);
  struct Case {
    const char* item;
    const char* shown;
  };
  const Case cases[] = {{"OK", "1.002116818"}, {"→ OK", "\x60" "0.2623230738"}};
  for (const Case& c : cases) {
    MachineHarness machine;
    machine.Start();
    ASSERT_TRUE(machine.WaitUntilIdle());
    TypeKeys(machine, "→ OK ↓ OK");  // the two-variable list, waiting for a key
    const unsigned count = static_cast<unsigned>(std::stoi(norris->fields[4]));
    fw::IsFrequency = 0;
    fw::xListLine = static_cast<uint8_t>(count);
    for (unsigned cell = 0; cell < 2 * count; ++cell)
      dorvelle::test::PutNumber(static_cast<uint16_t>(fw::StatList.Address() + fw::BcdBytes * cell),
                                dorvelle::test::Num(norris->fields[5 + cell].c_str()));
    fw::IsStatBIOSok = 0;
    TypeKeys(machine, kToTheLine);
    TypeKeys(machine, kRegressionList);
    TypeKeys(machine, c.item);
    TypeKeys(machine, "SHIFT =");
    EXPECT_EQ(machine.ReportText(), c.shown) << c.item;
  }
}

}  // namespace
