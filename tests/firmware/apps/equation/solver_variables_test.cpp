// Which variables of an equation hold complex values, as the solver checks before it runs.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "firmware/apps/equation/equation_solver.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/modes.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;
using fw::VariableSlot;

class SolverVariablesTest : public EvalTest {
 protected:
  // Every variable slot gets the real part 1 and the imaginary part 0, so a variable only counts
  // as complex where a test stores a nonzero imaginary part. The function table is zeroed so no
  // definition is read unless a test writes one.
  void SetUp() override {
    EvalTest::SetUp();
    fw::MODE_Main = fw::ModeEquation;
    fw::MODE_sub = 8;
    for (unsigned s = 0; s < fw::VariableSlotCount; ++s) {
      PutNumber(fw::VariableSlotRe(static_cast<VariableSlot>(s)).Address(), Num("1"));
      PutNumber(fw::VariableSlotIm(static_cast<VariableSlot>(s)).Address(), Num("0"));
    }
    std::memset(emu::TBL_FX_KEEP.Data(), 0, emu::TBL_FX_KEEP.Size());
  }
  // The line is taken by value, so the appended terminating zero leaves the caller's case alone.
  // The whole input buffer is zeroed first so no tokens of a longer earlier line remain behind the
  // terminator.
  void Line(std::vector<uint8_t> tokens) {
    tokens.push_back(0);
    std::memset(emu::INPUTBUFTOP.Data(), 0, emu::INPUTBUFTOP.Size());
    std::memcpy(emu::INPUTBUFTOP.Data(), tokens.data(), tokens.size());
  }
};

TEST_F(SolverVariablesTest, ComplexValuesOfTheOtherVariables) {
  // Only A has a nonzero imaginary part, so each case expects 1 exactly when A is read by
  // something other than the variable solved for.
  PutNumber(fw::VariableSlotIm(VariableSlot::A).Address(), Num("2"));
  struct Case {
    const char* what;
    std::vector<uint8_t> line;
    uint8_t token;
    uint8_t complex;
  };
  const Case cases[] = {
      {"A + x = 5, solving for x", {0x41, 0xA6, 0x47, 0xA5, 0x35}, 0x47, 1},
      {"the same, solving for A", {0x41, 0xA6, 0x47, 0xA5, 0x35}, 0x41, 0},
      {"B + x: A unused", {0x42, 0xA6, 0x47}, 0x47, 0},
      {"a two-byte token ending in 0x41", {0xFB, 0x41, 0xA6, 0x47}, 0x47, 0},
      {"f( whose definition reads A", {0x95, 0x47, 0xA7}, 0x47, 1},
  };
  // Written once before the loop, since Line rewrites only the input buffer; the f( case reads
  // this definition.
  const uint8_t definition[] = {0x41, 0xA8, 0x47, 0};
  std::memcpy(emu::TBL_FX_KEEP.Data(), definition, sizeof definition);
  for (const Case& c : cases) {
    Line(c.line);
    EXPECT_EQ(fw::HasComplexVariable(c.token), c.complex) << c.what;
  }
}

}  // namespace
