// The greatest-integer operation, the random generator and the random whole number, and
// the register stubs, through their entries: R4-R15 and SP kept.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_register_stubs.h"
#include "firmware/number/bcd_token_operators.h"
#include "firmware/number/bcd_xorshift.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;
using fw::BcdNumber;

// kFirst both holds the first operand and receives each entry's result.
constexpr uint16_t kFirst = NumberAddressA;
constexpr uint16_t kSecond = NumberAddressB;

class TokenOperatorsTest : public BcdTest {
 protected:
  // Calculation mode with IsVerify cleared is a state in which random draws are not refused, so
  // the draw tests below run.
  void SetUp() override {
    BcdTest::SetUp();
    fw::MODE_Main = fw::ModeCalculation;
    fw::IsVerify = 0;
  }
  // Reads the number stored at the RAN variable's address.
  BcdNumber Ran() const { return NumberAt(emu::RAN.Address()); }
};

TEST_F(TokenOperatorsTest, FloorIsTheGreatestWholeNumberNotAbove) {
  const std::pair<const char*, const char*> cases[] = {
      {"-2.5", "-3"},           {"-3", "-3"},   {"2.5", "2"},     {"0", "0"},
      {"-0.001", "-1"},         {"7", "7"},     {"1e22", "1e22"}, {"-1.5e-50", "-1"},
      {"123456.999", "123456"}, {"-1/2", "-1"},
  };
  // ExactValue also accepts fractions, so -1/2 must floor to -1. The entry returns kind 0.
  for (const auto& [x, floor] : cases) {
    PutNumber(kFirst, ExactValue(x));
    EXPECT_EQ(CallEntry(fw::BcdFloor, kFirst), 0) << x;
    EXPECT_TRUE(SameNumber(NumberAt(kFirst), ExactValue(floor))) << x;
  }
}

// From RAN = 0 the generator starts at the state 1; each draw keeps the quotient
// state / (2^32 - 1) in RAN and gives it as the result (tests/oracle/bcd_random.py).
TEST_F(TokenOperatorsTest, RandomDrawsFollowXorshift32) {
  // Each row's fields[1] is the expected quotient after one more draw.
  const auto rows = ReadOracleTable("bcd_random.txt");
  ASSERT_EQ(rows.size(), 10000u);
  PutNumber(emu::RAN.Address(), Num("0"));
  for (const OracleRow& row : rows) {
    EXPECT_EQ(CallEntry(fw::BcdRandom, kFirst), 0) << row.line;
    // ASSERT stops at the first mismatch, since every later draw depends on the stored state.
    ASSERT_TRUE(SameNumber(Ran(), Num(row.fields[1]))) << row.line;
    ASSERT_TRUE(SameNumber(NumberAt(kFirst), Num(row.fields[1]))) << row.line;
  }
}

// With shifts 13, 17 and 5, state 1 gives 1 ^ 0x2000 = 0x2001. The right shift by 17 changes
// nothing, and then 0x2001 ^ 0x40020 = 0x42021 = 270369. State 0 is fixed.
TEST_F(TokenOperatorsTest, XorshiftStep) {
  EXPECT_EQ(fw::BcdXorShiftStep(1), 270369u);
  EXPECT_EQ(fw::BcdXorShiftStep(0), 0u);
  uint32_t value = 0xF0F0F0F0;
  uint32_t kept = 0;
  // Both the value and the second argument receive value ^ mask: 0xF0F0F0F0 ^ 0xFF00FF00 =
  // 0x0FF00FF0.
  fw::BcdXor32(value, kept, 0xFF00FF00);
  EXPECT_EQ(value, 0x0FF00FF0u);
  EXPECT_EQ(kept, 0x0FF00FF0u);
}

// A refused call returns kind 2, writes lead 0xF2 into the result and leaves RAN alone. In these
// cases refusal needs IsVerify set and one of three states: calculation mode, complex mode, or
// function-table mode while StateDisp is the list state.
TEST_F(TokenOperatorsTest, RandomNumbersAreRefusedDuringVerification) {
  struct Case {
    uint8_t mode;
    uint8_t state;
    uint8_t verify;
    bool refused;
  };
  const Case cases[] = {
      {fw::ModeCalculation, fw::DispNone, 1, true},
      {fw::ModeComplex, fw::DispNone, 1, true},
      {fw::ModeFunctionTable, fw::DispList, 1, true},
      {fw::ModeFunctionTable, 0x11, 1, false},  // a state beside the list's that no screen sets
      {fw::ModeCalculation, fw::DispNone, 0, false},
      {fw::ModeEquation, fw::DispNone, 1, false},
  };
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    fw::StateDisp = c.state;
    fw::IsVerify = c.verify;
    PutNumber(emu::RAN.Address(), Num("0.5"));
    EXPECT_EQ(CallEntry(fw::BcdRandom, kFirst), c.refused ? 2 : 0) << int{c.mode};
    EXPECT_EQ(NumberAt(kFirst)[0] == 0xF2, c.refused) << int{c.mode};
    EXPECT_EQ(Ran() == Num("0.5"), c.refused) << "RAN changes only on a draw";
    // The operands are reloaded because the random call overwrote kFirst.
    PutNumber(kFirst, Num("1"));
    PutNumber(kSecond, Num("6"));
    EXPECT_EQ(CallEntry(fw::BcdRandomInt, kFirst, kSecond), c.refused ? 2 : 0) << int{c.mode};
  }
}

