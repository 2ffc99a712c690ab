// The public two-operand entries through their protocol: operands in RAM, the function
// code, the result at the first operand, its kind in R0, R4-R15 and SP kept.
#include <gtest/gtest.h>

#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_work_slot.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;
using fw::BcdNumber;

constexpr uint16_t kFirst = NumberAddressA;
constexpr uint16_t kSecond = NumberAddressB;

// A compact root form: flag nibble 0x8 (here the bytes of an arbitrary one).
BcdNumber RootForm() {
  BcdNumber n{};
  n[0] = 0x81;
  n[3] = 0x02;
  n[13] = 0x01;
  return n;
}

struct EntryCase {
  void (*entry)();
  const char* name;
  BcdNumber first;
  BcdNumber second;
  BcdNumber expected;
  uint8_t kind;
};

#define ENTRY(e) fw::e, #e

class ArithmeticEntriesTest : public BcdTest {
 protected:
  void RunCases(const EntryCase* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const EntryCase& c = cases[i];
      PutNumber(kFirst, c.first);
      PutNumber(kSecond, c.second);
      const uint8_t kind = CallEntry(c.entry, kFirst, kSecond);
      const std::string what = std::string(c.name) + "(" + BcdText(c.first) + ", " + BcdText(c.second) + ")";
      EXPECT_TRUE(SameNumber(NumberAt(kFirst), c.expected)) << what;
      EXPECT_EQ(kind, c.kind) << what;
      EXPECT_EQ(Regs.Flag(emu::FlagZ), kind == 0) << what;
      EXPECT_TRUE(SameNumber(NumberAt(kSecond), c.second)) << what << ": the second operand changed";
    }
  }
};

TEST_F(ArithmeticEntriesTest, AddOneAndTwo) {
  PutNumber(kFirst, Num("1"));
  PutNumber(kSecond, Num("2"));
  EXPECT_EQ(CallEntry(fw::BcdAdd, kFirst, kSecond), 0);
  const BcdNumber three{0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x01};
  EXPECT_EQ(NumberAt(kFirst), three);
  EXPECT_EQ(fw::BcdFunctionCode, 8);
  EXPECT_EQ(fw::BcdResultAddress, kFirst);
  EXPECT_EQ(fw::BcdResult2Address, kSecond);
}

TEST_F(ArithmeticEntriesTest, FourOperations) {
  const BcdNumber invalid = fw::BcdInvalidValue;
  const EntryCase cases[] = {
      {ENTRY(BcdAdd), Num("1.5"), Num("-4"), Num("-2.5"), 0},
      {ENTRY(BcdSub), Num("1.5"), Num("-4"), Num("5.5"), 0},
      {ENTRY(BcdAddAlt), Num("1.5"), Num("2.25"), Num("3.75"), 0},
      {ENTRY(BcdSubAlt), Num("1.5"), Num("2.25"), Num("-0.75"), 0},
      {ENTRY(BcdMul), Num("-1.5"), Num("4"), Num("-6"), 0},
      {ENTRY(BcdDiv), Num("2"), Num("3"), Num("0.66666666666666666666666"), 0},
      // Only the user-level members turn a near-total cancellation into zero.
      {ENTRY(BcdSub), Num("1.0000000000000000000001"), Num("1"), Num("0"), 0},
      {ENTRY(BcdSubAlt), Num("1.0000000000000000000001"), Num("1"), Num("1e-22"), 0},
      {ENTRY(BcdAdd), Num("1.0000000000000000000001"), Num("-1"), Num("0"), 0},
      {ENTRY(BcdAddAlt), Num("1.0000000000000000000001"), Num("-1"), Num("1e-22"), 0},
      // Failures of the workers and special operands: the error value, kind 3.
      {ENTRY(BcdDiv), Num("5"), Num("0"), invalid, 3},
      {ENTRY(BcdMul), Num("1e50"), Num("1e50"), invalid, 3},
      {ENTRY(BcdMul), Num("1e-50"), Num("1e-50"), Num("0"), 0},
      {ENTRY(BcdAdd), Num("1"), Num("special:F1"), invalid, 3},
      {ENTRY(BcdAdd), Num("special:F5"), Num("1"), invalid, 3},
      {ENTRY(BcdMul), Num("special:F2"), Num("special:F1"), invalid, 3},
      // A root form is not prepared by these entries; any flag nibble but 0x0, 0x2 (and
      // the mark) fails.
      {ENTRY(BcdAdd), RootForm(), Num("1"), invalid, 3},
      {ENTRY(BcdSub), Num("1"), RootForm(), invalid, 3},
      {ENTRY(BcdDiv), Num("special:A1"), Num("1"), invalid, 3},
  };
  RunCases(cases, std::size(cases));
}

