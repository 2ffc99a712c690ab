// The statistics variables on small lists whose answers are known by hand, the failure
// kinds, and the sum cache's behaviour seen from the entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/eval/stat_variable_table.h"
#include "firmware/statcalc/stat_token_functions.h"
#include "firmware/statcalc/statistics/stat_quartiles.h"
#include "firmware/statcalc/statistics/stat_variable_entries.h"
#include "tests/firmware/statcalc/stat_list_fixture.h"

namespace {

using namespace dorvelle::test;

// One entry to run: `entry` takes no arguments and is called through Run, which also reports the
// failure kind; `expected` goes through Num, so a failure is compared as the special value it
// yields, and in these cases the kind is 0 on success and 3 beside every special:F3.
struct EntryCase {
  const char* name;
  void (*entry)();
  const char* expected;  // a decimal, or "special:F3"
  uint8_t kind;
};

// One data set for SetData: mode_sub is 1 for a single column and 2 for x and y columns in these
// cases, `frequencies` says whether each row ends in a frequency, and `entries` are checked on it
// in the listed order.
struct DataCase {
  const char* name;
  uint8_t mode_sub;
  bool frequencies;
  std::vector<StatRow> rows;
  std::vector<EntryCase> entries;
};

class StatEntryTableTest : public StatListTest {};

// The table is built once, on the first call. Worked checks: frequencies 2, 0, 1 for x = 1, 2, 3
// give Σx = 1·2 + 3·1 = 5 and Σx² = 2 + 9 = 11; for the pairs with frequencies, Σy = 2 + 2·5 − 3 =
// 9, Σx²y = 2 + 4·5·2 − 16·3 = −6, ȳ = 9 / 4 = 2.25, σ²y = 63 / 4 − 2.25² = 10.6875 and s²y = (63
// − 4·2.25²) / 3 = 14.25.
const std::vector<DataCase>& Cases() {
  static const std::vector<DataCase> cases = {
      {"x = 1, 2, 3, 4",
       1,
       false,
       {{"1"}, {"2"}, {"3"}, {"4"}},
       {{"Σx²", fw::StatSumX2, "30", 0},
        {"Σx", fw::StatSumX, "10", 0},
        {"n", fw::StatCountN, "4", 0},
        {"Σx³", fw::StatSumX3, "100", 0},
        {"Σx⁴", fw::StatSumX4, "354", 0},
        {"minX", fw::StatMinX, "1", 0},
        {"maxX", fw::StatMaxX, "4", 0},
        {"mean", fw::StatMeanX, "2.5", 0},
        {"σx", fw::StatPopSdX, "1.1180339887498948482045", 0},
        {"sx", fw::StatSampleSdX, "1.2909944487358056283930", 0},
        {"σ²x", fw::StatPopVarX, "1.25", 0},
        {"s²x", fw::StatSampleVarX, "1.6666666666666666666666", 0},
        {"Q1", fw::StatQuartile1, "1", 0},
        {"Med", fw::StatMedian, "2.5", 0},
        {"Q3", fw::StatQuartile3, "3", 0},
        {"Σy refused without a y column", fw::StatSumY, "special:F3", 3},
        {"ȳ refused", fw::StatMeanY, "special:F3", 3},
        {"minY refused", fw::StatMinY, "special:F3", 3},
        {"s²y refused", fw::StatSampleVarY, "special:F3", 3}}},
      {"frequencies 2, 0, 1 for x = 1, 2, 3",
       1,
       true,
       {{"1", "2"}, {"2", "0"}, {"3", "1"}},
       {{"n", fw::StatCountN, "3", 0},
        {"Σx", fw::StatSumX, "5", 0},
        {"Σx²", fw::StatSumX2, "11", 0},
        {"minX", fw::StatMinX, "1", 0},
        {"maxX", fw::StatMaxX, "3", 0}}},
      {"zero frequencies passed over by the extremes",
       1,
       true,
       {{"5", "1"}, {"1", "0"}, {"1", "2"}, {"9", "0"}},
       {{"minX", fw::StatMinX, "1", 0}, {"maxX", fw::StatMaxX, "5", 0}}},
      {"all frequencies zero",
       1,
       true,
       {{"5", "0"}, {"6", "0"}},
       {{"minX", fw::StatMinX, "special:F3", 3},
        {"n", fw::StatCountN, "0", 0},
        {"mean", fw::StatMeanX, "special:F3", 3},
        {"Q1", fw::StatQuartile1, "special:F3", 3}}},
      {"one datum",
       1,
       false,
       {{"7"}},
       {{"σx", fw::StatPopSdX, "0", 0},
        {"sx", fw::StatSampleSdX, "special:F3", 3},
        {"Med", fw::StatMedian, "7", 0}}},
      {"no rows",
       1,
       false,
       {},
       {{"Σx", fw::StatSumX, "special:F3", 3},
        {"n", fw::StatCountN, "special:F3", 3},
        {"minX", fw::StatMinX, "special:F3", 3},
        {"σx", fw::StatPopSdX, "special:F3", 3},
        {"Q3", fw::StatQuartile3, "special:F3", 3}}},
      {"two variables with frequencies",
       2,
       true,
       {{"1", "2", "1"}, {"2", "5", "2"}, {"4", "-3", "1"}},
       {{"n", fw::StatCountN, "4", 0},
        {"Σy", fw::StatSumY, "9", 0},
        {"Σy²", fw::StatSumY2, "63", 0},
        {"Σxy", fw::StatSumXY, "10", 0},
        {"Σx²y", fw::StatSumX2Y, "-6", 0},
        {"minY", fw::StatMinY, "-3", 0},
        {"maxY", fw::StatMaxY, "5", 0},
        {"ȳ", fw::StatMeanY, "2.25", 0},
        {"σ²y", fw::StatPopVarY, "10.6875", 0},
        {"s²y", fw::StatSampleVarY, "14.25", 0},
        {"quartiles refused for pairs", fw::StatQuartile1, "special:F3", 3}}},
  };
  return cases;
}

TEST_F(StatEntryTableTest, EntriesGiveTheirVariables) {
  for (const DataCase& data : Cases()) {
    SetData(data.mode_sub, data.frequencies, data.rows);
    for (const EntryCase& c : data.entries) {
      // 0xEE is a kind no case expects, so an entry that leaves the kind unwritten fails the
      // check.
      uint8_t kind = 0xEE;
      const fw::BcdNumber got = Run(c.entry, &kind);
      EXPECT_TRUE(SameNumber(got, Num(c.expected))) << data.name << ": " << c.name;
      EXPECT_EQ(kind, c.kind) << data.name << ": " << c.name;
    }
  }
}

// StatVariableTable is indexed by slot; on the data 1, 2, 3, 4 each expected value is one of the
// answers the first data set lists, such as 30 for Σx² at slot 2 and 1.25 for σ²x at slot 29.
TEST_F(StatEntryTableTest, TableSlotsReachTheEntries) {
  SetData(1, false, {{"1"}, {"2"}, {"3"}, {"4"}});
  const std::vector<std::pair<int, const char*>> slots = {{2, "30"},   {3, "10"},   {4, "4"},  {11, "1"},
                                                          {12, "4"},   {15, "2.5"}, {26, "1"}, {27, "3"},
                                                          {28, "2.5"}, {29, "1.25"}};
  for (const auto& [slot, expected] : slots)
    EXPECT_TRUE(SameNumber(Run(fw::StatVariableTable[slot]), Num(expected))) << "slot " << slot;
}

// With data 1, 2, 3, 4 the variate of 4 is (4 − 2.5) / σx = 1.5 / 1.1180339887… = 1.3416407864…;
// CallEntry returns the status and the answer replaces the argument in place, and only the first
// 21 characters of its text are compared.
TEST_F(StatEntryTableTest, StandardisedVariate) {
  SetData(1, false, {{"1"}, {"2"}, {"3"}, {"4"}});
  PutNumber(NumberAddressA, Num("4"));
  EXPECT_EQ(CallEntry(fw::StatStandardize, NumberAddressA), 0);
  EXPECT_EQ(BcdText(NumberAt(NumberAddressA)).substr(0, 21), "1.3416407864998738178");
  // A special argument passes unchanged; equal data leave σx = 0 and a failed division.
  PutNumber(NumberAddressA, Num("special:F2"));
  EXPECT_EQ(CallEntry(fw::StatStandardize, NumberAddressA), 2);
  EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), Num("special:F2")));
  SetData(1, false, {{"5"}, {"5"}});
  PutNumber(NumberAddressA, Num("4"));
  EXPECT_EQ(CallEntry(fw::StatStandardize, NumberAddressA), 3);
}