// A stored whole number as a long; false for anything else.
bool WholeValue(const BcdNumber& n, long& value) {
  // Leads at or above BcdFlaggedLead are rejected. The mantissa is scaled up by a positive
  // exponent. For a negative exponent it is divided down, and the value is rejected once a nonzero
  // digit would be dropped: mantissa 15, exponent -1 fails on 5. __int128 holds a 23-digit
  // mantissa times such powers.
  if (n[0] >= fw::BcdFlaggedLead) return false;
  const ExactDecimal d = DecimalFromNumber(n);
  __int128 m = d.mantissa;
  for (int i = 0; i < d.exponent; ++i) m *= 10;
  for (int i = 0; i < -d.exponent; ++i) {
    if (m % 10 != 0) return false;
    m /= 10;
  }
  value = static_cast<long>(d.negative ? -m : m);
  return true;
}

TEST_F(TokenOperatorsTest, RandomWholeNumbersStayInRange) {
  struct Case {
    long a;
    long b;
  };
  // Each range gets 400 draws. For ranges with fewer than 10 values, such as 1..6, every value
  // must appear at least once.
  for (const Case& c : {Case{1, 6}, Case{-3, 3}, Case{0, 1}, Case{100, 100000}}) {
    std::set<long> seen;
    for (int draw = 0; draw < 400; ++draw) {
      PutNumber(kFirst, Num(std::to_string(c.a)));
      PutNumber(kSecond, Num(std::to_string(c.b)));
      ASSERT_EQ(CallEntry(fw::BcdRandomInt, kFirst, kSecond), 0) << c.a << " " << c.b;
      long value = 0;
      ASSERT_TRUE(WholeValue(NumberAt(kFirst), value)) << BcdText(NumberAt(kFirst));
      ASSERT_GE(value, c.a);
      ASSERT_LE(value, c.b);
      seen.insert(value);
    }
    if (c.b - c.a < 10) {
      EXPECT_EQ(seen.size(), static_cast<size_t>(c.b - c.a + 1)) << c.a << " " << c.b;
    }
  }
  // The state 1584200935 steps to 2^32 - 1, which draws exactly 1: the result stays at b.
  PutNumber(emu::RAN.Address(), Num("0.36885052345899178727040"));
  PutNumber(kFirst, Num("1"));
  PutNumber(kSecond, Num("6"));
  // The largest draw may not exceed b.
  ASSERT_EQ(CallEntry(fw::BcdRandomInt, kFirst, kSecond), 0);
  EXPECT_TRUE(SameNumber(Ran(), Num("1")));
  EXPECT_TRUE(SameNumber(NumberAt(kFirst), Num("6")));
}

TEST_F(TokenOperatorsTest, RandomWholeNumberRefusesBadBounds) {
  const std::pair<const char*, const char*> cases[] = {
      {"5", "5"}, {"6", "1"}, {"1.5", "6"}, {"1", "6.5"}, {"1", "1e10"}, {"special:F3", "6"}, {"1/2", "6"}};
  for (const auto& [a, b] : cases) {
    PutNumber(kFirst, ExactValue(a));
    PutNumber(kSecond, ExactValue(b));
    EXPECT_EQ(CallEntry(fw::BcdRandomInt, kFirst, kSecond), 8) << a << " " << b;
    EXPECT_EQ(NumberAt(kFirst)[0], 0xF8) << a << " " << b;
  }
}

TEST_F(TokenOperatorsTest, RegisterStubs) {
  constexpr uint16_t kThird = 0x9A40;
  constexpr uint16_t kFourth = 0x9A60;
  struct Case {
    void (*stub)();
    unsigned result_register;
    unsigned operand_register;
    const char* before;
    const char* expected;
  };
  // Each stub finds its result and operand through its own pair of ER registers. The MulExact
  // stubs multiply exactly, so 1/3 times 6 is 2. The copy stubs copy 6 over 5. Every stub keeps SP
  // and leaves the operand untouched.
  const Case cases[] = {
      {fw::BcdMulExactA, 4, 6, "1/3", "2"}, {fw::BcdMulExactB, 8, 12, "1/3", "2"},
      {fw::BcdMulExactC, 4, 2, "1/3", "2"}, {fw::BcdCopyStubA, 8, 4, "5", "6"},
      {fw::BcdCopyStubB, 10, 4, "5", "6"},
  };
  for (const Case& c : cases) {
    PutNumber(kThird, ExactValue(c.before));
    PutNumber(kFourth, Num("6"));
    Regs.SetER(c.result_register, kThird);
    Regs.SetER(c.operand_register, kFourth);
    const uint16_t sp = Regs.SP;
    c.stub();
    EXPECT_EQ(Regs.SP, sp);
    EXPECT_TRUE(SameNumber(NumberAt(kThird), ExactValue(c.expected))) << c.result_register;
    EXPECT_TRUE(SameNumber(NumberAt(kFourth), Num("6")));
  }
  // BcdSignOfStub sets Z for zero and clears it for either sign.
  for (const auto& [x, zero] : {std::pair{"0", true}, std::pair{"-2", false}, std::pair{"3", false}}) {
    PutNumber(kFirst, Num(x));
    Regs.SetER(0, kFirst);
    fw::BcdSignOfStub();
    EXPECT_EQ(Regs.Flag(emu::FlagZ), zero) << x;
  }
}

}  // namespace
