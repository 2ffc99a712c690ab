// The statistics variables of random lists against the independent model of
// tests/oracle/stat_sums.py, digit for digit, and NIST's NumAcc1-4 against their certified
// mean and standard deviation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "firmware/statcalc/statistics/stat_kernels.h"
#include "firmware/statcalc/statistics/stat_quartiles.h"
#include "firmware/statcalc/statistics/stat_variable_entries.h"
#include "firmware/statcalc/statistics/stat_work_frame.h"
#include "tests/firmware/statcalc/stat_list_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;

// Maps the entry names used in the oracle table to the entry functions; built once on first call.
const std::map<std::string, void (*)()>& Entries() {
  static const std::map<std::string, void (*)()> entries = {
      {"n", fw::StatCountN},
      {"sumx", fw::StatSumX},
      {"sumx2", fw::StatSumX2},
      {"sumx3", fw::StatSumX3},
      {"sumx4", fw::StatSumX4},
      {"meanx", fw::StatMeanX},
      {"popvarx", fw::StatPopVarX},
      {"samplevarx", fw::StatSampleVarX},
      {"popsdx", fw::StatPopSdX},
      {"samplesdx", fw::StatSampleSdX},
      {"minx", fw::StatMinX},
      {"maxx", fw::StatMaxX},
      {"sumy", fw::StatSumY},
      {"sumy2", fw::StatSumY2},
      {"meany", fw::StatMeanY},
      {"popvary", fw::StatPopVarY},
      {"samplevary", fw::StatSampleVarY},
      {"popsdy", fw::StatPopSdY},
      {"samplesdy", fw::StatSampleSdY},
      {"miny", fw::StatMinY},
      {"maxy", fw::StatMaxY},
      {"sumxy", fw::StatSumXY},
      {"sumx2y", fw::StatSumX2Y},
      {"q1", fw::StatQuartile1},
      {"med", fw::StatMedian},
      {"q3", fw::StatQuartile3},
  };
  return entries;
}

class StatSumsOracleTest : public StatListTest {
 protected:
  // An L row holds the type in field 2, the frequency flag in field 3 and the row count in field
  // 4, then the cells row-major from field 5. For example, type 2 with frequencies has 3 columns,
  // so row r, column c sits at field 5+3r+c.
  void Load(const OracleRow& row) {
    const uint8_t type = static_cast<uint8_t>(std::stoi(row.fields[2]));
    const bool frequencies = row.fields[3] == "1";
    const unsigned rows = static_cast<unsigned>(std::stoi(row.fields[4]));
    const unsigned columns = (type == 1 ? 1u : 2u) + (frequencies ? 1u : 0u);
    std::vector<StatRow> data(rows);
    for (unsigned r = 0; r < rows; ++r)
      for (unsigned c = 0; c < columns; ++c) data[r].push_back(row.fields[5 + r * columns + c]);
    SetData(type, frequencies, data);
  }
};

TEST_F(StatSumsOracleTest, EveryVariableMatchesTheModel) {
  const auto table = ReadOracleTable("stat_sums.txt");
  ASSERT_GT(table.size(), 1000u);
  unsigned checked = 0;
  // L rows replace the data (SetData also clears the caches), and E rows check one entry against
  // it; all other row kinds are skipped here.
  for (const OracleRow& row : table) {
    if (row.fields[0] == "L") {
      Load(row);
      continue;
    }
    if (row.fields[0] != "E") continue;
    const auto entry = Entries().find(row.fields[2]);
    ASSERT_NE(entry, Entries().end()) << row.line;
    // An INVALID answer must come back as the special F3 number with status 3; otherwise the
    // status is 0.
    const bool invalid = row.fields[3] == "INVALID";
    uint8_t kind = 0xEE;
    const fw::BcdNumber got = Run(entry->second, &kind);
    EXPECT_TRUE(SameNumber(got, Num(invalid ? "special:F3" : row.fields[3]))) << row.line;
    EXPECT_EQ(kind, invalid ? 3 : 0) << row.line;
    // Every second ask of the same list is served from a cache; clear now and then so that
    // both roads are taken.
    if (++checked % 3 == 0) DataChanged();
  }
}

