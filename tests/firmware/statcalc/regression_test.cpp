// The regression entries on small lists whose answers are known by hand: coefficients,
// estimates and r of every type, their failures, and the sum cache seen from the entries.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "firmware/apps/stat_work.h"
#include "firmware/eval/stat_variable_table.h"
#include "firmware/statcalc/stat_token_functions.h"
#include "firmware/statcalc/stat_values.h"
#include "firmware/statcalc/statistics/regression.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "tests/firmware/statcalc/stat_machine_runner.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;

// A row's numbers as text: x, y [, frequency].
using StatRow = std::vector<std::string>;

// An entry and its argument (nullptr for the coefficients and r).
struct Ask {
  // Label printed with every failed expectation of this ask, after the case's name.
  const char* name;
  // Called with no arguments: Ask1 places the argument at NumberAddressA with ER0 pointing there,
  // and the entry leaves its result in the same place and its kind in R0.
  void (*entry)();
  const char* argument;
  const char* expected;  // a decimal, "special:F3", or "~digits" for a 20-digit prefix
  // The value R0 must hold afterwards: 0 in the cases with a numeric answer, 3 with an F3 result,
  // and 1 or 2 where a special argument comes back unchanged.
  uint8_t kind;
};

// One data set and the asks run against it. mode_sub picks the regression type, and the case names
// show 2 linear, 3 quadratic, 4 logarithmic, 5 e-exponential, 6 ab-exponential, 7 power and 8
// inverse. With frequencies set, each row has a third cell.
struct RegressionCase {
  const char* name;
  uint8_t mode_sub;
  bool frequencies;
  std::vector<StatRow> rows;
  // The asks run in order after a single SetData, so every ask after the first may read sums that
  // an earlier ask left in the cache.
  std::vector<Ask> asks;
};

// Every test body runs on the firmware thread, where the break polls of the sums are
// answered by the service thread.
class RegressionTest : public ::testing::Test {
 protected:
  // A fresh MachineHarness for every call. The ASSERT only leaves this helper, so a body that
  // could not run fails the test without stopping the caller's later statements.
  void OnFirmware(std::function<void()> body) {
    MachineHarness machine;
    ASSERT_TRUE(RunOnFirmwareThread(machine, std::move(body)));
  }
  // Fresh data: list, row count, type, frequency setting; every cache flag cleared.
  static void SetData(uint8_t mode_sub, bool frequencies, const std::vector<StatRow>& rows) {
    // Numbers are only summed in the statistics main mode; the refusal test shows that sub-modes
    // outside the regression types give F3.
    fw::MODE_Main = fw::ModeStatistics;
    fw::MODE_sub = mode_sub;
    fw::IsFrequency = frequencies ? 1 : 0;
    // The row count is narrowed to uint8_t, so more than 255 rows would wrap.
    fw::xListLine = static_cast<uint8_t>(rows.size());
    // Cells are 14 bytes apart and written row after row with no gap. A two-column row i has its x
    // in cell 2i and its y in cell 2i+1; with frequencies the stride is three cells.
    unsigned cell = 0;
    for (const StatRow& row : rows)
      for (const std::string& value : row)
        PutNumber(static_cast<uint16_t>(fw::StatList.Address() + 14 * cell++), Num(value));
    fw::STAT_FLAG_X = 0;
    fw::STAT_FLAG_Y = 0;
    // Clearing the flag forces the next entry to form its sums afresh. The cache tests rely on
    // this, because SetData alone does not rewrite stale sums.
    fw::IsStatBIOSok = 0;
  }
  // The entry with ER0 at its argument (a scratch number for the others) and a pattern in
  // R4-R15, which must come back with SP as they were; R0 into `kind`.
  static fw::BcdNumber Ask1(void (*entry)(), const char* argument, uint8_t* kind) {
    // Entries that take no argument still find a number here. "7" must not reach their result,
    // because they overwrite it.
    PutNumber(NumberAddressA, Num(argument != nullptr ? argument : "7"));
    emu::Regs.SetER(0, NumberAddressA);
    // Each register gets a different byte, 0xA0 + 3r (R4 = 0xAC … R15 = 0xCD), so a swapped
    // register or a clobbered one both show up.
    for (unsigned r = 4; r < 16; ++r) emu::Regs.R[r] = static_cast<uint8_t>(0xA0 + 3 * r);
    // The snapshot is taken after the argument and pattern are set, so only what the entry itself
    // changes is compared.
    const emu::RegisterFile before = emu::Regs;
    entry();
    for (unsigned r = 4; r < 16; ++r) EXPECT_EQ(emu::Regs.R[r], before.R[r]) << "R" << r << " changed";
    EXPECT_EQ(emu::Regs.SP, before.SP) << "the stack is not balanced";
    *kind = emu::Regs.R[0];
    // The result is read from the argument's address, because the entry writes over its argument.
    return NumberAt(NumberAddressA);
  }
  static void Check(const char* name, const Ask& ask) {
    // Ask1 always writes the kind, so this initial value is replaced before it is compared.
    uint8_t kind = 0xEE;
    const fw::BcdNumber got = Ask1(ask.entry, ask.argument, &kind);
    const std::string expected = ask.expected;
    // For example, "~9.583148474999098698|e-1" gives the digits "9.583148474999098698" and the
    // exponent "e-1". Without a bar the exponent is "", so BcdText must contain no 'e'.
    if (expected[0] == '~') {
      // "~digits|e-1": the leading digits as BcdText writes them, and its exponent.
      const std::size_t bar = expected.find('|');
      const std::string digits = expected.substr(1, bar == std::string::npos ? std::string::npos : bar - 1);
      const std::string exponent = bar == std::string::npos ? "" : expected.substr(bar + 1);
      const std::string text = BcdText(got);
      EXPECT_EQ(text.substr(0, digits.size()), digits) << name << ": " << ask.name;
      // The suffix compared starts at the first 'e' of the text, or is empty when there is none.
      EXPECT_EQ(text.substr(text.find('e') == std::string::npos ? text.size() : text.find('e')), exponent)
          << name << ": " << ask.name;
    } else
      EXPECT_TRUE(SameNumber(got, Num(expected))) << name << ": " << ask.name;
    // The kind is checked for every ask, including those whose expected kind is 0.
    EXPECT_EQ(kind, ask.kind) << name << ": " << ask.name;
  }
};

