// Executing the input line up to the evaluator and recording what it answered: the lone
// function applied to Ans, the buffer the text is prepared in, the verify relation started
// again, and the result states, Ans, PreAns and history for each outcome.
#include "firmware/system/calc/execute_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/history.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;
using dorvelle::test::Num;
using Tokens = std::vector<uint8_t>;

// Token bytes used by the lines below. Separator splits statements, and the same byte follows an
// expression in the history.
constexpr uint8_t Sin = 0x77, Ans = 0x40, Plus = 0xA6, Equals = 0xA5, Separator = 0x23;

// Zeroing the whole buffer first leaves the tokens zero-terminated, and LineOf uses that zero to
// find the end.
void SetLine(const Tokens& tokens) {
  std::memset(emu::INPUTBUFTOP.Data(), 0, emu::INPUTBUFTOP.Size());
  std::copy(tokens.begin(), tokens.end(), emu::INPUTBUFTOP.Data());
}

// Tokens up to the first zero byte, or the whole area when there is none.
Tokens LineOf(const emu::RamArea& area) {
  const uint8_t* bytes = area.Data();
  return Tokens(bytes, bytes + strnlen(reinterpret_cast<const char*>(bytes), area.Size()));
}

// A key-handler context over the input line and the result area, in the current main mode.
fw::KeyHandlerContext Context() {
  fw::KeyHandlerContext context;
  context.line = emu::INPUTBUFTOP.Address();
  context.result = emu::KEKKADATA.Address();
  context.mode = fw::MODE_Main;
  return context;
}

// BCD numbers are compared over their 14 bytes.
bool NumberAtIs(const uint8_t* bytes, const char* text) {
  const fw::BcdNumber n = Num(text);
  return std::memcmp(bytes, n.data(), 14) == 0;
}

// The result area holds two 14-byte numbers back to back: the evaluator's first number, then its
// second.
void SetResult(const char* first, const char* second) {
  const fw::BcdNumber a = Num(first);
  const fw::BcdNumber b = Num(second);
  std::memcpy(emu::KEKKADATA.Data(), a.data(), 14);
  std::memcpy(emu::KEKKADATA.Data() + 14, b.data(), 14);
}

class ExecuteLineTest : public MachineTest {};

TEST_F(ExecuteLineTest, ALoneSingleArgumentFunctionIsAppliedToAns) {
  struct Case {
    Tokens line;
    uint8_t state_disp;
    Tokens expected;
  };
  // Ans is added only when the whole line is one single-argument function token and StateDisp is
  // DispCalculation; every other line is left as typed.
  const Case cases[] = {
      {{Sin}, fw::DispCalculation, {Sin, Ans}},
      {{0x78}, fw::DispCalculation, {0x78, Ans}},         // cos(
      {{Sin}, fw::DispNone, {Sin}},                       // only while the line is typed
      {{Sin, 0x31}, fw::DispCalculation, {Sin, 0x31}},    // not alone
      {{0x31}, fw::DispCalculation, {0x31}},              // not a function
      {{0x6A}, fw::DispCalculation, {0x6A}},              // a function outside the set
      {{0x04, Sin}, fw::DispCalculation, {0x04, Sin}},    // 0x04 takes the byte after it
      {{0xF9, 0x77}, fw::DispCalculation, {0xF9, 0x77}},  // a two-byte token is one token
  };
  for (const Case& c : cases) {
    SetLine(c.line);
    fw::StateDisp = c.state_disp;
    // The span covers the whole buffer, so there is room for the Ans token after the function.
    fw::AppendAnswerToLoneFunction(std::span<uint8_t>(emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Size()));
    EXPECT_EQ(LineOf(emu::INPUTBUFTOP), c.expected) << int{c.line[0]};
  }
}

TEST_F(ExecuteLineTest, AnEmptyLineDoesNothing) {
  fw::MODE_Main = fw::ModeCalculation;
  fw::StateInput = fw::InputTyping;
  auto context = Context();
  // An empty line returns 0 before anything changes: the input state stays at typing and the copy
  // kept for recalling (CALCBUFTOP) is not written.
  EXPECT_EQ(fw::ExecuteInputLine(context), 0);
  EXPECT_EQ(fw::StateInput, fw::InputTyping);
  EXPECT_EQ(emu::CALCBUFTOP[0], 0);
}

