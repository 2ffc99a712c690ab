// The evaluation stacks, the priorities and the reductions on hand-built stacks.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "firmware/eval/scan/eval_stacks.h"
#include "firmware/eval/scan/precedence.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "firmware/system/modes.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;
using fw::BcdNumber;

// Staging place for values on their way to PushNumber and back from PopNumber.
constexpr uint16_t kValue = 0xC200;

class EvalStacksTest : public EvalTest {
 protected:
  // Entry i of the function stack, read straight from RAM as two bytes, low byte first.
  uint16_t FunctionEntry(unsigned i) const {
    const uint16_t at = static_cast<uint16_t>(fw::FunctionStackAddress + 2 * i);
    return static_cast<uint16_t>(emu::EmuRam[at - emu::RamStart] | emu::EmuRam[at - emu::RamStart + 1] << 8);
  }
  // The function stack holding these tokens (bottom first) and the number stack these
  // left operands; slot 0 = the current value.
  void BuildStacks(const std::vector<uint16_t>& functions, const std::vector<const char*>& numbers,
                   const char* current) {
    // R10 counts function entries and R11 number-stack slots, and both start at 0 so each build
    // begins with empty stacks. Numbers go in through kValue, and ER12 and R6 = 0 are set for the
    // reductions that follow.
    Regs.R[10] = 0;
    Regs.R[11] = 0;
    for (const uint16_t token : functions) {
      Regs.SetER(0, token);
      fw::PushFunction();
    }
    for (const char* number : numbers) {
      PutNumber(kValue, Num(number));
      Regs.SetER(2, kValue);
      fw::PushNumber();
    }
    PutSlot(0, Num(current));
    Regs.SetER(12, kFrame);
    Regs.R[6] = 0;
  }
};

// Twenty-four 16-bit entries fit, giving R10 = 24 and entry 23 = 0xA617. The 25th push sets
// StackError, leaves R10 alone, and must not touch the 12 bytes saved from 0x90C8 + 48.
// TopFunction then returns the top entry in ER4.
TEST_F(EvalStacksTest, TheTwentyFifthFunctionIsAStackErrorAndChangesNothing) {
  Regs.R[10] = 0;
  for (unsigned i = 0; i < 24; ++i) {
    Regs.SetER(0, static_cast<uint16_t>(0xA600 + i));
    Regs.R[4] = 0x44;
    fw::PushFunction();
    ASSERT_EQ(Regs.R[2], 0);
    EXPECT_EQ(Regs.R[4], 0x44);
  }
  EXPECT_EQ(Regs.R[10], 24);
  EXPECT_EQ(FunctionEntry(23), 0xA617);
  const std::vector<uint8_t> after_stack(&emu::EmuRam[0x90C8 - emu::RamStart + 48],
                                         &emu::EmuRam[0x90C8 - emu::RamStart + 60]);
  Regs.SetER(0, 0x1234);
  fw::PushFunction();
  EXPECT_EQ(Regs.R[2], fw::StackError);
  EXPECT_EQ(Regs.R[10], 24);
  EXPECT_EQ(std::vector<uint8_t>(&emu::EmuRam[0x90C8 - emu::RamStart + 48],
                                 &emu::EmuRam[0x90C8 - emu::RamStart + 60]),
            after_stack)
      << "nothing written past the stack";
  fw::TopFunction();
  EXPECT_EQ(Regs.ER(4), 0xA617);
}

