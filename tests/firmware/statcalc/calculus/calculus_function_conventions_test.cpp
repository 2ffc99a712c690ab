// What the integral, the derivative and the sum share with the scanner: x is the same after
// them as before, errors included; they refuse a scan that does not evaluate; a frame that
// does not fit is refused before anything is written; AC at any of their polls ends them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "firmware/statcalc/calculus_and_range_functions.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/emu_memory.h"
#include "tests/firmware/statcalc/calculus/calculus_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;

// Token lines (hexadecimal) and what they give undisturbed.
struct Line {
  const char* tokens;
  const char* text;
  uint8_t status;
};
const Line kLines[] = {
    {"5147D52C302C31D0", "∫(x²,0,1)", 0},
    {"5247D62C32D0", "d/dx(x³,2)", 0},
    {"50472C312C35D0", "Σ(x,1,5)", 0},
    {"517547D02C302C31D0", "∫(ln(x),0,1)", 3},
    {"5247A930A9472C31D0", "d/dx(0÷0÷x,1)", 3},
    {"50472C312E352C33D0", "Σ(x,1.5,3)", 8},
    {"5147D52C302C31D0A9302C", "∫(x²,0,1)÷0,", 3},
};

class SpecialFunctionConventionsTest : public CalculusTest {
 protected:
  static fw::BcdNumber XPart(bool imaginary) {
    const emu::RamArea area =
        imaginary ? fw::VariableSlotIm(fw::VariableSlot::X) : fw::VariableSlotRe(fw::VariableSlot::X);
    fw::BcdNumber number{};
    std::copy_n(area.Data(), fw::BcdBytes, number.begin());
    return number;
  }
  static void PutX(const fw::BcdNumber& real, const fw::BcdNumber& imaginary) {
    std::copy(real.begin(), real.end(), fw::VariableSlotRe(fw::VariableSlot::X).Data());
    std::copy(imaginary.begin(), imaginary.end(), fw::VariableSlotIm(fw::VariableSlot::X).Data());
  }
};

TEST_F(SpecialFunctionConventionsTest, XKeepsBothPartsWhateverTheFunctionDid) {
  // The imaginary part is seen in complex calculation, where the expression stepped over
  // at x = -7.25 + 3i is itself complex and refused by the integral and the derivative.
  for (const auto& [mode, imaginary] :
       {std::pair{int{fw::ModeCalculation}, "0"}, std::pair{int{fw::ModeComplex}, "3"}}) {
    fw::MODE_Main = static_cast<uint8_t>(mode);
    for (const Line& line : kLines) {
      PutX(Num("-7.25"), Num(imaginary));
      const ScanOutcome outcome = Calculate(TokenBytes(line.tokens), line.text);
      if (mode == fw::ModeCalculation) {
        EXPECT_EQ(outcome.status, line.status) << line.text;
      }
      EXPECT_TRUE(SameNumber(XPart(false), Num("-7.25"))) << line.text << " in mode " << mode;
      EXPECT_TRUE(SameNumber(XPart(true), Num(imaginary))) << line.text << " in mode " << mode;
    }
  }
}

// In complex calculation a value is two numbers: the result is real, its imaginary part
// zero, not whatever lies beside the result in the work frame.
TEST_F(SpecialFunctionConventionsTest, ComplexCalculationGetsARealResult) {
  fw::MODE_Main = fw::ModeComplex;
  const char* const values[] = {"0.33333333333333333333333", "12", "15"};
  for (unsigned i = 0; i < 3; ++i) {
    const Line& line = kLines[i];
    PutX(Num("0"), Num("0"));
    const ScanOutcome outcome = Calculate(TokenBytes(line.tokens), line.text);
    ASSERT_EQ(outcome.status, 0) << line.text;
    EXPECT_LE(AbsoluteError(First(outcome.record), values[i]), 1e-9L) << line.text;
    EXPECT_TRUE(std::all_of(outcome.record.begin() + 14, outcome.record.end(), [](uint8_t b) {
      return b == 0;
    })) << line.text;
  }
}

TEST_F(SpecialFunctionConventionsTest, AcAtAnyPollEndsTheFunctionWithTheBreak) {
  for (const Line& line : kLines) {
    if (line.status != 0) continue;
    PutX(Num("4"), Num("0"));
    BreakAtPoll(0);
    ASSERT_EQ(Calculate(TokenBytes(line.tokens), line.text).status, 0) << line.text;
    const unsigned polls = Polls();
    EXPECT_GT(polls, 0u) << line.text;
    for (unsigned n = 1; n <= polls; ++n) {
      fw::LastKey = 0;
      BreakAtPoll(n);
      const ScanOutcome outcome = Calculate(TokenBytes(line.tokens), line.text);
      EXPECT_EQ(outcome.status, 1) << line.text << " AC at poll " << n;
      EXPECT_EQ(fw::LastKey, 0x1004) << line.text << " AC at poll " << n;
      EXPECT_TRUE(SameNumber(XPart(false), Num("4"))) << line.text << " AC at poll " << n;
    }
  }
}

// The entries called as the scanner's special-function handler calls them.
const emu::Routine kEntries[] = {fw::IntegrateGaussKronrod, fw::EvalNumericDerivative,
                                 fw::EvalStepLoopFunction};

