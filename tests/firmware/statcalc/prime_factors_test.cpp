// The factor list against tests/oracle/integer_functions.txt (a sieve and trial division by
// the primes below 1000): every N to 20000 and 20000 random N below 10^10.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "firmware/number/bcd_number.h"
#include "firmware/statcalc/calculation_constants.h"
#include "firmware/statcalc/factor_list_work.h"
#include "firmware/statcalc/prime_factors.h"
#include "runtime/code_tables.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using dorvelle::test::BcdTest;
using dorvelle::test::Num;
using dorvelle::test::NumberAddressA;
using dorvelle::test::NumberAt;
using dorvelle::test::PutNumber;
using dorvelle::test::SameNumber;

constexpr uint8_t kUntouched = 0xEE;

class PrimeFactorsTest : public BcdTest {
 protected:
  // Factors N with the list area filled with a pattern; R0.
  uint8_t Factor(const fw::BcdNumber& n) {
    std::fill_n(emu::APPWORK.Data(), fw::FactorListEnd - emu::APPWORK.Address() + 16, kUntouched);
    PutNumber(NumberAddressA, n);
    return CallEntry(fw::PrimeFactorList, NumberAddressA);
  }

  // The list against "p^e" items: the count, each factor and its exponent.
  static ::testing::AssertionResult HasList(const std::vector<std::string>& items) {
    if (fw::ANS != items.size()) return ::testing::AssertionFailure() << "count " << int{fw::ANS};
    for (unsigned i = 0; i < items.size() && i < fw::FactorSlots; ++i) {
      const std::size_t caret = items[i].find('^');
      fw::BcdNumber factor{};
      std::copy_n(fw::OBCD.Data() + i * fw::BcdBytes, fw::BcdBytes, factor.begin());
      if (auto same = SameNumber(factor, Num(items[i].substr(0, caret))); !same)
        return same << " (factor " << i << ")";
      if (fw::TIMES[i] != std::stoi(items[i].substr(caret + 1)))
        return ::testing::AssertionFailure() << "exponent " << i << " is " << int{fw::TIMES[i]};
    }
    return ::testing::AssertionSuccess();
  }

  // Nothing past the last factor (nor its exponent) was written.
  static ::testing::AssertionResult WrittenOnlyUpToTheLastFactor() {
    const unsigned count = fw::ANS;
    for (unsigned i = std::max(count, 1u); i < fw::FactorSlots; ++i)
      if (fw::TIMES[i] != kUntouched) return ::testing::AssertionFailure() << "exponent " << i << " written";
    const unsigned first_free = fw::OBCD.Address() + count * fw::BcdBytes - emu::APPWORK.Address();
    for (unsigned a = first_free; a < fw::FactorListEnd - emu::APPWORK.Address() + 16; ++a)
      if (emu::APPWORK[a] != kUntouched)
        return ::testing::AssertionFailure() << "APPWORK+" << a << " written";
    return ::testing::AssertionSuccess();
  }
};

TEST_F(PrimeFactorsTest, EveryRowOfTheOracle) {
  unsigned rows = 0;
  for (const auto& row : dorvelle::test::ReadOracleTable("integer_functions.txt")) {
    if (row.fields[0] != "factor") continue;
    const fw::BcdNumber n = Num(row.fields[1]);
    const uint8_t status = Factor(n);
    ASSERT_EQ(status, std::stoi(row.fields[2])) << row.line;
    ASSERT_TRUE(HasList({row.fields.begin() + 3, row.fields.end()})) << row.line;
    ASSERT_TRUE(SameNumber(NumberAt(NumberAddressA), n)) << row.line << ": the input";
    ASSERT_TRUE(WrittenOnlyUpToTheLastFactor()) << row.line;
    ++rows;
  }
  EXPECT_GT(rows, 40000u);
}

TEST_F(PrimeFactorsTest, TheSkipTableDecidesWhichDivisorsAreTried) {
  // Object 35 as the data image holds it: 49, 119 and the last entry, 989.
  const uint16_t table = emu::DataObjectAddress(fw::CompositeSkipTable.data());
  ASSERT_NE(table, 0);
  const uint8_t* image = &emu::DataImage[table];
  EXPECT_EQ(image[0], 0x90);
  EXPECT_EQ(image[1], 0x04);
  EXPECT_EQ(image[6], 0x19);
  EXPECT_EQ(image[7], 0x01);
  EXPECT_EQ(image[198], 0x89);
  EXPECT_EQ(image[199], 0x09);

  EXPECT_EQ(Factor(Num("1005973")), 0);  // 997 x 1009
  EXPECT_TRUE(HasList({"997^1", "1009^1"}));

  // Without the skips composites use up the 168 divisors before 997 is reached.
  std::array<uint8_t, 200> kept{};
  std::copy_n(image, kept.size(), kept.begin());
  std::fill_n(&emu::DataImage[table], kept.size(), 0);
  const uint8_t status = Factor(Num("1005973"));
  const auto list = HasList({"1005973^1"});
  std::copy(kept.begin(), kept.end(), &emu::DataImage[table]);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(list);
}

TEST_F(PrimeFactorsTest, BeyondTheCallersRangeTheListStopsAtItsLastSlot) {
  // The product of the first 14 primes: a 14th slot's exponent byte would be the first
  // factor's first byte, so the list ends with 13 factors and reports the rest unsplit.
  EXPECT_EQ(Factor(Num("13082761331670030")), 1);
  EXPECT_TRUE(HasList(
      {"2^1", "3^1", "5^1", "7^1", "11^1", "13^1", "17^1", "19^1", "23^1", "29^1", "31^1", "37^1", "41^1"}));
  EXPECT_TRUE(WrittenOnlyUpToTheLastFactor());
}

}  // namespace