using fw::RegEstimateX;
using fw::RegEstimateXQuad1;
using fw::RegEstimateXQuad2;
using fw::RegEstimateY;
// These aliases let the tables read like the calculator's names; the estimate entries are named
// directly through the using-declarations.
void (*const CoefA)() = fw::RegressionCoefA;
void (*const CoefB)() = fw::RegressionCoefB;
void (*const CoefC)() = fw::RegressionCoefC;
void (*const CorrR)() = fw::RegressionCorrelationR;

// The vector is built once, on the first call, and handed out by reference.
const std::vector<RegressionCase>& Cases() {
  static const std::vector<RegressionCase> cases = {
      {"linear y = 2x + 1",
       2,
       false,
       {{"1", "3"}, {"2", "5"}, {"3", "7"}},
       {{"a", CoefA, nullptr, "2", 0},
        {"b", CoefB, nullptr, "1", 0},
        {"r", CorrR, nullptr, "1", 0},
        {"ŷ(4)", RegEstimateY, "4", "9", 0},
        {"x̂(9)", RegEstimateX, "9", "4", 0},
        {"c of the same data is the quadratic's", CoefC, nullptr, "1", 0}}},
      {"falling line, with frequencies",
       2,
       true,
       {{"1", "3", "2"}, {"2", "1", "0.5"}, {"3", "-1", "1"}, {"5", "100", "0"}},
       {{"a", CoefA, nullptr, "-2", 0}, {"b", CoefB, nullptr, "5", 0}, {"r", CorrR, nullptr, "-1", 0}}},
      {"all x equal",
       2,
       false,
       {{"2", "1"}, {"2", "5"}},
       {{"a", CoefA, nullptr, "special:F3", 3},
        {"b", CoefB, nullptr, "special:F3", 3},
        {"r", CorrR, nullptr, "special:F3", 3},
        {"ŷ", RegEstimateY, "1", "special:F3", 3}}},
      {"no rows",
       2,
       false,
       {},
       {{"a", CoefA, nullptr, "special:F3", 3},
        {"r", CorrR, nullptr, "special:F3", 3},
        {"x̂", RegEstimateX, "1", "special:F3", 3},
        {"x̂1", RegEstimateXQuad1, "1", "special:F3", 3}}},
      {"a special argument comes back as it is",
       2,
       false,
       {{"1", "3"}, {"2", "5"}},
       {{"ŷ", RegEstimateY, "special:F2", "special:F2", 2},
        {"x̂2", RegEstimateXQuad2, "special:F1", "special:F1", 1}}},
      {"quadratic y = x² + 1",
       3,
       false,
       {{"0", "1"}, {"1", "2"}, {"2", "5"}, {"3", "10"}},
       {{"a", CoefA, nullptr, "1", 0},
        {"b", CoefB, nullptr, "0", 0},
        {"c", CoefC, nullptr, "1", 0},
        {"ŷ(4)", RegEstimateY, "4", "17", 0},
        {"x̂1(5)", RegEstimateXQuad1, "5", "2", 0},
        {"x̂2(5)", RegEstimateXQuad2, "5", "-2", 0},
        {"x̂1(0): no real root", RegEstimateXQuad1, "0", "special:F3", 3},
        {"x̂2(0)", RegEstimateXQuad2, "0", "special:F3", 3},
        // x̂ and r are the linear regression's, y = 3x.
        {"x̂ is linear", RegEstimateX, "9", "3", 0},
        {"r is linear", CorrR, nullptr, "~9.583148474999098698|e-1", 0}}},
      {"quadratic with two distinct x",
       3,
       false,
       {{"1", "1"}, {"1", "2"}, {"2", "3"}},
       {{"a", CoefA, nullptr, "special:F3", 3},
        {"b", CoefB, nullptr, "special:F3", 3},
        {"c", CoefC, nullptr, "special:F3", 3},
        {"ŷ", RegEstimateY, "1", "special:F3", 3}}},
      {"logarithmic y = 1 + 2 ln x",
       4,
       false,
       {{"1", "1"}, {"2.7182818284590452353603", "3"}, {"7.3890560989306502272304", "5"}},
       {{"a", CoefA, nullptr, "1", 0},
        {"b", CoefB, nullptr, "2", 0},
        {"r", CorrR, nullptr, "1", 0},
        {"x̂(3)", RegEstimateX, "3", "~2.718281828459045235", 0}}},
      {"logarithmic with an x of 0",
       4,
       false,
       {{"1", "1"}, {"0", "3"}},
       {{"a", CoefA, nullptr, "special:F3", 3}, {"b", CoefB, nullptr, "special:F3", 3}}},
      {"e-exponential y = 2e^(0.5x)",
       5,
       false,
       {{"0", "2"}, {"2", "5.4365636569180904707205"}, {"4", "14.778112197861300454461"}},
       {{"a", CoefA, nullptr, "2", 0},
        {"b", CoefB, nullptr, "0.5", 0},
        {"ŷ(2)", RegEstimateY, "2", "~5.436563656918090470", 0},
        {"x̂ of a negative y", RegEstimateX, "-1", "special:F3", 3}}},
      {"ab-exponential y = 3·2^x",
       6,
       false,
       {{"0", "3"}, {"1", "6"}, {"3", "24"}},
       {{"a", CoefA, nullptr, "3", 0},
        {"b", CoefB, nullptr, "2", 0},
        {"r", CorrR, nullptr, "1", 0},
        {"ŷ(2)", RegEstimateY, "2", "12", 0},
        {"x̂(48)", RegEstimateX, "48", "4", 0}}},
      {"power y = 2x³",
       7,
       false,
       {{"1", "2"}, {"2", "16"}, {"3", "54"}},
       {{"a", CoefA, nullptr, "2", 0},
        {"b", CoefB, nullptr, "3", 0},
        {"ŷ(4)", RegEstimateY, "4", "128", 0},
        {"x̂(250)", RegEstimateX, "250", "5", 0}}},
      {"power with a negative y",
       7,
       false,
       {{"1", "2"}, {"2", "-16"}, {"3", "54"}},
       {{"a", CoefA, nullptr, "special:F3", 3}, {"b", CoefB, nullptr, "special:F3", 3}}},
      {"inverse y = 1 + 2/x",
       8,
       false,
       {{"1", "3"}, {"2", "2"}, {"4", "1.5"}},
       {{"a", CoefA, nullptr, "1", 0},
        {"b", CoefB, nullptr, "2", 0},
        {"r", CorrR, nullptr, "1", 0},
        {"ŷ(8)", RegEstimateY, "8", "1.25", 0},
        {"x̂(2)", RegEstimateX, "2", "2", 0},
        {"x̂ of y = a", RegEstimateX, "1", "special:F3", 3}}},
      {"inverse with an x of 0",
       8,
       false,
       {{"1", "3"}, {"0", "2"}},
       {{"a", CoefA, nullptr, "special:F3", 3}, {"r", CorrR, nullptr, "special:F3", 3}}},
  };
  return cases;
}