TEST_F(ExecuteLineTest, TheUndoModesPrepareTheTextInTheirCopyBuffer) {
  fw::MODE_Main = fw::ModeCalculation;
  fw::StateDisp = fw::DispCalculation;
  SetLine({0x31, Plus, 0x32});
  std::span<uint8_t> start;
  // Returns 1, with start pointing at the execute copy.
  EXPECT_EQ(fw::PrepareExecuteBuffer(start), 1);
  EXPECT_EQ(start.data(), emu::EXECODEBUFTOP.Data());
  EXPECT_EQ(LineOf(emu::EXECODEBUFTOP), (Tokens{0x31, Plus, 0x32}));
  EXPECT_EQ(LineOf(emu::CALCBUFTOP), (Tokens{0x31, Plus, 0x32})) << "kept for recalling";

  // The table's f(x) line runs the stored function.
  fw::MODE_Main = fw::ModeFunctionTable;
  fw::StateDispSub = 5;
  // Four bytes also copy the literal's terminating zero.
  std::memcpy(emu::TBL_FX_KEEP.Data(), "\x47\xA8\x32", 4);  // x×2
  EXPECT_EQ(fw::PrepareExecuteBuffer(start), 1);
  // The stored function replaces the input line as well as filling the execute copy.
  EXPECT_EQ(LineOf(emu::INPUTBUFTOP), (Tokens{0x47, 0xA8, 0x32}));
  EXPECT_EQ(LineOf(emu::EXECODEBUFTOP), (Tokens{0x47, 0xA8, 0x32}));
}

TEST_F(ExecuteLineTest, ARelationTypedOnAResultStartsFromTheRightSide) {
  fw::MODE_Main = fw::ModeCalculation;
  fw::IsVerify = 1;
  fw::StateInput = fw::InputResultShown;
  fw::NowKeyCode = 0xFB02;
  fw::ExpYsize = 9;
  // For 1 = 2 [FB 01] 3 + 4, the tokens after the last relation token become the new left side,
  // and the relation of the key pressed (FB 02) is appended.
  SetLine({0x31, Equals, 0x32, 0xFB, 0x01, 0x33, Plus, 0x34});
  auto context = Context();
  EXPECT_EQ(fw::ExecuteInputLine(context), 1);
  EXPECT_EQ(LineOf(emu::INPUTBUFTOP), (Tokens{0x33, Plus, 0x34, 0xFB, 0x02}));
  // The cursor lands at the end of the five-byte line, and the display row is taken from ExpYsize.
  EXPECT_EQ(fw::bCursolPos, 5);
  EXPECT_EQ(fw::bDispLocateY, 9);
}

// One evaluator outcome and what RecordLineResult should leave for it.
struct OutcomeCase {
  uint8_t mode;
  // The outcome code passed to RecordLineResult.
  uint8_t status;
  const char* second;  // the evaluator's second number
  uint8_t input_sub;   // StateInputSub afterwards, before the typing bit
  // ComplexDispState afterwards.
  uint8_t complex_state;
  const char* ans_im;  // the imaginary part Ans receives
};

// What each outcome leaves, typed from a fresh line (StateInput 1, nothing pending, so
// StateInputSub gains 0x20).
const OutcomeCase OutcomeCases[] = {
    {0xC1, 0x00, "4", fw::InputSubNone, 0, "0"},         // a real result: the second number is dropped
    {0xC4, 0x00, "4", fw::InputSubNone, 0, "4"},         // a complex one keeps it
    {0xC1, 0x22, "4", fw::InputSubPolar, 0, "0"},        //
    {0xC4, 0x22, "4", fw::InputSubNone, 2, "4"},         //
    {0xC1, 0x23, "4", fw::InputSubRectangular, 0, "0"},  //
    {0xC4, 0x23, "4", fw::InputSubNone, 1, "4"},         //
    {0xC1, 0x25, "4", fw::InputSubRemainder, 0, "0"},    // forced plain: Ans without its second number
    {0xC1, 0x26, "4", fw::InputSubTwoParts, 0, "0"},     //
    {0xC1, 0x24, "4", fw::InputSubNone, 0, "0"},         //
};

TEST_F(ExecuteLineTest, EachOutcomeSetsTheResultStatesAndAns) {
  for (const OutcomeCase& c : OutcomeCases) {
    SCOPED_TRACE(testing::Message() << std::hex << int{c.mode} << " status " << int{c.status});
    // Each case starts from a reset machine, so exactly one history entry is made.
    dorvelle::test::ResetMachine();
    fw::MODE_Main = c.mode;
    fw::StateDisp = fw::DispCalculation;
    fw::StateInput = fw::InputTyping;
    SetLine({0x31});
    // The statement runs from the line's start to one past its single token, which is the third
    // argument of RecordLineResult.
    fw::pExecuteDisp = emu::INPUTBUFTOP.Address();
    SetResult("3", c.second);
    auto context = Context();
    EXPECT_EQ(fw::RecordLineResult(context, c.status, emu::INPUTBUFTOP.Address() + 1), 2);
    EXPECT_EQ(fw::StateInput, fw::InputResultShown);
    EXPECT_EQ(fw::StateInputSub, c.input_sub | fw::InputSubRelayoutBit);
    EXPECT_EQ(fw::ComplexDispState, c.complex_state);
    // Ans takes the first number as its real part; its imaginary part depends on the outcome.
    EXPECT_TRUE(NumberAtIs(emu::OBCD_RE.Data(), "3"));
    EXPECT_TRUE(NumberAtIs(emu::OBCD_IM.Data(), c.ans_im));
    EXPECT_EQ(fw::CurrentEntryIndex(), 1);
  }
}

