// The factorial, permutations, combinations and the division with remainder through
// their public entries, and the descending products against the decimal model of
// tests/oracle/bcd_factorial_perm.py.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_function_workers.h"
#include "firmware/number/bcd_work_slot.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;
using fw::BcdNumber;

constexpr uint16_t kFirst = NumberAddressA;
constexpr uint16_t kSecond = NumberAddressB;
const BcdNumber kInvalid = fw::BcdInvalidValue;

class FactorialDivRemTest : public BcdTest {
 protected:
  // Returns the value left at the first address, expecting kind 3 exactly when that value is the
  // invalid one.
  BcdNumber Factorial(const BcdNumber& n) {
    PutNumber(kFirst, n);
    const uint8_t kind = CallEntry(fw::BcdFactorial, kFirst);
    EXPECT_EQ(kind, NumberAt(kFirst) == kInvalid ? 3 : 0);
    return NumberAt(kFirst);
  }
  BcdNumber Pair(void (*entry)(), const BcdNumber& a, const BcdNumber& b) {
    PutNumber(kFirst, a);
    PutNumber(kSecond, b);
    const uint8_t kind = CallEntry(entry, kFirst, kSecond);
    EXPECT_EQ(kind, NumberAt(kFirst) == kInvalid ? 3 : 0);
    return NumberAt(kFirst);
  }
};

TEST_F(FactorialDivRemTest, Factorials) {
  // 69! is the largest factorial accepted. 70!, negatives and values that are not whole are
  // refused.
  const struct {
    const char* n;
    BcdNumber expected;
  } cases[] = {
      {"0", Num("1")},
      {"1", Num("1")},
      {"5", Num("120")},
      {"10", Num("3628800")},
      {"25", Num("1.5511210043330985984000e25")},
      // Each product is cut to 23 digits: the exact 69! reads ...1372468... from the 22nd
      // digit on.
      {"69", Num("1.7112245242814131137230e98")},
      {"70", kInvalid},
      {"100", kInvalid},
      {"-1", kInvalid},
      {"0.5", kInvalid},
      {"3.5", kInvalid},
      // A digit in the 22nd place counts as a fraction digit.
      {"1.00000000000000000000010e21", kInvalid},
  };
  for (const auto& c : cases) EXPECT_TRUE(SameNumber(Factorial(Num(c.n)), c.expected)) << c.n << "!";
}

TEST_F(FactorialDivRemTest, PermutationsAndCombinations) {
  const struct {
    void (*entry)();
    const char* name;
    const char* n;
    const char* r;
    BcdNumber expected;
  } cases[] = {
      {fw::BcdPermutation, "P", "5", "2", Num("20")},
      {fw::BcdCombination, "C", "5", "2", Num("10")},
      {fw::BcdCombination, "C", "10", "3", Num("120")},
      {fw::BcdCombination, "C", "10", "7", Num("120")},
      {fw::BcdPermutation, "P", "10", "0", Num("1")},
      {fw::BcdCombination, "C", "10", "0", Num("1")},
      {fw::BcdCombination, "C", "10", "10", Num("1")},
      {fw::BcdCombination, "C", "0", "0", Num("1")},
      {fw::BcdPermutation, "P", "9999999999", "1", Num("9999999999")},
      // 200C100 fits, but its first product, 200 x ... x 101, does not.
      {fw::BcdCombination, "C", "200", "100", kInvalid},
      {fw::BcdPermutation, "P", "3", "5", kInvalid},
      {fw::BcdCombination, "C", "3", "5", kInvalid},
      {fw::BcdPermutation, "P", "5", "-1", kInvalid},
      {fw::BcdPermutation, "P", "5", "0.5", kInvalid},
      {fw::BcdPermutation, "P", "5", "2.5", kInvalid},
      {fw::BcdCombination, "C", "5", "2.5", kInvalid},
      {fw::BcdPermutation, "P", "5.5", "2", kInvalid},
      {fw::BcdPermutation, "P", "-5", "2", kInvalid},
      {fw::BcdPermutation, "P", "1e10", "1", kInvalid},
      {fw::BcdPermutation, "P", "5", "1e10", kInvalid},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(SameNumber(Pair(c.entry, Num(c.n), Num(c.r)), c.expected)) << c.n << c.name << c.r;
  }
}

TEST_F(FactorialDivRemTest, AgreeWithTheDecimalModel) {
  std::size_t rows = 0;
  // A fact row holds n and n!. Every other row holds n, r and the result, and runs as a
  // permutation when tagged perm and as a combination otherwise.
  for (const OracleRow& row : ReadOracleTable("bcd_factorial_perm.txt")) {
    const std::string& line = row.line;
    const std::vector<std::string>& f = row.fields;
    ++rows;
    if (f[0] == "fact") {
      ASSERT_EQ(f.size(), 3u);
      EXPECT_TRUE(SameNumber(Factorial(Num(f[1])), ExactValue(f[2]))) << line;
    } else {
      ASSERT_EQ(f.size(), 4u);
      void (*entry)() = f[0] == "perm" ? fw::BcdPermutation : fw::BcdCombination;
      EXPECT_TRUE(SameNumber(Pair(entry, Num(f[1]), Num(f[2])), ExactValue(f[3]))) << line;
    }
  }
  // Requiring at least 4000 rows makes a short or empty table fail instead of passing.
  EXPECT_GE(rows, 4000u);
}

