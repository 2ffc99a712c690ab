// The function-token table's slots and the evaluator's own handlers, called as the
// dispatcher calls them: ER0 = the first operand, ER2 = the second, R6 = MODE_Main.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "firmware/eval/function_handlers.h"
#include "firmware/eval/function_token_table.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/modes.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;
using fw::BcdNumber;

// The two operand buffers the handlers read and write, 0x1C (28) bytes apart; every test leaves
// its result in the first.
constexpr uint16_t kFirst = 0xC000;
constexpr uint16_t kSecond = 0xC01C;

// Each test writes operands into the two buffers, runs a firmware handler with the register layout
// the dispatcher uses, and reads the outcome back from memory; BcdTest supplies PutNumber,
// NumberAt, Num and the emulated registers.
class FunctionHandlersTest : public BcdTest {
 protected:
  // The handler with both operands, ER12 = the first, R6 = MODE_Main and a pattern in the
  // other registers from R4; checks that R4-R15 and SP come back. Returns R0.
  uint8_t Call(void (*handler)(), const BcdNumber& first, const BcdNumber& second = BcdNumber{}) {
    PutNumber(kFirst, first);
    PutNumber(kSecond, second);
    return CallHandler(handler);
  }
  // Runs the handler on whatever the buffers already hold, so a test can call several handlers on
  // one value without rewriting it.
  uint8_t CallHandler(void (*handler)()) {
    Regs.SetER(0, kFirst);
    Regs.SetER(2, kSecond);
    // Gives R4-R15 distinct bytes, 0x61 + 5r (R4 = 0x75 up to R15 = 0xAC), so a handler that
    // restores the wrong value into a register is caught, not only one that leaves it changed.
    for (unsigned r = 4; r < 16; ++r) Regs.R[r] = static_cast<uint8_t>(0x61 + 5 * r);
    // Written after the pattern, so R6 carries the mode, and the check afterwards still expects it
    // unchanged.
    Regs.R[6] = fw::MODE_Main;
    Regs.SetER(12, kFirst);
    // The snapshot is taken after every register is set, so the comparison covers exactly the
    // state the handler started from.
    const emu::RegisterFile before = Regs;
    handler();
    // Only R4-R15 and SP are compared; R0-R3 carry the operands and the status and may change.
    for (unsigned r = 4; r < 16; ++r) EXPECT_EQ(Regs.R[r], before.R[r]) << "R" << r << " changed";
    EXPECT_EQ(Regs.SP, before.SP) << "the stack is not balanced";
    return Regs.R[0];
  }
  void SetUp() override {
    BcdTest::SetUp();
    // Each test starts in calculation mode; a test that needs another mode sets MODE_Main itself.
    fw::MODE_Main = fw::ModeCalculation;
  }
};

TEST_F(FunctionHandlersTest, TheTableComputesNothingWhereNoHandlerIsListed) {
  // Slots expected to hold TokenNotHandled; every slot outside this set must hold something else.
  std::set<unsigned> not_handled = {10, 11, 30, 31, 68, 75, 114, 115};
  for (unsigned e = 37; e <= 42; ++e) not_handled.insert(e);
  for (unsigned e = 49; e <= 52; ++e) not_handled.insert(e);
  for (unsigned e = 55; e <= 63; ++e) not_handled.insert(e);
  for (unsigned e = 80; e <= 87; ++e) not_handled.insert(e);
  for (unsigned e = 92; e <= 95; ++e) not_handled.insert(e);
  for (unsigned e = 97; e <= 103; ++e) not_handled.insert(e);
  for (unsigned e = 107; e <= 112; ++e) not_handled.insert(e);
  for (unsigned e = 124; e <= 159; ++e) not_handled.insert(e);
  // Checked before the per-entry loop, so a table of another length fails here instead of
  // producing a wrong entry index.
  ASSERT_EQ(fw::FunctionTokenTable.size(), 171u);
  for (unsigned e = 0; e < fw::FunctionTokenTable.size(); ++e)
    EXPECT_EQ(fw::FunctionTokenTable[e] == fw::TokenNotHandled, not_handled.count(e) == 1) << "entry " << e;
  for (const unsigned e : {0u, 69u}) EXPECT_EQ(fw::FunctionTokenTable[e], fw::TokenPassThrough);
  EXPECT_EQ(fw::FunctionTokenTable[72], fw::EvalMultiply);
  EXPECT_EQ(fw::FunctionTokenTable[79], fw::EvalMultiply) << "the implicit multiplication";

  // Both calls below see this one value; after both, the first buffer still holds -3.5.
  PutNumber(kFirst, Num("-3.5"));
  // TokenNotHandled returns status 2, while the pass-through returns 0.
  EXPECT_EQ(CallHandler(fw::TokenNotHandled), 2);
  EXPECT_EQ(CallHandler(fw::TokenPassThrough), 0);
  EXPECT_TRUE(SameNumber(NumberAt(kFirst), Num("-3.5")));
}

