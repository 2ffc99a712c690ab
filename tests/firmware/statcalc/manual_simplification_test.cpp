// The simplify command's routines against tests/oracle/integer_functions.txt (a sieve,
// math.gcd, fractions): the smallest prime factor of every N below 10000, the step-by-step
// walk of fractions to their reduced form, and typed divisors.
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "firmware/number/bcd_number.h"
#include "firmware/statcalc/manual_simplification.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using dorvelle::test::BcdTest;
using dorvelle::test::Fraction;
using dorvelle::test::Hex;
using dorvelle::test::Num;
using dorvelle::test::NumberAddressA;
using dorvelle::test::NumberAt;
using dorvelle::test::PutNumber;
using dorvelle::test::SameNumber;

// The value and, 28 bytes on, the divisor slot, as the scanner lays out its operand.
constexpr uint16_t kValue = NumberAddressA;
// Each call takes both slot addresses and is checked on both slots afterwards, so the divisor slot
// works as an output as well as an input.
constexpr uint16_t kDivisorSlot = kValue + 28;
// This is what the untyped command leaves in the divisor slot when it finds no common factor, or
// when it does not simplify at all. The bytes are compared whole and never interpreted.
const fw::BcdNumber kNoFactor = Hex("70 00 00 00 00 00 00 00 00 00 00 00 00 00");

// "a/b" as manual simplification leaves it: marked while it can still be reduced.
fw::BcdNumber Unreduced(const std::string& text) {
  // The text must hold a slash: the part before it is the numerator and the part after it is the
  // denominator.
  const std::size_t slash = text.find('/');
  const long long a = std::stoll(text.substr(0, slash)), b = std::stoll(text.substr(slash + 1));
  // The mark is set exactly when the two parts share a factor. For example, 12/18 (gcd 6) is
  // marked and 2/3 (gcd 1) is not, so expected values carry the same mark as the routine's output.
  return Fraction(text, std::gcd(a, b) != 1);
}

class ManualSimplificationTest : public BcdTest {
 protected:
  // Each test starts in calculation mode with the manual simplification option on.
  // WhatCannotBeSimplified overwrites both of these for each case.
  void SetUp() override {
    BcdTest::SetUp();
    fw::MODE_Main = fw::ModeCalculation;
    fw::IsSetupSimpMAN = 1;
  }

  // Writes the fraction and the divisor into their slots before the call, and returns the status
  // the entry reports.
  uint8_t Simplify(void (*routine)(), const fw::BcdNumber& value, const fw::BcdNumber& divisor) {
    PutNumber(kValue, value);
    PutNumber(kDivisorSlot, divisor);
    return CallEntry(routine, kValue, kDivisorSlot);
  }
};

// "spf" rows hold N in field 1 and its smallest prime factor in field 2. The routine replaces the
// number in place with that factor.
TEST_F(ManualSimplificationTest, SmallestPrimeFactorOfEveryNumberBelow10000) {
  unsigned rows = 0;
  for (const auto& row : dorvelle::test::ReadOracleTable("integer_functions.txt")) {
    if (row.fields[0] != "spf") continue;
    PutNumber(kValue, Num(row.fields[1]));
    EXPECT_EQ(CallEntry(fw::SmallestPrimeFactor, kValue), 0) << row.line;
    EXPECT_TRUE(SameNumber(NumberAt(kValue), Num(row.fields[2]))) << row.line;
    ++rows;
  }
  // Covering N = 2 to 9999 gives 9998 rows, so a missing or duplicated row in the oracle shows up
  // here.
  EXPECT_EQ(rows, 9998u);
  // Below 2 there is no prime factor: the number stays (the loop would never end).
  for (const char* n : {"1", "1.5", "0"}) {
    // Each of these inputs must come back unchanged with status 0.
    PutNumber(kValue, Num(n));
    EXPECT_EQ(CallEntry(fw::SmallestPrimeFactor, kValue), 0) << n;
    EXPECT_TRUE(SameNumber(NumberAt(kValue), Num(n))) << n;
  }
}

