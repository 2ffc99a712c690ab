// Solve around its iteration: the pre-scan of the equation's features, what a failure and a
// root leave in the variable, the record and the caller's text pointer, and AC.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "firmware/statcalc/calculus/solve_equation.h"
#include "firmware/system/errors.h"
#include "firmware/system/screen_states.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/statcalc/calculus/calculus_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;

constexpr uint8_t kX = 0x47;
constexpr uint8_t kA = 0x41;

class SolveEquationTest : public CalculusTest {};

TEST_F(SolveEquationTest, PreScanFindsDerivativeIntegralAndTrigAfterTheIntegral) {
  constexpr uint16_t kText = 0xC400;
  struct Case {
    const char* text;  // the equation
    const char* fx;    // f(x)'s body
    const char* gx;    // g(x)'s body
    uint8_t flags;
  };
  const Case cases[] = {
      {"47D5A532", "", "", 0},                               // x²=2
      {"5247D52C41D0A533", "", "", fw::SolveHasDerivative},  // d/dx(x²,A)=3
      {"5147D52C302C41D0A539", "", "", fw::SolveHasIntegral},
      {"517747D02C302C41D0A531", "", "", fw::SolveHasIntegral | fw::SolveHasTrigAfterIntegral},
      {"7747D0A6517847D02C302C31D0", "", "", fw::SolveHasIntegral | fw::SolveHasTrigAfterIntegral},
      {"7747D0A65147D02C302C31D0", "", "", fw::SolveHasIntegral},  // sin( before the integral
      {"F94547A5310051", "", "", 0},  // a two-byte token hides 0x51; nothing after the end
      {"9547D0A531", "5147D02C302C31D0", "", fw::SolveHasIntegral},      // through f(x)
      {"9547D0A531", "9647D0", "5247D02C31D0", fw::SolveHasDerivative},  // f(x) -> g(x)
      {"9547D0A531", "9647D0", "9547D0", 0},                             // references that go round end
  };
  for (const Case& c : cases) {
    const auto put = [](uint16_t at, const char* hex) {
      std::fill_n(&emu::EmuRam[at - emu::RamStart], 200, 0);
      const std::vector<uint8_t> bytes = TokenBytes(hex);
      std::copy(bytes.begin(), bytes.end(), &emu::EmuRam[at - emu::RamStart]);
    };
    put(kText, c.text);
    put(emu::TBL_FX_KEEP.Address(), c.fx);
    put(emu::TBL_GX_KEEP.Address(), c.gx);
    EXPECT_EQ(fw::SolveFeatureFlags(kText), c.flags) << c.text << " f " << c.fx << " g " << c.gx;
  }
}

TEST_F(SolveEquationTest, NoRootKeepsTheVariableAndStepsTheTextPointerBack) {
  const std::vector<uint8_t> line = TokenBytes("47D5A631A530");  // x²+1=0
  const SolveOutcome outcome = Solve(line, kX, Num("5"));
  EXPECT_EQ(outcome.status, 10);
  EXPECT_TRUE(SameNumber(Variable(kX), Num("5")));
  // The scan of the equation ends past its terminator; the failure steps back onto it.
  EXPECT_EQ(outcome.offset, static_cast<std::ptrdiff_t>(line.size()));
  EXPECT_EQ(outcome.record[0], 0xFA);
  EXPECT_TRUE(
      std::all_of(outcome.record.begin() + 14, outcome.record.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(SolveEquationTest, ARootGoesIntoTheVariableWithItsResidual) {
  const SolveOutcome outcome = Solve(TokenBytes("3247A535"), kX, Num("0"));  // 2x=5
  ASSERT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.offset, 5);
  EXPECT_TRUE(SameNumber(Variable(kX), Num("2.5")));
  EXPECT_TRUE(SameNumber(First(outcome.record), Num("2.5")));
  EXPECT_TRUE(
      std::all_of(outcome.record.begin() + 14, outcome.record.end(), [](uint8_t b) { return b == 0; }));

  // The last iterate comes back with its residual L - R.
  const SolveOutcome last = Solve(TokenBytes("31A947A530"), kX, Num("1"));  // 1÷x=0
  ASSERT_EQ(last.status, 0x24);
  fw::BcdNumber residual{};
  std::copy_n(last.record.begin() + 14, 14, residual.begin());
  EXPECT_TRUE(SameNumber(residual, Num(BcdText(residual)))) << "a plain number";
  EXPECT_FALSE(std::all_of(residual.begin(), residual.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(SameNumber(Variable(kX), First(last.record)));
}

TEST_F(SolveEquationTest, AcAtAnyPollEndsSolveWithTheVariableRestored) {
  struct Case {
    const char* text;
    uint8_t variable;
    unsigned most;  // polls tried at most, from the first
  };
  const Case cases[] = {
      {"47D5A532", kX, 1000},             // x²=2
      {"5147D52C302C41D0A539", kA, 120},  // ∫(x²,0,A)=9: AC taken inside the integral
  };
  for (const Case& c : cases) {
    BreakAtPoll(0);
    ASSERT_EQ(Solve(TokenBytes(c.text), c.variable, Num("1")).status, 0) << c.text;
    const unsigned polls = std::min(Polls(), c.most);
    EXPECT_GT(polls, 0u);
    for (unsigned n = 1; n <= polls; ++n) {
      fw::LastKey = 0;
      BreakAtPoll(n);
      const SolveOutcome outcome = Solve(TokenBytes(c.text), c.variable, Num("1"));
      EXPECT_EQ(outcome.status, 1) << c.text << " AC at poll " << n;
      EXPECT_EQ(fw::LastKey, 0x1004) << c.text << " AC at poll " << n;
      EXPECT_TRUE(SameNumber(Variable(c.variable), Num("1"))) << c.text << " AC at poll " << n;
      EXPECT_EQ(outcome.record[0], 0xF1) << c.text << " AC at poll " << n;
    }
  }
}

TEST_F(SolveEquationTest, WithoutRoomForItsFrameSolveRefusesAndChangesNothing) {
  fw::StateDisp = fw::DispSolver;
  emu::SOLVE_VAL_NO[0] = kX;
  const fw::BcdNumber before = Num("7");
  std::copy(before.begin(), before.end(), fw::VariableSlotRe(fw::VariableSlot::X).Data());
  Regs.SP = static_cast<uint16_t>(emu::StackFloor + 0x100);
  Regs.SetER(0, 0xC300);
  Regs.SetER(2, 0xC310);
  fw::SolveEquation();
  EXPECT_EQ(Regs.R[0], fw::MemoryError);
  EXPECT_EQ(Regs.SP, emu::StackFloor + 0x100);
  EXPECT_TRUE(SameNumber(Variable(kX), before));
}

}  // namespace