// R11 counts 14-byte slots, ten in all. A calculation value takes one slot and a complex value
// two, so five complex values fit. With R11 = 9 a complex push has no room and is refused; R11 is
// then set back to 10 so the five values pop in reverse order, real i and imaginary -i.
TEST_F(EvalStacksTest, NumberStackHoldsTenValuesOrFiveComplexOnes) {
  struct Case {
    uint8_t mode;
    unsigned fit;
    uint8_t step;
  };
  for (const Case c : {Case{fw::ModeCalculation, 10, 1}, Case{fw::ModeComplex, 5, 2}}) {
    fw::MODE_Main = c.mode;
    Regs.R[11] = 0;
    for (unsigned i = 0; i < c.fit; ++i) {
      PutNumber(kValue, Num(std::to_string(i + 1)));
      PutNumber(kValue + 14, Num(std::to_string(-int(i) - 1)));
      Regs.SetER(2, kValue);
      fw::PushNumber();
      ASSERT_EQ(Regs.R[2], 0);
      EXPECT_EQ(Regs.R[11], (i + 1) * c.step);
    }
    Regs.SetER(2, kValue);
    fw::PushNumber();
    EXPECT_EQ(Regs.R[2], fw::StackError) << "one value more";
    EXPECT_EQ(Regs.R[11], c.fit * c.step);
    if (c.mode == fw::ModeComplex) {
      Regs.R[11] = 9;  // one slot left: no room for two parts
      fw::PushNumber();
      EXPECT_EQ(Regs.R[2], fw::StackError);
      EXPECT_EQ(Regs.R[11], 9);
      Regs.R[11] = 10;
    }
    // Last in, first out; each value whole.
    for (unsigned i = c.fit; i > 0; --i) {
      Regs.SetER(2, kValue);
      Regs.R[4] = 0x44;
      fw::PopNumber();
      ASSERT_EQ(Regs.R[2], 0);
      EXPECT_EQ(Regs.R[4], 0x44);
      EXPECT_TRUE(SameNumber(NumberAt(kValue), Num(std::to_string(i))));
      if (c.mode == fw::ModeComplex) {
        EXPECT_TRUE(SameNumber(NumberAt(kValue + 14), Num(std::to_string(-int(i)))));
      }
    }
    // A pop from the empty stack sets StackError and leaves R11 and the destination unchanged.
    PutNumber(kValue, Num("42"));
    fw::PopNumber();
    EXPECT_EQ(Regs.R[2], fw::StackError) << "a pop from the empty stack";
    EXPECT_EQ(Regs.R[11], 0);
    EXPECT_TRUE(SameNumber(NumberAt(kValue), Num("42")));
  }
  // The loop ends in complex mode, so R11 = 1 is an odd slot count and the pop is refused.
  Regs.R[11] = 1;  // half a complex value
  fw::PopNumber();
  EXPECT_EQ(Regs.R[2], fw::StackError);
  EXPECT_EQ(Regs.R[11], 1);
}

TEST_F(EvalStacksTest, PrioritiesOverEveryCode) {
  // All 65536 codes are checked. A lead byte of 0xFE or 0xFA gives 9 whatever the low byte;
  // otherwise the low byte alone decides, so 0xD0 gives 12 and 0x60 gives 0.
  for (uint32_t code = 0; code <= 0xFFFF; ++code) {
    const uint8_t lead = code >> 8, low = code & 0xFF;
    uint8_t expected = 0;
    if (lead == 0xFE || lead == 0xFA)
      expected = 9;
    else if (low >= 0xC9)
      expected = 12;
    else if (low == 0xC8)
      expected = 11;
    else if (low >= 0xC0)
      expected = 10;
    else if (low >= 0xB8)
      expected = 9;
    else if (low >= 0xAF)
      expected = 8;
    else if (low >= 0xAC)
      expected = 7;
    else if (low == 0xAB)
      expected = 6;
    else if (low >= 0xA8)
      expected = 5;
    else if (low >= 0xA6)
      expected = 4;
    else if (low == 0xA5)
      expected = 3;
    else if (low >= 0xA3)
      expected = 2;
    else if (low >= 0xA0)
      expected = 1;
    ASSERT_EQ(fw::TokenPriority(static_cast<uint16_t>(code)), expected) << std::hex << code;
  }
  EXPECT_EQ(fw::TokenPriority(0xFE01), 9);
  EXPECT_EQ(fw::TokenPriority(0xD0), 12);
  EXPECT_EQ(fw::TokenPriority(0x60), 0);
}

// ComparePriority takes the incoming token in ER0 and the stacked token in ER4, and answers in R4;
// ER0 and R6 must come back unchanged. In these cases a stacked token of higher priority gives 2
// and an incoming one of higher priority gives 0, as with 0xA6 (priority 4) on 0xA8 (priority 5).
// 0xA5 gives 2 against every stacked token tried.
TEST_F(EvalStacksTest, ComparePriority) {
  struct Case {
    uint16_t incoming, stacked;
    uint8_t answer;
  };
  const Case cases[] = {
      {0xA6, 0xA6, 1},   {0xC8, 0xC8, 1}, {0x60, 0x60, 0},  // an equal bracket stays
      {0xA6, 0xA8, 2},   {0xA8, 0xA6, 0}, {0xA7, 0xA6, 2},  // one group associates to the left
      {0xA9, 0xAF, 2},   {0xAF, 0xA9, 0}, {0xA6, 0xC0, 2}, {0xC9, 0xC0, 0}, {0xFE01, 0xA6, 0},
      {0xA6, 0xFE01, 2}, {0xA6, 0x77, 0}, {0xA5, 0x77, 2}, {0xA5, 0xC9, 2}, {0xD5, 0xCA, 0},
      {0xA5, 0x55, 2},   {0xA6, 0x97, 0},  // 0x97 is no bracket, a function of priority 0
  };
  for (const Case& c : cases) {
    Regs.SetER(0, c.incoming);
    Regs.SetER(4, c.stacked);
    Regs.R[6] = 0x66;
    fw::ComparePriority();
    EXPECT_EQ(Regs.R[4], c.answer) << std::hex << c.incoming << " on " << c.stacked;
    EXPECT_EQ(Regs.ER(0), c.incoming);
    EXPECT_EQ(Regs.R[6], 0x66);
  }
}