// Every case gets fresh data and its own cleared cache; within a case, asks share whatever the
// first ask stored.
TEST_F(RegressionTest, EntriesGiveTheModelsValues) {
  OnFirmware([] {
    for (const RegressionCase& data : Cases()) {
      SetData(data.mode_sub, data.frequencies, data.rows);
      for (const Ask& ask : data.asks) Check(data.name, ask);
    }
  });
}

TEST_F(RegressionTest, FailuresBeforeTheSumsLeaveTheCacheEmptyAndAfterThemFull) {
  OnFirmware([] {
    // Logarithmic type with an x of 0: ln 0 fails while the sums are being formed, so the flag
    // must stay 0.
    SetData(4, false, {{"1", "1"}, {"0", "3"}});
    uint8_t kind = 0;
    // Only the cache flag matters here, so the result and kind are not checked.
    Ask1(CoefA, nullptr, &kind);
    EXPECT_EQ(fw::IsStatBIOSok, 0) << "ln 0: nothing summed";
    // All x are equal, so the sums complete and the fit then fails on a zero spread of x. The kind
    // is 3, yet the flag is already 1.
    SetData(2, false, {{"2", "1"}, {"2", "5"}});
    Ask1(CoefA, nullptr, &kind);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(fw::IsStatBIOSok, 1) << "the sums were formed before the division failed";
  });
}

