// The statistics variables typed on the input line from the catalogue, by keys on a fresh
// machine: the one-variable list 1, 2, 3, 4 typed in, the list's menu left for the input
// line, then CATALOG → Statistiques → a sub-list and an item (the sub-lists lay their items
// out in two columns), and SHIFT = for the decimal form. Values from fractions; the
// deviations from mpmath: σx = √1.25, sx = √(5/3). The quartiles follow the calculator's
// rule (the first value whose running count reaches n/4 or 3n/4, as
// tests/oracle/stat_sums.py models it).
#include <gtest/gtest.h>

#include <string>

#include "firmware/system/screen_states.h"
#include "tests/firmware/system/road/road_machine.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::TypeKeys;

constexpr const char* kOneToFourTyped = "→ OK OK 1 OK 2 OK 3 OK 4 OK";
// The list's menu, BACK to the calculation screen.
constexpr const char* kToTheLine = "OK BACK";

TEST(StatisticsCatalogOnMachine, EachVariableComputesOnTheInputLine) {
  struct Case {
    const char* what;
    const char* item;  // keys after CATALOG OK: the sub-list, then the item
    const char* shown;  // the decimal result's report
    const char* answer;  // the start of Ans's report: sign and the first 19 digits
  };
  const Case cases[] = {
      {"Σx", "OK OK", "10", "+1.000000000000000000"},
      {"Σx²", "OK → OK", "30", "+3.000000000000000000"},
      {"x̄", "↓ OK OK", "2.5", "+2.500000000000000000"},
      {"σ²x", "↓ OK → OK", "1.25", "+1.250000000000000000"},
      {"σx", "↓ OK ↓ OK", "1.118033989", "+1.118033988749894848"},
      {"s²x", "↓ OK ↓ → OK", "1.666666667", "+1.666666666666666666"},
      {"sx", "↓ OK ↓ ↓ OK", "1.290994449", "+1.290994448735805628"},
      {"n", "↓ OK ↓ ↓ → OK", "4", "+4.000000000000000000"},
      {"min(x)", "↓ ↓ OK OK", "1", "+1.000000000000000000"},
      {"Q1", "↓ ↓ OK → OK", "1", "+1.000000000000000000"},
      {"Med", "↓ ↓ OK ↓ OK", "2.5", "+2.500000000000000000"},
      {"Q3", "↓ ↓ OK ↓ → OK", "3", "+3.000000000000000000"},
      {"max(x)", "↓ ↓ OK ↓ ↓ OK", "4", "+4.000000000000000000"},
  };
  for (const Case& c : cases) {
    MachineHarness machine;
    machine.Start();
    ASSERT_TRUE(machine.WaitUntilIdle());
    TypeKeys(machine, kOneToFourTyped);
    TypeKeys(machine, kToTheLine);
    ASSERT_EQ(machine.Variable("StateDisp"), fw::DispCalculation) << c.what;
    TypeKeys(machine, "CATALOG OK");
    TypeKeys(machine, c.item);
    TypeKeys(machine, "SHIFT =");
    EXPECT_EQ(machine.ReportText(), c.shown) << c.what;
    EXPECT_EQ(machine.ReportMarker()[0], 0x22) << c.what;
    EXPECT_TRUE(machine.Ans().real.starts_with(c.answer)) << c.what << " " << machine.Ans().real;
  }
}

// NIST's NumAcc1-4 (certified means and standard deviations), typed with frequencies: each
// set is a first value and, for 2-4, two values 500 times each. x̄ and sx from the catalogue
// show the certified values to 10 digits.
TEST(StatisticsCatalogOnMachine, NistNumAccSetsShowTheirCertifiedValues) {
  struct Case {
    const char* what;
    const char* data;  // after the one-variable list opens
    const char* count;
    const char* mean;
    const char* deviation;
  };
  const Case cases[] = {
      {"NumAcc1", "1 0 0 0 0 0 0 1 OK 1 0 0 0 0 0 0 3 OK 1 0 0 0 0 0 0 2 OK", "3", "10000002", "1"},
      {"NumAcc2", "1 . 2 OK 1 . 1 OK 1 . 3 OK PAGEUP → ↓ 5 0 0 OK 5 0 0 OK", "1001", "1.2", "0.1"},
      {"NumAcc3", "1 0 0 0 0 0 0 . 2 OK 1 0 0 0 0 0 0 . 1 OK 1 0 0 0 0 0 0 . 3 OK PAGEUP → ↓ 5 0 0 OK 5 0 0 OK",
       "1001", "1000000.2", "0.1"},
      {"NumAcc4",
       "1 0 0 0 0 0 0 0 . 2 OK 1 0 0 0 0 0 0 0 . 1 OK 1 0 0 0 0 0 0 0 . 3 OK PAGEUP → ↓ 5 0 0 OK 5 0 0 OK",
       "1001", "10000000.2", "0.1"},
  };
  for (const Case& c : cases) {
    MachineHarness machine;
    machine.Start();
    ASSERT_TRUE(machine.WaitUntilIdle());
    TypeKeys(machine, "→ OK OK");
    TypeKeys(machine, c.data);
    ASSERT_EQ(machine.Variable("xListLine"), 3u) << c.what;
    TypeKeys(machine, kToTheLine);
    TypeKeys(machine, "CATALOG OK ↓ OK ↓ ↓ → OK SHIFT =");
    EXPECT_EQ(machine.ReportText(), c.count) << c.what << ": n";
    TypeKeys(machine, "AC CATALOG OK ↓ OK OK SHIFT =");
    EXPECT_EQ(machine.ReportText(), c.mean) << c.what << ": x̄";
    TypeKeys(machine, "AC CATALOG OK ↓ OK ↓ ↓ OK SHIFT =");
    EXPECT_EQ(machine.ReportText(), c.deviation) << c.what << ": sx";
  }
}

}  // namespace
