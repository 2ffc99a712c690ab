// Root-form operands taken apart in ROOTCALWORK and the operations on single terms:
// values from Python's fractions and integer factorisation (tests/oracle/root_form_terms.py);
// R4-R15 and SP kept.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "firmware/eval/values/root_form_terms.h"
#include "firmware/system/admin_mcs.h"
#include "runtime/ram_areas.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;
using fw::BcdNumber;

// Address of element k in ROOTCALWORK at 14 bytes per element; element 27 lies 378 bytes past the
// start.
uint16_t ElementAddress(unsigned k) {
  return static_cast<uint16_t>(emu::ROOTCALWORK.Address() + 14 * k);
}

// Packs two element indices into one 16-bit argument, low byte first; for example, Pair(12, 18) is
// 0x120C.
uint16_t Pair(unsigned low, unsigned high) {
  return static_cast<uint16_t>(low | high << 8);
}

class RootFormTermsTest : public BcdTest {
 protected:
  // A term is three consecutive elements, which the cases below treat as coefficient, radicand and
  // divisor.
  void PutTerm(unsigned term, const std::array<const char*, 3>& parts) {
    for (unsigned k = 0; k < 3; ++k) PutNumber(ElementAddress(term + k), Num(parts[k]));
  }
  ::testing::AssertionResult TermIs(unsigned term, const std::array<std::string, 3>& parts) {
    // Stops at the first part that differs and names that part, so a failure points at a single
    // element.
    for (unsigned k = 0; k < 3; ++k) {
      auto same = SameNumber(NumberAt(ElementAddress(term + k)), Num(parts[k]));
      if (!same) return same << " in part " << k;
    }
    return ::testing::AssertionSuccess();
  }
};

// N = k^2 m with the square factors up to 97 taken out.
TEST_F(RootFormTermsTest, SquareFactorsAgainstTheOracle) {
  const auto rows = ReadOracleTable("root_form_terms.txt");
  ASSERT_GT(rows.size(), 100u);
  for (const OracleRow& row : rows) {
    // The number goes in element 29. The entry writes its two results to elements 27 and 28, which
    // are checked against the row's second and third fields.
    PutNumber(ElementAddress(29), Num(row.fields[0]));
    CallEntry(fw::RootFormDigitStep, ElementAddress(27), ElementAddress(29));
    EXPECT_TRUE(SameNumber(NumberAt(ElementAddress(27)), Num(row.fields[1]))) << row.line;
    EXPECT_TRUE(SameNumber(NumberAt(ElementAddress(28)), Num(row.fields[2]))) << row.line;
  }
}

// Traced from the cases: sqrt(2)/2 + sqrt(2)/3 gives 5 sqrt(2)/6, and 3 sqrt(8)/5 times -2
// sqrt(18)/9 is -6·12/45 = -8/5. A divisor of -2 moves its sign to the coefficient. The sum 1/2 -
// 1/2 leaves 0 over 4, the product of the divisors.
TEST_F(RootFormTermsTest, TermOperations) {
  struct Case {
    void (*op)();
    std::array<const char*, 3> first;
    std::array<const char*, 3> second;
    std::array<std::string, 3> result;
    uint8_t oversized;
  };
  const Case cases[] = {
      {fw::AddLikeRootTerms, {"1", "2", "2"}, {"1", "2", "3"}, {"5", "2", "6"}, 0},
      {fw::AddLikeRootTerms, {"1", "2", "2"}, {"-1", "2", "2"}, {"0", "2", "4"}, 0},
      {fw::MultiplyRootTerms, {"1", "6", "1"}, {"1", "10", "1"}, {"2", "15", "1"}, 0},
      {fw::MultiplyRootTerms, {"3", "8", "5"}, {"-2", "18", "9"}, {"-8", "1", "5"}, 0},
      {fw::MultiplyRootTerms, {"1", "7", "-2"}, {"1", "7", "1"}, {"-7", "1", "2"}, 0},
      {fw::AddLikeRootTerms, {"12345678901", "3", "7"}, {"1", "3", "7"}, {"12345678902", "3", "7"}, 1},
  };
  for (const Case& c : cases) {
    // The operands sit at elements 12-14 and 18-20, and the result is read from 0-2. The last
    // case, whose coefficient reaches 11 digits, is the only one that returns 1.
    PutTerm(12, c.first);
    PutTerm(18, c.second);
    EXPECT_EQ(CallEntry(c.op, Pair(12, 18), Pair(0, 0)), c.oversized) << c.first[0];
    EXPECT_TRUE(TermIs(0, c.result)) << c.first[0] << " " << c.second[0];
  }
  // A plain multiplier, and a ratio applied in place.
  PutNumber(ElementAddress(24), Num("4"));
  // 4 times 3 sqrt(5)/6 is 12 sqrt(5)/6, which reduces to 2 sqrt(5) and is written to term 0.
  PutTerm(18, {"3", "5", "6"});
  EXPECT_EQ(CallEntry(fw::ScaleRootTerm, Pair(24, 18), Pair(0, 0)), 0);
  EXPECT_TRUE(TermIs(0, {"2", "5", "1"}));
  // The term 3, 0, 4 acts as the ratio 3/4 on term 0 in place: 3/4 of 2 sqrt(5) is 3 sqrt(5)/2.
  PutTerm(24, {"3", "0", "4"});
  EXPECT_EQ(CallEntry(fw::ScaleRootTermByRatio, Pair(0, 24)), 0);
  EXPECT_TRUE(TermIs(0, {"3", "5", "2"}));
  // A zero term stays 0, 0, 1 under the ratio.
  PutTerm(3, {"0", "0", "1"});
  EXPECT_EQ(CallEntry(fw::ScaleRootTermByRatio, Pair(3, 24)), 0);
  EXPECT_TRUE(TermIs(3, {"0", "0", "1"}));
}