// Outside the regression sub-modes nothing is computed and no table is indexed.
TEST_F(RegressionTest, EveryEntryRefusesOutsideTheRegressionSubModes) {
  OnFirmware([] {
    // 0 and 1 lie below the regression types and 9 and 0xFF above them.
    for (uint8_t mode_sub : {0, 1, 9, 0xFF}) {
      for (uint8_t cache : {0, 1}) {
        // One-value rows, as in one-variable data.
        SetData(mode_sub, false, {{"1"}, {"2"}, {"3"}, {"4"}});
        // The flag is set after SetData, which clears it, to prove that no entry reads, sets or
        // clears the flag outside the regression sub-modes.
        fw::IsStatBIOSok = cache;
        for (void (*entry)() :
             {CoefA, CoefB, CoefC, CorrR, RegEstimateX, RegEstimateY, RegEstimateXQuad1, RegEstimateXQuad2}) {
          uint8_t kind = 0;
          EXPECT_TRUE(SameNumber(Ask1(entry, "2", &kind), Num("special:F3"))) << int{mode_sub};
          EXPECT_EQ(kind, 3) << int{mode_sub};
          EXPECT_EQ(fw::IsStatBIOSok, cache) << int{mode_sub};
        }
      }
    }
  });
}

// After a, b, r and ŷ take the sums from the cache: a y changed behind it that is not the
// minimum does not reach them, while x0, y0 and n are formed afresh.
TEST_F(RegressionTest, LaterRequestsReadTheSumsFromTheCache) {
  OnFirmware([] {
    const std::vector<StatRow> rows = {{"1", "2"}, {"2", "3"}, {"4", "7"}, {"5", "8"}};
    SetData(2, false, rows);
    uint8_t kind = 0;
    // The first call fills the cache, and r and ŷ below read it; these three are the references
    // for the same data.
    const fw::BcdNumber fresh_b = Ask1(CoefB, nullptr, &kind);
    const fw::BcdNumber fresh_r = Ask1(CorrR, nullptr, &kind);
    const fw::BcdNumber fresh_y = Ask1(RegEstimateY, "10", &kind);
    // Clearing the cache and filling it through a shows that the sums a stores serve b, r and ŷ as
    // well.
    SetData(2, false, rows);
    Ask1(CoefA, nullptr, &kind);
    EXPECT_EQ(fw::IsStatBIOSok, 1);
    // Cell 5 is the third row's y (rows of two cells). It changes from 7 to 70 while the flag
    // stays 1.
    PutNumber(fw::StatList.Address() + 14 * 5, Num("70"));  // row 3's y
    EXPECT_TRUE(SameNumber(Ask1(CoefB, nullptr, &kind), fresh_b));
    EXPECT_TRUE(SameNumber(Ask1(CorrR, nullptr, &kind), fresh_r));
    EXPECT_TRUE(SameNumber(Ask1(RegEstimateY, "10", &kind), fresh_y));
    // One row more is counted afresh, so the cached sums no longer fit the fit's n.
    fw::xListLine = 5;
    // Cells 8 and 9 are the fifth row's x and y, added without clearing the cache.
    PutNumber(fw::StatList.Address() + 14 * 8, Num("6"));
    PutNumber(fw::StatList.Address() + 14 * 9, Num("7"));
    EXPECT_FALSE(SameNumber(Ask1(CoefB, nullptr, &kind), fresh_b));
  });
}