// "walk" rows hold the starting fraction, then one "divisor:fraction" field per step. For example,
// 12/18 would step 2:6/9, then 3:2/3.
TEST_F(ManualSimplificationTest, TheCommandWalksTheCommonFactorsInIncreasingOrder) {
  unsigned walks = 0;
  for (const auto& row : dorvelle::test::ReadOracleTable("integer_functions.txt")) {
    if (row.fields[0] != "walk") continue;
    fw::BcdNumber value = Unreduced(row.fields[1]);
    // The divisor 1 asks the routine to find the smallest common factor itself. It writes that
    // factor into the divisor slot and the reduced fraction into the value slot.
    for (std::size_t step = 2; step < row.fields.size(); ++step) {
      const std::string& expected = row.fields[step];
      const std::size_t colon = expected.find(':');
      // ASSERT rather than EXPECT, because each later step starts from this step's expected
      // result.
      ASSERT_EQ(Simplify(fw::SimplifyPairWithDivisor, value, Num("1")), 0) << row.line;
      // The next call starts from the oracle's fraction rather than from what the routine wrote,
      // so one wrong step does not cascade.
      value = Unreduced(expected.substr(colon + 1));
      EXPECT_TRUE(SameNumber(NumberAt(kValue), value)) << row.line << " at " << expected;
      EXPECT_TRUE(SameNumber(NumberAt(kDivisorSlot), Num(expected.substr(0, colon)))) << row.line;
    }
    // Reduced: the marker, the value as it was.
    EXPECT_EQ(Simplify(fw::SimplifyPairWithDivisor, value, Num("1")), 0) << row.line;
    EXPECT_TRUE(SameNumber(NumberAt(kValue), value)) << row.line;
    EXPECT_TRUE(SameNumber(NumberAt(kDivisorSlot), kNoFactor)) << row.line;
    ++walks;
  }
  // Guards against the "walk" filter silently matching few or no rows.
  EXPECT_GT(walks, 100u);
}

TEST_F(ManualSimplificationTest, TypedDivisorsDivideBothPartsOrRefuse) {
  unsigned rows = 0;
  for (const auto& row : dorvelle::test::ReadOracleTable("integer_functions.txt")) {
    // "divide" rows hold the fraction, the typed divisor, and either the divided fraction or
    // "kind:5" when the routine refuses.
    if (row.fields[0] != "divide") continue;
    const fw::BcdNumber divisor = Num(row.fields[2]);
    const uint8_t status = Simplify(fw::SimplifyPairStatus, Unreduced(row.fields[1]), divisor);
    if (row.fields[3] == "kind:5") {
      EXPECT_EQ(status, 5) << row.line;
      EXPECT_EQ(NumberAt(kValue)[0], 0xF5) << row.line;
    } else {
      EXPECT_EQ(status, 0) << row.line;
      EXPECT_TRUE(SameNumber(NumberAt(kValue), Unreduced(row.fields[3]))) << row.line;
    }
    // Unlike the untyped walk, a typed divisor is never replaced by a found factor or by the
    // marker.
    EXPECT_TRUE(SameNumber(NumberAt(kDivisorSlot), divisor)) << row.line << ": the divisor slot keeps it";
    ++rows;
  }
  EXPECT_GT(rows, 100u);
}

TEST_F(ManualSimplificationTest, WhatCannotBeSimplified) {
  struct Case {
    const char* what;
    uint8_t mode;
    uint8_t option;
    fw::BcdNumber value;
    bool typed;
    uint8_t status;
    fw::BcdNumber result;  // value afterwards
    bool marker;           // the divisor slot holds the marker afterwards
  };
  const fw::BcdNumber twelve_eighteenths = Fraction("12/18", true);
  const Case cases[] = {
      {"option off", fw::ModeCalculation, 0, twelve_eighteenths, false, 0, twelve_eighteenths, true},
      {"option off, typed", fw::ModeCalculation, 0, twelve_eighteenths, true, 0, twelve_eighteenths, true},
      {"complex mode", 0xC4, 1, twelve_eighteenths, false, 0, twelve_eighteenths, true},
      {"special value", fw::ModeCalculation, 1, Num("special:F5"), false, 3, Num("special:F3"), false},
      {"special value, typed", fw::ModeCalculation, 1, Num("special:F8"), true, 3, Num("special:F3"), false},
      {"a decimal", fw::ModeCalculation, 1, Num("0.5"), false, 8, Num("special:F8"), false},
      {"a decimal, typed", fw::ModeCalculation, 1, Num("0.5"), true, 8, Num("special:F8"), false},
      {"reduced, unmarked", fw::ModeCalculation, 1, Fraction("2/3"), false, 0, Fraction("2/3"), true},
  };
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    fw::IsSetupSimpMAN = c.option;
    // A typed case uses the status entry with 6, which divides 12/18 evenly. An untyped case uses
    // the divisor entry with 1.
    const fw::BcdNumber divisor = c.typed ? Num("6") : Num("1");
    EXPECT_EQ(Simplify(c.typed ? fw::SimplifyPairStatus : fw::SimplifyPairWithDivisor, c.value, divisor),
              c.status)
        << c.what;
    // Only the first byte is compared for every case. The whole number is compared only when the
    // status is 0.
    EXPECT_EQ(NumberAt(kValue)[0], c.result[0]) << c.what;
    if (c.status == 0) {
      EXPECT_TRUE(SameNumber(NumberAt(kValue), c.result)) << c.what;
    }
    // Untyped calls that end without dividing leave the marker. Special values and decimals leave
    // the divisor as it was written.
    EXPECT_TRUE(SameNumber(NumberAt(kDivisorSlot), c.marker ? kNoFactor : divisor)) << c.what;
  }
}

}  // namespace