// The first Σx fills the sum cache, shown by all CachedSums bits being set in STAT_FLAG_X. The
// first datum is then overwritten directly: Σx² still answers 1 + 4 + 9 = 14 from the cache, while
// maxX walks the list once, sees 100, and then keeps answering 100 even after the datum becomes
// −100. DataChanged drops both, so Σx = −100 + 2 + 3 = −95 and maxX = 3.
TEST_F(StatEntryTableTest, CachedSumsAnswerUntilTheDataChange) {
  SetData(1, false, {{"1"}, {"2"}, {"3"}});
  EXPECT_TRUE(SameNumber(Run(fw::StatSumX), Num("6")));
  EXPECT_EQ(fw::STAT_FLAG_X & fw::CachedSums, fw::CachedSums);
  PutNumber(fw::StatList.Address(), Num("100"));  // behind the cache's back
  EXPECT_TRUE(SameNumber(Run(fw::StatSumX2), Num("14")));
  EXPECT_TRUE(SameNumber(Run(fw::StatMaxX), Num("100")));  // not cached yet: walks
  PutNumber(fw::StatList.Address(), Num("-100"));
  EXPECT_TRUE(SameNumber(Run(fw::StatMaxX), Num("100")));
  DataChanged();
  EXPECT_TRUE(SameNumber(Run(fw::StatSumX), Num("-95")));
  EXPECT_TRUE(SameNumber(Run(fw::StatMaxX), Num("3")));
}