// The kernels under the regressions' selectors, read from the frame before any snap.
TEST_F(StatSumsOracleTest, KernelsUnderShiftAndReciprocalSelectors) {
  const std::map<std::string, void (*)()> kernels = {{"sum", fw::StatSumKernel},
                                                     {"power", fw::StatPowerSumKernel},
                                                     {"xy", fw::StatSumXYKernel},
                                                     {"x2y", fw::StatSumX2YKernel}};
  unsigned checked = 0;
  // K rows give the kernel in field 2, R12 in field 3, the x and y shifts in fields 4 and 5, the
  // slot to read in field 6 and the expected number in field 7. An L row is loaded and then falls
  // through to the K test, which skips it.
  for (const OracleRow& row : ReadOracleTable("stat_sums.txt")) {
    if (row.fields[0] == "L") Load(row);
    if (row.fields[0] != "K") continue;
    const bool invalid = row.fields[7] == "INVALID";
    fw::BcdNumber got{};
    {
      fw::StatWorkFrame frame(NumberAddressA);
      PutNumber(fw::StatSlot(fw::SlotShiftX), Num(row.fields[4]));
      PutNumber(fw::StatSlot(fw::SlotShiftY), Num(row.fields[5]));
      emu::Regs.R[12] = static_cast<uint8_t>(std::stoi(row.fields[3]));
      kernels.at(row.fields[2])();
      // Read while the frame exists, since the slot lies inside it.
      got = NumberAt(fw::StatSlot(static_cast<unsigned>(std::stoi(row.fields[6]))));
    }
    EXPECT_TRUE(SameNumber(got, Num(invalid ? "special:F3" : row.fields[7]))) << row.line;
    EXPECT_EQ(fw::STAT_FLAG_X | fw::STAT_FLAG_Y, 0) << row.line << ": these selectors never cache";
    ++checked;
  }
  EXPECT_GT(checked, 400u);
}

// |actual - expected| from the digits of both, exact up to the last digit of either.
long double Distance(const fw::BcdNumber& actual, const std::string& expected) {
  ExactDecimal a = DecimalFromNumber(actual);
  ExactDecimal e = DecimalFromText(expected);
  // A zero takes the other side's exponent, so it never forces a scaling shift.
  if (a.mantissa == 0) a.exponent = e.exponent;
  if (e.mantissa == 0) e.exponent = a.exponent;
  const int shift = std::abs(a.exponent - e.exponent);
  // More than 12 digits of alignment returns infinity, which fails any bound.
  if (shift > 12) return HUGE_VALL;
  // Worked example: actual 12345e−4 against expected 1235e−3 gives a shift of 1. The expected side
  // scales to 12350e−4, the difference is 5, and the distance is 5e−4.
  ExactDecimal& higher = a.exponent > e.exponent ? a : e;
  for (int i = 0; i < shift; ++i) higher.mantissa *= 10;
  higher.exponent -= shift;
  const __int128 signed_a = a.negative ? -a.mantissa : a.mantissa;
  const __int128 signed_e = e.negative ? -e.mantissa : e.mantissa;
  const __int128 difference = signed_a > signed_e ? signed_a - signed_e : signed_e - signed_a;
  // Both exponents are equal after the scaling, so a's serves for both.
  return static_cast<long double>(difference) * std::pow(10.0L, a.exponent);
}

// The logarithmic selectors, within the bound the model gives each sum.
TEST_F(StatSumsOracleTest, KernelsUnderLogarithmicSelectors) {
  const std::map<std::string, void (*)()> kernels = {{"sum", fw::StatSumKernel}, {"xy", fw::StatSumXYKernel}};
  unsigned checked = 0;
  for (const OracleRow& row : ReadOracleTable("stat_sums.txt")) {
    if (row.fields[0] == "L") Load(row);
    if (row.fields[0] != "T") continue;
    fw::BcdNumber got{};
    {
      fw::StatWorkFrame frame(NumberAddressA);
      PutNumber(fw::StatSlot(fw::SlotShiftX), Num(row.fields[4]));
      PutNumber(fw::StatSlot(fw::SlotShiftY), Num(row.fields[5]));
      emu::Regs.R[12] = static_cast<uint8_t>(std::stoi(row.fields[3]));
      kernels.at(row.fields[2])();
      got = NumberAt(fw::StatSlot(static_cast<unsigned>(std::stoi(row.fields[6]))));
    }
    // A first byte of 0xF0 or more marks a special number, and such a result has no distance to
    // measure.
    ASSERT_LT(got[0], 0xF0) << row.line;
    // Field 8 holds the largest error the model allows for this sum.
    EXPECT_LE(Distance(got, row.fields[7]), std::strtold(row.fields[8].c_str(), nullptr))
        << row.line << " got " << BcdText(got);
    ++checked;
  }
  EXPECT_GT(checked, 50u);
}

TEST_F(StatSumsOracleTest, NistNumAccMeanAndDeviationToFifteenDigits) {
  unsigned certified = 0;
  for (const OracleRow& row : ReadOracleTable("stat_sums.txt")) {
    if (row.fields[0] == "L") Load(row);
    if (row.fields[0] != "C") continue;
    // C rows name an entry in field 2 and give the certified value in field 3.
    const fw::BcdNumber got = Run(Entries().at(row.fields[2]));
    const long double value = std::strtold(BcdText(got).c_str(), nullptr);
    const long double truth = std::strtold(row.fields[3].c_str(), nullptr);
    // One unit of the 15th significant digit: for 10000002, floor(log10) is 7 and the unit is
    // 1e−7; the error must stay below 0.6 of it.
    const long double unit15 = std::pow(10.0L, std::floor(std::log10(truth)) - 14);
    EXPECT_LT(std::fabs(value - truth), 0.6L * unit15) << row.line << " got " << BcdText(got);
    ++certified;
  }
  // Four NumAcc sets, each with a mean and a deviation row.
  EXPECT_EQ(certified, 8u);
}

}  // namespace