TEST_F(ArithmeticEntriesTest, TheMarkIsCarriedOnlyByItsRule) {
  const EntryCase cases[] = {
      // Sums and differences: both operands marked, the result below 10^7.
      {ENTRY(BcdAdd), Marked("5000000"), Marked("4999999.5"), Marked("9999999.5"), 0},
      {ENTRY(BcdAdd), Marked("5000000"), Marked("5000000"), Num("1e7"), 0},
      {ENTRY(BcdAdd), Marked("-5000000"), Marked("-5000000"), Num("-1e7"), 0},
      {ENTRY(BcdSubAlt), Marked("3"), Marked("5"), Marked("-2"), 0},
      {ENTRY(BcdAddAlt), Marked("3"), Num("5"), Num("8"), 0},
      {ENTRY(BcdSub), Num("3"), Marked("5"), Num("-2"), 0},
      // Products and quotients: exactly one operand marked.
      {ENTRY(BcdMul), Marked("3"), Num("2"), Marked("6"), 0},
      {ENTRY(BcdMul), Num("3"), Marked("2"), Marked("6"), 0},
      {ENTRY(BcdMul), Marked("3"), Marked("2"), Num("6"), 0},
      {ENTRY(BcdDiv), Marked("1e7"), Num("1"), Num("1e7"), 0},
      {ENTRY(BcdDiv), Marked("9.9e6"), Num("-1"), Marked("-9.9e6"), 0},
      // A special result never carries it.
      {ENTRY(BcdDiv), Marked("3"), Num("0"), fw::BcdInvalidValue, 3},
  };
  RunCases(cases, std::size(cases));
}

TEST_F(ArithmeticEntriesTest, FunctionCodesReachTheWorkers) {
  struct Code {
    void (*entry)();
    const char* name;
    uint8_t code;
  };
  const Code codes[] = {{ENTRY(BcdAdd), 8},        {ENTRY(BcdSub), 9},         {ENTRY(BcdAddAlt), 4},
                        {ENTRY(BcdSubAlt), 5},     {ENTRY(BcdMul), 6},         {ENTRY(BcdDiv), 7},
                        {ENTRY(BcdLogBase), 0x0A}, {ENTRY(BcdCombination), 9}, {ENTRY(BcdPermutation), 8},
                        {ENTRY(BcdPairOpF), 0x0F}};
  for (const Code& c : codes) {
    PutNumber(kFirst, Num("5"));
    PutNumber(kSecond, Num("2"));
    CallEntry(c.entry, kFirst, kSecond);
    EXPECT_EQ(fw::BcdFunctionCode, c.code) << c.name;
  }
}

// The power takes the base from [ER0] and the exponent from [ER2] and hands the worker
// the base in W1 and the exponent 10 in W0: 2^10, not 10^2. The sign of an earlier odd
// root does not leak into it.
TEST_F(ArithmeticEntriesTest, PowerExchangesItsOperands) {
  PutNumber(kFirst, Num("2"));
  PutNumber(kSecond, Num("10"));
  fw::BcdResultSign = 5;
  EXPECT_EQ(CallEntry(fw::BcdPairOpF, kFirst, kSecond), 0);
  EXPECT_TRUE(SameNumber(NumberAt(kFirst), Num("1024")));
  EXPECT_EQ(fw::BcdResultSign, 0);
}