// Worked answers: 1 to 8 give Q1 2, Med 4.5, Q3 6, and 1 to 9 give 3, 5, 7; with frequencies 0.5,
// 0.5, 1 the total is 2 and the median sits at 20 and 30, giving 25. The list bytes must match
// their snapshot afterwards, so the entries leave the list's order as it was.
TEST_F(StatEntryTableTest, QuartileRule) {
  struct QuartileCase {
    const char* name;
    bool frequencies;
    std::vector<StatRow> rows;
    const char *q1, *med, *q3;
  };
  const std::vector<QuartileCase> cases = {
      {"eight values", false, {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}, {"8"}}, "2", "4.5", "6"},
      {"nine values", false, {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}, {"8"}, {"9"}}, "3", "5", "7"},
      {"unsorted", false, {{"3"}, {"1"}, {"2"}}, "1", "2", "3"},
      {"frequencies 1, 1", true, {{"10", "1"}, {"20", "1"}}, "10", "15", "20"},
      {"fractional frequencies", true, {{"10", "0.5"}, {"20", "0.5"}, {"30", "1"}}, "10", "25", "30"},
      {"one row covers both middle places", true, {{"4", "1"}, {"6", "2"}, {"9", "1"}}, "4", "6", "6"},
  };
  for (const QuartileCase& c : cases) {
    SetData(1, c.frequencies, c.rows);
    // Snapshot of 14 · 2 bytes per row, taken before the first quartile entry runs.
    const std::vector<uint8_t> list(fw::StatList.Data(), fw::StatList.Data() + 14 * 2 * c.rows.size());
    EXPECT_TRUE(SameNumber(Run(fw::StatQuartile1), Num(c.q1))) << c.name;
    // A successful quartile entry sets IsStatBIOSok to 1; the failure tests below expect 0.
    EXPECT_EQ(fw::IsStatBIOSok, 1) << c.name;
    EXPECT_TRUE(SameNumber(Run(fw::StatMedian), Num(c.med))) << c.name;
    EXPECT_TRUE(SameNumber(Run(fw::StatQuartile3), Num(c.q3))) << c.name;
    EXPECT_TRUE(std::equal(list.begin(), list.end(), fw::StatList.Data()))
        << c.name << ": the list was reordered";
  }
}

// A negative frequency, 1e10, 1e-10 or a special value each make the median fail with kind 3 and
// leave IsStatBIOSok 0.
TEST_F(StatEntryTableTest, UnusableFrequenciesGiveNoQuartiles) {
  for (const char* frequency : {"-1", "1e10", "1e-10", "special:F3"}) {
    SetData(1, true, {{"1", "1"}, {"2", frequency}});
    uint8_t kind = 0;
    EXPECT_TRUE(SameNumber(Run(fw::StatMedian, &kind), Num("special:F3"))) << frequency;
    EXPECT_EQ(kind, 3) << frequency;
    EXPECT_EQ(fw::IsStatBIOSok, 0) << frequency;
  }
}

TEST_F(StatEntryTableTest, QuartilesComeFromTheCacheAfterOneSort) {
  SetData(1, false, {{"4"}, {"1"}, {"3"}, {"2"}});
  EXPECT_TRUE(SameNumber(Run(fw::StatQuartile3), Num("3")));
  PutNumber(fw::StatList.Address(), Num("0.5"));
  EXPECT_TRUE(SameNumber(Run(fw::StatMedian), Num("2.5")));
  DataChanged();
  EXPECT_TRUE(SameNumber(Run(fw::StatMedian), Num("1.5")));
  EXPECT_TRUE(SameNumber(Run(fw::StatQuartile1), Num("0.5")));
}

// The stack pointer is set only 2240 + 40 bytes above the floor, too little for the 2240-byte copy
// of the list; Q1 must then fail with special F1 and kind 1, clear IsStatBIOSok and leave the
// marker byte 0x55 in the quartile cache unwritten.
TEST_F(StatEntryTableTest, NoRoomForTheCopy) {
  SetData(1, false, {{"1"}, {"2"}});
  fw::StatQuartileCache[0] = 0x55;
  emu::Regs.SP = static_cast<uint16_t>(emu::StackFloor + 2240 + 40);
  uint8_t kind = 0;
  EXPECT_TRUE(SameNumber(Run(fw::StatQuartile1, &kind), Num("special:F1")));
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(fw::IsStatBIOSok, 0);
  EXPECT_EQ(fw::StatQuartileCache[0], 0x55);
}

// With the row count forced past capacity, n is clamped to the 160 rows the 2240-byte list holds,
// and the median over those rows still succeeds with kind 0.
TEST_F(StatEntryTableTest, DamagedRowCountStaysInsideTheList) {
  SetData(1, false, {{"1"}});
  fw::xListLine = 250;        // the list holds at most 160 one-column rows
  fw::StatList[2240] = 0x99;  // the first byte past the list must not be read as data
  uint8_t kind = 0;
  EXPECT_TRUE(SameNumber(Run(fw::StatCountN, &kind), Num("160")));
  Run(fw::StatMedian, &kind);
  EXPECT_EQ(kind, 0);
}

}  // namespace