TEST_F(FunctionHandlersTest, OperatorsKeepTheirRegistersAndComputeExactly) {
  struct Case {
    void (*handler)();
    const char* first;
    const char* second;
    const char* result;
  };
  // The one-operand handlers (negate, percent) get "0" as their second operand. Divide traces as
  // 2/3 × 9/4 = 18/12 = 3/2, written as the mixed fraction 1 1/2.
  const Case cases[] = {
      {fw::EvalAdd, "1/2", "1/3", "5/6"},       {fw::EvalSubtract, "1/2", "1/3", "1/6"},
      {fw::EvalMultiply, "2/3", "3/4", "1/2"},  {fw::EvalDivide, "2/3", "4/9", "1 1/2"},
      {fw::EvalNegate, "2 1/4", "0", "-2 1/4"}, {fw::EvalPercent, "50", "0", "0.5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Call(c.handler, ExactValue(c.first), ExactValue(c.second)), 0) << c.first;
    EXPECT_TRUE(SameNumber(NumberAt(kFirst), ExactValue(c.result))) << c.first << " " << c.second;
  }
}

TEST_F(FunctionHandlersTest, PercentDropsTheDegreeMark) {
  // 50 carrying a degree mark still yields 0.5, the same as unmarked 50.
  EXPECT_EQ(Call(fw::EvalPercent, Marked("50")), 0);
  EXPECT_TRUE(SameNumber(NumberAt(kFirst), Num("0.5")));
}

TEST_F(FunctionHandlersTest, BaseNQuotientsAreCutTowardZero) {
  fw::MODE_Main = fw::ModeBaseN;
  // In base-N, 7/2 = 3.5 becomes 3 and -7/2 = -3.5 becomes -3, not -4 as rounding down would give;
  // 6/2 is exact and stays 3.
  for (const auto& [dividend, quotient] : {std::pair{"7", "3"}, std::pair{"-7", "-3"}, std::pair{"6", "3"}}) {
    Call(fw::EvalDivide, Num(dividend), Num("2"));
    EXPECT_TRUE(SameNumber(NumberAt(kFirst), Num(quotient))) << dividend;
  }
  // Outside base-N calculation the quotient keeps its fraction digits.
  fw::MODE_Main = fw::ModeCalculation;
  EXPECT_EQ(Call(fw::EvalDivide, Num("7"), Num("2")), 0);
  EXPECT_TRUE(SameNumber(NumberAt(kFirst), Num("3.5")));
}

TEST_F(FunctionHandlersTest, AngleMarksConvertIntoTheCurrentUnit) {
  struct Case {
    uint8_t angle;
    void (*mark)();
    const char* value;
    const char* result;
  };
  // Under unit 4 a degree mark leaves 30 as it is, and a grad mark scales 100 by 9/10 to 90; the
  // unit-6 case scales 90 by 10/9.
  const Case cases[] = {
      {4, fw::EvalDegreeMark, "30", "30"},
      {4, fw::EvalGradMark, "100", "90"},
      // Ten ninths to 23 digits; the dispatcher's clean-up snaps the result to 100.
      {6, fw::EvalDegreeMark, "90", "99.999999999999999999999"},
      {5, fw::EvalRadianMark, "2", "2"},
  };
  for (const Case& c : cases) {
    // Set before each call because the same marked value gives a different result under each unit.
    fw::SETUP_ANGLE = c.angle;
    EXPECT_EQ(Call(c.mark, Num(c.value)), 0);
    EXPECT_TRUE(SameNumber(NumberAt(kFirst), Num(c.result))) << c.value << " in unit " << int{c.angle};
  }
}

TEST_F(FunctionHandlersTest, QuotientAndRemainderGoToBothOperands) {
  // 17 = 3 × 5 + 2: the quotient overwrites the first operand and the remainder the second, so
  // here the second buffer is an output too.
  EXPECT_EQ(Call(fw::EvalQuotientRemainder, Num("17"), Num("5")), 0);
  EXPECT_TRUE(SameNumber(NumberAt(kFirst), Num("3")));
  EXPECT_TRUE(SameNumber(NumberAt(kSecond), Num("2")));
}

TEST_F(FunctionHandlersTest, AFailedCoordinateConversionStoresNothing) {
  const auto x = fw::VariableSlotRe(fw::VariableSlot::X);
  const auto y = fw::VariableSlotRe(fw::VariableSlot::Y);
  // X and Y are seeded with 11 and 12 so that any write by a failing conversion shows.
  PutNumber(x.Address(), Num("11"));
  PutNumber(y.Address(), Num("12"));
  struct Case {
    void (*conversion)();
    const char* first;
    const char* second;
  };
  // A special operand, or a negative magnitude for the rectangular form.
  for (const Case& c : {Case{fw::EvalPolResult, "special:F3", "1"}, Case{fw::EvalPolResult, "1", "special:F3"},
                        Case{fw::EvalRecResult, "-1", "45"}, Case{fw::EvalRecResult, "1", "special:F3"}}) {
    // Any nonzero status counts as the failure; the exact code is not checked.
    EXPECT_NE(Call(c.conversion, Num(c.first), Num(c.second)), 0) << c.first << " " << c.second;
    // Both slots are checked after every case, so a handler that wrote X before failing on Y is
    // also caught.
    EXPECT_TRUE(SameNumber(NumberAt(x.Address()), Num("11")));
    EXPECT_TRUE(SameNumber(NumberAt(y.Address()), Num("12")));
  }
}

TEST_F(FunctionHandlersTest, CoordinateConversionsStoreXAndY) {
  const auto x = fw::VariableSlotRe(fw::VariableSlot::X);
  const auto y = fw::VariableSlotRe(fw::VariableSlot::Y);
  fw::SETUP_ANGLE = 4;  // degrees
  // (-3, 0) lies on the negative x axis: magnitude 3 at 180 degrees.
  EXPECT_EQ(Call(fw::EvalPolResult, Num("-3"), Num("0")), 0);
  EXPECT_TRUE(SameNumber(NumberAt(x.Address()), Num("3")));
  EXPECT_TRUE(SameNumber(NumberAt(y.Address()), Num("180")));
  // x = 4·cos(-90°) = 0 and y = 4·sin(-90°) = -4.
  EXPECT_EQ(Call(fw::EvalRecResult, Num("4"), Num("-90")), 0);
  EXPECT_TRUE(SameNumber(NumberAt(x.Address()), Num("0")));
  EXPECT_TRUE(SameNumber(NumberAt(y.Address()), Num("-4")));
}

TEST_F(FunctionHandlersTest, StoredFunctionsNeedSeventeenHundredBytesOfStack) {
  struct Case {
    uint16_t sp;
    uint8_t status;
  };
  // The handler's own return slot counts: from 0xDD44 it leaves 0xDD40, 1700 bytes.
  for (const Case c : {Case{0xDD44, 15}, Case{0xDD42, 14}, Case{0xD700, 14}}) {
    for (void (*function)() : {fw::EvalFunctionF, fw::EvalFunctionG}) {
      Regs.SP = c.sp;
      EXPECT_EQ(Call(function, Num("2")), c.status) << std::hex << c.sp;
      // CallHandler already compares SP with its own snapshot; this also ties it to the SP the
      // case chose.
      EXPECT_EQ(Regs.SP, c.sp);
    }
  }
}

}  // namespace