TEST_F(EvalStacksTest, ReduceForOperatorComputesWhatTheIncomingTokenAllows) {
  fw::MODE_Main = fw::ModeCalculation;
  // 2 + 3 x 4, then "-": both pending operators are computed (14).
  BuildStacks({0xA6, 0xA8}, {"2", "3"}, "4");
  // 3 x 4 = 12 is computed first, then 2 + 12 = 14, and both stacks end empty.
  Regs.SetER(0, 0xA7);
  fw::ReduceForOperator();
  EXPECT_EQ(Regs.R[2], 0);
  EXPECT_EQ(Regs.R[10], 0);
  EXPECT_EQ(Regs.R[11], 0);
  EXPECT_EQ(Regs.ER(0), 0xA7) << "the incoming token is kept";
  EXPECT_TRUE(SameNumber(Slot(0), Num("14")));
  EXPECT_EQ(FunctionEntry(0), 0xA6) << "entry 0 keeps its last token";

  // 2 + 3, then "x": the "+" waits.
  BuildStacks({0xA6}, {"2"}, "3");
  Regs.SetER(0, 0xA8);
  fw::ReduceForOperator();
  EXPECT_EQ(Regs.R[2], 0);
  EXPECT_EQ(Regs.R[10], 1);
  EXPECT_TRUE(SameNumber(Slot(0), Num("3")));

  // An opening bracket stops the reduction, except for "=".
  BuildStacks({0x60, 0xA8}, {"6"}, "7");
  Regs.SetER(0, 0xA6);
  fw::ReduceForOperator();
  EXPECT_EQ(Regs.R[10], 1);
  EXPECT_TRUE(SameNumber(Slot(0), Num("42")));
  Regs.SetER(0, 0xA5);
  fw::ReduceForOperator();
  EXPECT_EQ(Regs.R[10], 0);

  // A fraction operator does not compute an equal one before it.
  BuildStacks({0xC8}, {"1"}, "2");
  Regs.SetER(0, 0xC8);
  fw::ReduceForOperator();
  EXPECT_EQ(Regs.R[2], 0);
  EXPECT_EQ(Regs.R[10], 1);

  // Nothing passes an unfinished degree-minute-second entry but another mark.
  BuildStacks({0xA6, 0xDC}, {"1"}, "2");
  Regs.SetER(0, 0xA7);
  fw::ReduceForOperator();
  EXPECT_EQ(Regs.R[2], 2);
  EXPECT_EQ(Regs.R[10], 2);

  // The first error ends the reduction: 1 / 0 leaves the "+" below it pending.
  BuildStacks({0xA6, 0xA9}, {"5", "1"}, "0");
  Regs.SetER(0, 0xA7);
  // Only the division is popped before its error ends the reduction, so R10 goes from 2 to 1.
  fw::ReduceForOperator();
  EXPECT_NE(Regs.R[2], 0);
  EXPECT_EQ(Regs.R[10], 1);
}

TEST_F(EvalStacksTest, ReduceToSeparatorClosesASingleArgumentBracketAndStopsAtATwoArgumentOne) {
  fw::MODE_Main = fw::ModeCalculation;
  // log( ln( 0.25 + 0.75 : the separator computes + and ln( and stops at log(.
  BuildStacks({0x7D, 0x75, 0xA6}, {"0.25"}, "0.75");
  // 0x2C is the separator. It computes 0.25 + 0.75 = 1 and ln(1) = 0, leaving log( as the only
  // entry.
  Regs.SetER(0, 0x2C);
  fw::ReduceToSeparator();
  EXPECT_EQ(Regs.R[2], 0);
  EXPECT_EQ(Regs.R[10], 1);
  EXPECT_EQ(FunctionEntry(0), 0x7D);
  EXPECT_EQ(Regs.ER(0), 0x2C);
  EXPECT_TRUE(SameNumber(Slot(0), Num("0")));

  // A special function stays for its own routine.
  BuildStacks({0x51, 0xA8}, {"3"}, "4");
  // ER0 still holds 0x2C from the call before. 3 x 4 = 12 is computed, and the 0x51 entry stays.
  fw::ReduceToSeparator();
  EXPECT_EQ(Regs.R[10], 1);
  EXPECT_TRUE(SameNumber(Slot(0), Num("12")));
}