TEST_F(ArithmeticEntriesTest, FunctionEntriesRejectSpecialOperands) {
  for (void (*entry)() : {fw::BcdLogBase, fw::BcdCombination, fw::BcdPermutation, fw::BcdPairOpF}) {
    PutNumber(kFirst, Num("2"));
    PutNumber(kSecond, Num("special:F2"));
    EXPECT_EQ(CallEntry(entry, kFirst, kSecond), 3);
    EXPECT_TRUE(SameNumber(NumberAt(kFirst), fw::BcdInvalidValue));
  }
  // The power does not prepare a root form: it fails as any unknown flag does.
  PutNumber(kFirst, RootForm());
  PutNumber(kSecond, Num("2"));
  EXPECT_EQ(CallEntry(fw::BcdPairOpF, kFirst, kSecond), 3);
}

// A special operand leaves the error value at [ER0] and the second operand as it was.
TEST_F(ArithmeticEntriesTest, QuotientAndRemainderOfASpecialOperand) {
  PutNumber(kFirst, Num("17"));
  PutNumber(kSecond, Num("special:F1"));
  EXPECT_EQ(CallEntry(fw::BcdDivKeepSecond, kFirst, kSecond), 3);
  EXPECT_TRUE(SameNumber(NumberAt(kFirst), fw::BcdInvalidValue));
  EXPECT_TRUE(SameNumber(NumberAt(kSecond), Num("special:F1")));
}

// The plain entries compute with a fraction's decimal value: the quotient to 23 digits,
// snapped; nothing is kept exact.
TEST_F(ArithmeticEntriesTest, FractionOperandsAreTheirDecimals) {
  const EntryCase cases[] = {
      {ENTRY(BcdAdd), Fraction("1/2"), Fraction("1/4"), Num("0.75"), 0},
      {ENTRY(BcdMul), Fraction("1 2/3"), Num("3"), Num("4.9999999999999999999998"), 0},
      {ENTRY(BcdSub), Fraction("-1 2/3"), Fraction("1/3"), Num("-1.9999999999999999999999"), 0},
      {ENTRY(BcdDiv), Fraction("3/4"), Fraction("1/2"), Num("1.5"), 0},
      {ENTRY(BcdAddAlt), Fraction("6/8", true), Num("1"), Num("1.75"), 0},
      {ENTRY(BcdMul), Fraction("1/3"), Num("3"), Num("0.99999999999999999999999"), 0},
  };
  RunCases(cases, std::size(cases));
}

// Two plain whole numbers: the remainder at [ER0], the quotient at [ER2].
TEST_F(ArithmeticEntriesTest, DivModLeavesRemainderAndQuotient) {
  struct Case {
    const char* a;
    const char* b;
    const char* remainder;
    const char* quotient;
  };
  const Case cases[] = {
      {"1000", "256", "232", "3"},
      {"-17", "5", "-2", "-3"},
      {"4", "9", "4", "0"},
      {"7", "0", "special:F3", "special:F3"},
  };
  for (const Case& c : cases) {
    PutNumber(kFirst, Num(c.a));
    PutNumber(kSecond, Num(c.b));
    CallEntry(fw::BcdDivMod, kFirst, kSecond);
    EXPECT_TRUE(SameNumber(NumberAt(kFirst), Num(c.remainder))) << c.a << ", " << c.b;
    EXPECT_TRUE(SameNumber(NumberAt(kSecond), Num(c.quotient))) << c.a << ", " << c.b;
  }
}

TEST_F(ArithmeticEntriesTest, EveryEntryKeepsItsRegisters) {
  for (void (*entry)() :
       {fw::BcdAdd, fw::BcdSub, fw::BcdAddAlt, fw::BcdSubAlt, fw::BcdMul, fw::BcdDiv, fw::BcdLogBase,
        fw::BcdCombination, fw::BcdPermutation, fw::BcdPairOpF, fw::BcdDivKeepSecond, fw::BcdDivMod}) {
    for (const char* second : {"3", "0", "special:F3"}) {
      PutNumber(kFirst, Num("17"));
      PutNumber(kSecond, Num(second));
      CallEntry(entry, kFirst, kSecond);
    }
  }
}

}  // namespace