TEST_F(ExecuteLineTest, AnEmptySecondNumberOfASpecialOutcomeIsDropped) {
  fw::MODE_Main = fw::ModeCalculation;
  fw::StateDisp = fw::DispCalculation;
  SetLine({0x31});
  fw::pExecuteDisp = emu::INPUTBUFTOP.Address();
  SetResult("3", "0");
  // With 0x70 in its first byte, the second number is empty in the sense of the test's name.
  // Status 0x25 then keeps no outcome bit, and the second number is rewritten as a plain zero.
  emu::KEKKADATA[14] = 0x70;
  auto context = Context();
  fw::RecordLineResult(context, 0x25, emu::INPUTBUFTOP.Address() + 1);
  EXPECT_EQ(fw::StateInputSub & fw::InputSubOutcomeBit, 0);
  EXPECT_TRUE(NumberAtIs(emu::KEKKADATA.Data() + 14, "0"));
}

TEST_F(ExecuteLineTest, PreviousAnswerIsKeptInTheCalculationOnly) {
  for (uint8_t mode : {uint8_t{0xC1}, uint8_t{0xC4}}) {
    dorvelle::test::ResetMachine();
    fw::MODE_Main = mode;
    fw::StateDisp = fw::DispCalculation;
    const fw::BcdNumber before = Num("8");
    std::memcpy(emu::OBCD_RE.Data(), before.data(), 14);
    SetLine({0x31});
    fw::pExecuteDisp = emu::INPUTBUFTOP.Address();
    SetResult("3", "0");
    auto context = Context();
    fw::RecordLineResult(context, 0, emu::INPUTBUFTOP.Address() + 1);
    // The previous Ans is copied ten numbers (140 bytes) past OBCD_RE only in mode 0xC1; in 0xC4
    // that slot does not hold the old 8.
    EXPECT_EQ(NumberAtIs(emu::OBCD_RE.Data() + 10 * 14, "8"), mode == 0xC1) << std::hex << int{mode};
    EXPECT_TRUE(NumberAtIs(emu::OBCD_RE.Data(), "3"));
  }
}

TEST_F(ExecuteLineTest, AStatementFollowedByAnotherLeavesTheRestToRun) {
  fw::MODE_Main = fw::ModeCalculation;
  fw::StateDisp = fw::DispCalculation;
  SetLine({0x31, Plus, 0x32, Separator, 0x33});
  fw::pExecuteDisp = emu::INPUTBUFTOP.Address();
  SetResult("3", "0");
  auto context = Context();
  // Index 4 is the 0x33 after the separator, where the second statement starts.
  const uint16_t after_separator = emu::INPUTBUFTOP.Address() + 4;
  EXPECT_EQ(fw::RecordLineResult(context, 0, after_separator), 2);
  // The statements bit marks that more of the line is left to run, from pExecuteExp.
  EXPECT_EQ(fw::StateInput, fw::InputResultShown | fw::InputStatementsBit);
  EXPECT_EQ(fw::pExecuteExp, after_separator);
  // The first statement alone is recorded.
  const std::span<uint8_t> h = fw::HistoryBuffer();
  // The 3-byte header and one 14-byte number come before the expression, so 1 + 2 ends at index
  // 19. The separator byte right after it closes the entry, and the 3 is not recorded.
  EXPECT_EQ(h[3 + 14 + 3], Separator);
  EXPECT_EQ(h[3 + 14 + 2], 0x32);
}

TEST_F(ExecuteLineTest, AMatrixResultGoesToTheMatrixAnswerScreen) {
  // The result's first byte picks the matrix answer screen: 0x60 leads to StateDisp 0x13 and 0x90
  // to 0x14.
  for (const auto& [kind, state_disp] : {std::pair{0x60, 0x13}, std::pair{0x90, 0x14}}) {
    dorvelle::test::ResetMachine();
    fw::MODE_Main = fw::ModeCalculation;
    fw::StateDisp = fw::DispCalculation;
    SetLine({0x31});
    fw::pExecuteDisp = emu::INPUTBUFTOP.Address();
    emu::KEKKADATA[0] = static_cast<uint8_t>(kind);
    fw::bCurGyou = 5;
    auto context = Context();
    // Returns 0 with a zero return code, sets MODE_sub to 4 and puts bCurGyou back to 1.
    EXPECT_EQ(fw::RecordLineResult(context, 0, emu::INPUTBUFTOP.Address() + 1), 0);
    EXPECT_EQ(context.return_code, 0);
    EXPECT_EQ(fw::StateDisp, state_disp);
    EXPECT_EQ(fw::MODE_sub, 4);
    EXPECT_EQ(fw::bCurGyou, 1);
    EXPECT_EQ(fw::CurrentEntryIndex(), 0) << "not recorded";
  }
}

}  // namespace