TEST_F(SpecialFunctionConventionsTest, OutsideAnEvaluatingScanOnlyTheSyntaxErrorIsAnswered) {
  for (const emu::Routine entry : kEntries) {
    for (const uint8_t mode : {1, 2, 0xFF}) {
      fw::bCalculating = 0;
      Regs.R[6] = mode;
      Regs.R[0] = 0x5A;
      Regs.SetER(14, 0xC400);
      const uint16_t sp = Regs.SP;
      entry();
      EXPECT_EQ(Regs.R[2], 2);
      EXPECT_EQ(Regs.R[0], 0x5A);
      EXPECT_EQ(Regs.ER(14), 0xC400);
      EXPECT_EQ(Regs.SP, sp);
      EXPECT_EQ(fw::bCalculating, 0) << "no busy symbol";
    }
  }
}

TEST_F(SpecialFunctionConventionsTest, AFrameWithoutRoomIsRefusedBeforeAnythingIsWritten) {
  for (const emu::Routine entry : kEntries) {
    fw::bCalculating = 0;
    const uint16_t sp = static_cast<uint16_t>(emu::StackFloor + 0x80);
    std::fill(&emu::EmuRam[emu::StackFloor - emu::RamStart], &emu::EmuRam[sp - emu::RamStart], 0xA5);
    Regs.SP = sp;
    Regs.R[6] = 0;
    Regs.SetER(14, 0xC400);
    entry();
    EXPECT_EQ(Regs.R[2], fw::MemoryError);
    EXPECT_EQ(Regs.R[0], fw::MemoryError);
    EXPECT_EQ(Regs.SP, sp);
    EXPECT_EQ(Regs.ER(14), 0xC400);
    EXPECT_EQ(fw::bCalculating, 0);
    EXPECT_TRUE(std::all_of(&emu::EmuRam[emu::StackFloor - emu::RamStart], &emu::EmuRam[sp - emu::RamStart],
                            [](uint8_t b) { return b == 0xA5; }));
  }
}

}  // namespace

namespace {

// Abs( met through the stored functions splits the interval as Abs( in the integrand does:
// two halves at the default 1E-10 and the coarse final rounding, so all give the same
// bytes.
TEST_F(SpecialFunctionConventionsTest, AbsThroughAStoredFunctionIsIntegratedInHalves) {
  struct Case {
    const char* fx;
    const char* gx;
    const char* integrand;
  };
  const Case cases[] = {
      {"", "", "746847D0D0"},              // ∫(√(Abs(x)), ...): the reference
      {"746847D0D0", "", "9547D0"},        // f(x) = √(Abs(x)), ∫(f(x), ...)
      {"9647D0", "746847D0D0", "9547D0"},  // f(x) = g(x), g(x) = √(Abs(x))
      {"", "746847D0D0", "9647D0"},        // ∫(g(x), ...)
  };
  fw::BcdNumber reference{};
  for (const Case& c : cases) {
    for (const auto& [area, hex] : {std::pair{emu::TBL_FX_KEEP, c.fx}, std::pair{emu::TBL_GX_KEEP, c.gx}}) {
      std::fill_n(area.Data(), area.Size(), 0);
      const std::vector<uint8_t> bytes = TokenBytes(hex);
      std::copy(bytes.begin(), bytes.end(), area.Data());
    }
    std::vector<uint8_t> line = {0x51};
    for (const uint8_t b : TokenBytes(c.integrand)) line.push_back(b);
    for (const uint8_t b : TokenBytes("2CC0312C32D0")) line.push_back(b);  // , −1, 2)
    const ScanOutcome outcome = Calculate(line, c.integrand);
    ASSERT_EQ(outcome.status, 0) << c.integrand << " f " << c.fx;
    if (c.fx[0] == 0 && c.gx[0] == 0) {
      reference = First(outcome.record);
      // 2/3 (1 + 2^1.5)
      EXPECT_LE(AbsoluteError(reference, "2.552284749830793398402203"), 2.6e-10L);
    }
    EXPECT_TRUE(SameNumber(First(outcome.record), reference)) << c.integrand << " f " << c.fx;
  }
}

}  // namespace

namespace {

// The break polls count the work: seven per Gauss-Kronrod piece, one per term of a sum. An
// interval of 1000 or more first has a piece at a 2^-18 and one at a 2^-9 of its width
// accepted, then is taken whole; not so in the solver's state.
TEST_F(SpecialFunctionConventionsTest, PollsCountThePiecesAndTheTerms) {
  struct Case {
    const char* tokens;
    const char* text;
    uint8_t state;
    unsigned polls;
  };
  const Case cases[] = {
      {"517747D02C302C22D0", "∫(sin(x),0,π): the whole interval at once", fw::DispNone, 7},
      {"5147D52C302C31D0", "∫(x²,0,1)", fw::DispNone, 7},
      {"5147D52C302C32303030D0", "∫(x²,0,2000)", fw::DispNone, 21},
      {"5147D52C302C32303030D0", "∫(x²,0,2000) while solving", fw::DispSolver, 7},
      {"5047D52CC0332C33D0", "Σ(x²,−3,3)", fw::DispNone, 7},
  };
  for (const Case& c : cases) {
    fw::StateDisp = c.state;
    BreakAtPoll(0);
    const ScanOutcome outcome = Calculate(TokenBytes(c.tokens), c.text);
    ASSERT_EQ(outcome.status, 0) << c.text;
    EXPECT_EQ(Polls(), c.polls) << c.text;
  }
}

}  // namespace