// A cache stored while x̂ or r ran in the quadratic sub-mode holds every quadratic sum.
TEST_F(RegressionTest, QuadraticSubModeCacheIsCompleteWhateverFilledIt) {
  OnFirmware([] {
    const std::vector<StatRow> rows = {{"1", "2"}, {"2", "3.5"}, {"4", "7"}, {"5", "11"}, {"7", "30"}};
    SetData(3, false, rows);
    uint8_t kind = 0;
    // The references a, b and c come from a cache filled by a.
    const fw::BcdNumber a = Ask1(CoefA, nullptr, &kind);
    const fw::BcdNumber b = Ask1(CoefB, nullptr, &kind);
    const fw::BcdNumber c = Ask1(CoefC, nullptr, &kind);
    for (void (*first)() : {CorrR, RegEstimateX}) {
      SetData(3, false, rows);
      // CorrR ignores the "5"; Ask1 places it for every entry alike.
      Ask1(first, "5", &kind);
      // The cache stored by r or x̂ must serve a, b and c and give the same values as a cache
      // filled by a.
      EXPECT_EQ(fw::IsStatBIOSok, 1);
      EXPECT_TRUE(SameNumber(Ask1(CoefA, nullptr, &kind), a));
      EXPECT_TRUE(SameNumber(Ask1(CoefB, nullptr, &kind), b));
      EXPECT_TRUE(SameNumber(Ask1(CoefC, nullptr, &kind), c));
    }
  });
}

// c (or x̂1, x̂2) asked in another sub-mode neither reads that type's cache as plain sums
// nor leaves plain sums behind for it.
TEST_F(RegressionTest, QuadraticFitOutsideItsSubModeLeavesTheCacheAlone) {
  OnFirmware([] {
    const std::vector<StatRow> rows = {{"1", "2"}, {"2", "3.5"}, {"4", "7"}, {"5", "11"}};
    // The logarithmic a, computed from fresh sums, is the reference for this sub-mode.
    SetData(4, false, rows);
    uint8_t kind = 0;
    const fw::BcdNumber a = Ask1(CoefA, nullptr, &kind);
    SetData(3, false, rows);
    // The quadratic c from its own sub-mode. Below, c asked in sub-mode 4 must give the same
    // value, so c is always the quadratic's fit.
    const fw::BcdNumber quadratic_c = Ask1(CoefC, nullptr, &kind);
    for (void (*first)() : {CoefC, RegEstimateXQuad1}) {
      SetData(4, false, rows);
      Ask1(first, "5", &kind);
      // Asked in sub-mode 4, c or x̂1 stores nothing, so the flag stays 0 and a is summed afresh.
      EXPECT_EQ(fw::IsStatBIOSok, 0);
      EXPECT_TRUE(SameNumber(Ask1(CoefA, nullptr, &kind), a));
      EXPECT_TRUE(SameNumber(Ask1(CoefC, nullptr, &kind), quadratic_c))
          << "a's cache is not read as plain sums";
    }
  });
}