TEST_F(EvalStacksTest, ReduceAllClosesBracketsAndStopsAtASpecialFunction) {
  fw::MODE_Main = fw::ModeCalculation;
  // An integral's argument "( 2 + ( 3 x 4": every bracket closes, the integral stays.
  BuildStacks({0x51, 0x60, 0xA6, 0x60, 0xA8}, {"2", "3"}, "4");
  fw::ReduceAll();
  EXPECT_EQ(Regs.R[2], 0);
  EXPECT_EQ(Regs.R[10], 1);
  EXPECT_EQ(Regs.R[11], 0);
  EXPECT_TRUE(SameNumber(Slot(0), Num("14")));

  // Without one the stack empties; sqrt( closes as a bracket does.
  BuildStacks({0xA6, 0x74}, {"1"}, "16");
  // sqrt(16) = 4 is computed first, then 1 + 4 = 5.
  fw::ReduceAll();
  EXPECT_EQ(Regs.R[10], 0);
  EXPECT_TRUE(SameNumber(Slot(0), Num("5")));

  BuildStacks({0xA6, 0xDC}, {"1"}, "2");
  fw::ReduceAll();
  EXPECT_EQ(Regs.R[2], 2) << "an unfinished degree-minute-second entry";
}

TEST_F(EvalStacksTest, ReduceToBracketStopsAfterTheInnermostBracket) {
  fw::MODE_Main = fw::ModeCalculation;
  // The stacks read 2 x ( 3 + 4. Only 3 + 4 = 7 is computed and the bracket removed.
  BuildStacks({0xA8, 0x60, 0xA6}, {"2", "3"}, "4");
  fw::ReduceToBracket();
  EXPECT_EQ(Regs.R[2], 0);
  EXPECT_EQ(Regs.R[10], 1) << "the multiplication before the bracket waits";
  EXPECT_TRUE(SameNumber(Slot(0), Num("7")));
  // 2 + 4 = 6 is computed, and the 0x55 entry is left on the stack.
  BuildStacks({0x55, 0xA6}, {"2"}, "4");
  fw::ReduceToBracket();
  EXPECT_EQ(Regs.R[10], 1) << "a special function is not computed";
  EXPECT_TRUE(SameNumber(Slot(0), Num("6")));
}

TEST_F(EvalStacksTest, FractionChainCheckAnswersAtTheSecondPendingFraction) {
  struct Case {
    std::vector<uint16_t> stack;
    uint8_t answer;
  };
  const Case cases[] = {
      {{}, 0},
      {{0xC8}, 0},        // w / n: a mixed number may follow
      {{0xC8, 0xC8}, 1},  // w / n / d pending: a third fraction is refused
      {{0xA6, 0xC8, 0xC8}, 2},
      {{0xC8, 0xDC, 0xC8}, 1},  // priority 12 is passed
      {{0xC8, 0xD5, 0xC8}, 1},
      {{0xC8, 0xA6, 0xC8}, 0},  // a lower priority ends the chain
      {{0xC8, 0x60, 0xC8}, 0},  // so does a bracket
      {{0xC8, 0xC9, 0xC8}, 0},
      {{0xC8, 0xC8, 0xA8}, 0},
  };
  for (const Case& c : cases) {
    BuildStacks(c.stack, {}, "1");
    // R2 is given the function depth as input and receives the answer, and ER0 holds the incoming
    // fraction token 0xC8. With a "+" below the two pending fractions the answer is 2 rather than
    // 1. R10 must come back unchanged.
    Regs.R[2] = Regs.R[10];
    Regs.SetER(0, 0x00C8);
    fw::FractionChainCheck();
    EXPECT_EQ(Regs.R[2], c.answer) << ::testing::PrintToString(c.stack);
    EXPECT_EQ(Regs.R[10], c.stack.size());
  }
}

}  // namespace