TEST_F(RootFormTermsTest, OperandsAreClassifiedAndUnpacked) {
  // Fractions give 0x04, and integers of up to eight digits, 0 included, give 0x10. Nine digits or
  // a decimal give 0x40.
  const std::pair<const char*, uint8_t> classes[] = {
      {"3/4", 0x04}, {"7", 0x10}, {"-99999999", 0x10}, {"0", 0x10}, {"100000000", 0x40}, {"0.5", 0x40},
  };
  for (const auto& [value, type] : classes) {
    PutNumber(NumberAddressA, ExactValue(value));
    EXPECT_EQ(CallEntry(fw::ClassifyExactOperand, NumberAddressA), type) << value;
  }
  PutNumber(NumberAddressA,
            fw::BcdNumber{0x80, 0x03, 0x02, 0x05, 0x00, 0x01, 0x01, 0x02, 0, 0, 0, 0, 0x01, 0x01});
  // These raw bytes are classified as 0x01, the root-form code.
  EXPECT_EQ(CallEntry(fw::ClassifyExactOperand, NumberAddressA), 0x01);

  // A root form and a whole number: code 1 + 2 x 0x10; records at 0 and 6.
  PutNumber(NumberAddressB, Num("7"));
  // CopyRootOperands takes the two operand addresses before the unpacking. The whole number 7
  // unpacks as a zero term followed by 7 sqrt(1)/1.
  CallEntry(fw::CopyRootOperands, NumberAddressA, NumberAddressB);
  EXPECT_EQ(CallEntry(fw::UnpackExactOperands, Pair(0, 0)), 0x21);
  EXPECT_TRUE(TermIs(0, {"2", "3", "5"}));
  EXPECT_TRUE(TermIs(3, {"1", "1", "2"}));
  EXPECT_TRUE(TermIs(6, {"0", "0", "1"}));
  EXPECT_TRUE(TermIs(9, {"7", "1", "1"}));
  // A decimal operand unpacks nothing.
  PutTerm(12, {"5", "5", "5"});
  PutNumber(NumberAddressB, Num("0.5"));
  CallEntry(fw::CopyRootOperands, NumberAddressB, NumberAddressA);
  // A decimal operand's code is 0x40 or more, and element 12 keeps its 5s.
  EXPECT_GE(CallEntry(fw::UnpackExactOperands, Pair(12, 0)), 0x40);
  EXPECT_TRUE(TermIs(12, {"5", "5", "5"}));
  // The decimal fallback: the root form's value for the first operand.
  CallEntry(fw::CopyRootOperands, NumberAddressA, NumberAddressB);
  // The first operand's decimal value is written to 0x9B00, and ER0 is left pointing at element
  // 31.
  CallEntry(fw::DecimalRootOperands, 0x9B00);
  EXPECT_TRUE(SameNumber(NumberAt(0x9B00), Num("1.1928203230275509174109")));
  EXPECT_EQ(Regs.ER(0), ElementAddress(31));
}

TEST_F(RootFormTermsTest, OrderingAndCopies) {
  PutTerm(12, {"1", "7", "1"});
  PutTerm(15, {"2", "3", "1"});
  // The pair comes out with 2, 3, 1 first, and a second call on that order changes nothing.
  CallEntry(fw::OrderRootTermPair, Pair(12, 15));
  EXPECT_TRUE(TermIs(12, {"2", "3", "1"}));
  EXPECT_TRUE(TermIs(15, {"1", "7", "1"}));
  CallEntry(fw::OrderRootTermPair, Pair(12, 15));
  EXPECT_TRUE(TermIs(12, {"2", "3", "1"}));
  CallEntry(fw::CopyRootTerm, Pair(15, 18));
  EXPECT_TRUE(TermIs(18, {"1", "7", "1"}));
  CallEntry(fw::ClearRootTerm, Pair(18, 0));
  EXPECT_TRUE(TermIs(18, {"0", "0", "1"}));
  // Element 13 holds 3 and element 16 holds 7, and this comparison answers 2.
  EXPECT_EQ(CallEntry(fw::CompareRootElements, Pair(13, 16)), 2);
  // The cleared element 18 holds 0, which gives lead 0 with Z set.
  EXPECT_EQ(CallEntry(fw::RootElementLead, Pair(18, 0)), 0);
  EXPECT_TRUE(Regs.Flag(emu::FlagZ));
  PutNumber(ElementAddress(20), Num("12345678901"));
  // Eleven digits answer 1 and ten digits answer 0.
  EXPECT_EQ(CallEntry(fw::RootElementOverTenDigits, Pair(20, 0)), 1);
  PutNumber(ElementAddress(20), Num("1234567890"));
  EXPECT_EQ(CallEntry(fw::RootElementOverTenDigits, Pair(20, 0)), 0);
}

}  // namespace