TEST_F(RegressionTest, TheTablesReachTheEntries) {
  OnFirmware([] {
    SetData(2, false, {{"1", "3"}, {"2", "5"}, {"3", "7"}});
    // Table slots 17 to 20 against the line y = 2x + 1. The expected values are those that CoefA,
    // CoefB, CoefC and CorrR give for this data in the first case: 2, 1, 1 and 1.
    const std::vector<std::pair<int, const char*>> slots = {{17, "2"}, {18, "1"}, {19, "1"}, {20, "1"}};
    for (const auto& [slot, expected] : slots) {
      uint8_t kind = 0;
      EXPECT_TRUE(SameNumber(Ask1(fw::StatVariableTable[slot], nullptr, &kind), Num(expected))) << slot;
    }
    // The native callers get the entries' kinds.
    fw::BcdNumber number{};
    // The overloads that take a BcdNumber by reference write the result into it and return the
    // kind that the register entries leave in R0.
    EXPECT_EQ(fw::RegressionCoefA(number), 0);
    EXPECT_TRUE(SameNumber(number, Num("2")));
    EXPECT_EQ(fw::RegressionCorrelationR(number), 0);
    EXPECT_TRUE(SameNumber(number, Num("1")));
    // All x are equal, so b fails with kind 3 through the native call as well.
    SetData(2, false, {{"2", "1"}, {"2", "5"}});
    EXPECT_EQ(fw::RegressionCoefB(number), 3);
    EXPECT_TRUE(SameNumber(number, Num("special:F3")));
  });
}

}  // namespace

namespace {

// AC queued before the fit: the sums' break poll takes it, and nothing is cached.
TEST(RegressionBreakTest, AcDuringTheSumsGivesKindOne) {
  // The sub-mode and entry of one case; the chosen pairs cover all four coefficient entries and
  // two estimates across several types.
  struct BreakCase {
    uint8_t mode_sub;
    void (*entry)();
  };
  for (const BreakCase& c :
       {BreakCase{2, CoefA}, BreakCase{2, CoefB}, BreakCase{3, CoefC}, BreakCase{3, CorrR},
        BreakCase{5, RegEstimateY}, BreakCase{8, RegEstimateXQuad1}}) {
    // A new machine for each case, so each case's AC key is queued once and taken by that case's
    // run.
    MachineHarness machine;
    const auto ac = KeyPairOf(35);
    // The key is pushed before the firmware thread starts, so the first break poll inside the sums
    // finds it.
    machine.Control().PushKey(ac.bKI, ac.bKO);
    fw::BcdNumber got{};
    uint8_t kind = 0xEE;
    // Both values are assigned inside the body; the ASSERT stops the test if the body did not run.
    uint8_t cache_flag = 0xEE;
    ASSERT_TRUE(RunOnFirmwareThread(machine, [&] {
      fw::MODE_Main = fw::ModeStatistics;
      fw::MODE_sub = c.mode_sub;
      fw::IsFrequency = 0;
      fw::xListLine = 20;
      for (unsigned cell = 0; cell < 40; ++cell)
        PutNumber(static_cast<uint16_t>(fw::StatList.Address() + 14 * cell), Num(std::to_string(cell + 1)));
      fw::IsStatBIOSok = 0;
      // LastKey is cleared, so the value checked afterwards comes from the poll during the sums.
      fw::LastKey = 0;
      PutNumber(NumberAddressA, Num("2"));
      emu::Regs.SetER(0, NumberAddressA);
      c.entry();
      kind = emu::Regs.R[0];
      got = NumberAt(NumberAddressA);
      cache_flag = fw::IsStatBIOSok;
    }));
    EXPECT_EQ(kind, 1) << int{c.mode_sub};
    EXPECT_TRUE(SameNumber(got, Num("special:F1"))) << int{c.mode_sub};
    // A break leaves no cached sums, unlike the division failure in the cache test.
    EXPECT_EQ(cache_flag, 0) << int{c.mode_sub};
    EXPECT_EQ(machine.Variable("LastKey"), 0x1004u) << int{c.mode_sub};
  }
}

}  // namespace