TEST_F(FactorialDivRemTest, QuotientAndRemainder) {
  const struct {
    const char* x;
    const char* y;
    const char* quotient;
    const char* remainder;
  } cases[] = {
      {"17", "5", "3", "2"},
      {"7", "0.5", "14", "0"},
      {"0.002", "0.003", "0", "0.002"},
      {"12345.001", "7", "1763", "4.001"},
      {"9999999999", "1", "9999999999", "0"},
      {"7.5", "2", "3", "1.5"},
      {"7", "3.3", "2", "0.4"},
  };
  for (const auto& c : cases) {
    PutNumber(kFirst, Num(c.x));
    PutNumber(kSecond, Num(c.y));
    EXPECT_EQ(CallEntry(fw::BcdDivKeepSecond, kFirst, kSecond), 0) << c.x << " / " << c.y;
    EXPECT_TRUE(SameNumber(NumberAt(kFirst), Num(c.quotient))) << c.x << " / " << c.y;
    EXPECT_TRUE(SameNumber(NumberAt(kSecond), Num(c.remainder))) << c.x << " / " << c.y;
  }
}

// Refused operands leave the plain quotient and the mark that says there is no remainder
// (a zero divisor leaves the error value as the quotient).
TEST_F(FactorialDivRemTest, RefusedDivisionsGiveThePlainQuotient) {
  // The refusals include a negative operand, 1e10 as dividend or divisor, a divisor of 1e-10, and
  // 12345.0001 / 7, although 12345.001 / 7 is accepted.
  const struct {
    const char* x;
    const char* y;
    BcdNumber quotient;
  } cases[] = {
      {"0", "7", Num("0")},
      {"7", "0", kInvalid},
      {"-7", "2", Num("-3.5")},
      {"7", "-2", Num("-3.5")},
      {"1e10", "3", Num("3333333333.3333333333333")},
      {"7", "1e10", Num("7e-10")},
      {"7", "1e-10", Num("7e10")},
      {"1.0001", "1", Num("1.0001")},
      {"12345.0001", "7", Num("1763.5714428571428571428")},
      {"1.23456789", "0.1", Num("12.3456789")},
  };
  for (const auto& c : cases) {
    PutNumber(kFirst, Num(c.x));
    PutNumber(kSecond, Num(c.y));
    const uint8_t kind = CallEntry(fw::BcdDivKeepSecond, kFirst, kSecond);
    EXPECT_EQ(kind, c.quotient == kInvalid ? 3 : 0) << c.x << " / " << c.y;
    EXPECT_TRUE(SameNumber(NumberAt(kFirst), c.quotient)) << c.x << " / " << c.y;
    EXPECT_TRUE(SameNumber(NumberAt(kSecond), fw::NoRemainderMark)) << c.x << " / " << c.y;
  }
}

// The worker answers R0 = 1 on each refusal and 0 with the quotient and the remainder.
TEST_F(FactorialDivRemTest, TheWorkerAnswersInR0) {
  fw::SlotW0.Set(Num("12345.001"));
  fw::SlotW1.Set(Num("7"));
  fw::BcdDivRemWorker();
  EXPECT_EQ(Regs.R[0], 0);
  EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num("1763")));
  EXPECT_TRUE(SameNumber(fw::SlotW1.ToNumber(), Num("4.001")));
  fw::SlotW0.Set(Num("12345.0001"));
  fw::SlotW1.Set(Num("7"));
  // One more fraction digit than the accepted 12345.001 makes the worker answer R0 = 1.
  fw::BcdDivRemWorker();
  EXPECT_EQ(Regs.R[0], 1);
  ExpectStackBalanced();
}

TEST_F(FactorialDivRemTest, ExponentWordSubtraction) {
  const struct {
    uint16_t word;
    uint16_t difference;
    bool borrow;
  } cases[] = {
      {0x0109, 0x9999, true},   // 10^9: below 10^10
      {0x0110, 0x0000, false},  // 10^10
      {0x0099, 0x9989, true},   // below 1
      {0x0601, 0x0491, false},  // negative
  };
  for (const auto& c : cases) {
    Regs.SetER(0, c.word);
    fw::BcdExpWordMinus110();
    EXPECT_EQ(Regs.ER(0), c.difference) << std::hex << c.word;
    EXPECT_EQ(Regs.ER(2), 0x0110);
    EXPECT_EQ(Regs.Flag(emu::FlagC), c.borrow) << std::hex << c.word;
  }
}

}  // namespace
