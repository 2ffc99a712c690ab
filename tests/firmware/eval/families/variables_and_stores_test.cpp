// Variables, store commands, assignments and the constant tokens, as token lines through
// the calculation entry: status, where the scan stopped, the result and the variables.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "firmware/eval/eval_constants.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/scientific_constant_list.h"
#include "runtime/emu_memory.h"
#include "tests/firmware/eval/scan/scan_line.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;
using fw::DispAssignmentBit;
using fw::DispEntryRowsBit;
using fw::DispEquationBit;
using fw::DispNone;
using fw::ModeCalculation;
using fw::ModeComplex;
using fw::VariableSlot;

// Takes BcdBytes bytes from the result record at the given offset: 0 for the real part, 14 for the
// imaginary part.
BcdNumber Part(const std::array<uint8_t, 28>& record, unsigned offset) {
  BcdNumber number{};
  std::copy_n(record.begin() + offset, fw::BcdBytes, number.begin());
  return number;
}

class VariablesTest : public EvalTest {
 protected:
  // Every test starts in calculation mode with no display state, angle setting 4 and every
  // variable slot zeroed, so no value leaks between tests.
  void SetUp() override {
    EvalTest::SetUp();
    fw::MODE_Main = ModeCalculation;
    fw::StateDisp = fw::DispNone;
    fw::SETUP_ANGLE = 4;
    fw::Sikisyori2 = 0;
    for (unsigned slot = 0; slot < fw::VariableSlotCount; ++slot) Put(static_cast<VariableSlot>(slot), "0");
  }

  // Parses "re,im" with PairValue and writes both parts into the slot's real and imaginary
  // storage, BcdBytes each.
  static void Put(VariableSlot slot, const std::string& value) {
    const CalcPair pair = PairValue(value);
    std::memcpy(fw::VariableSlotRe(slot).Data(), pair.real.data(), fw::BcdBytes);
    std::memcpy(fw::VariableSlotIm(slot).Data(), pair.imaginary.data(), fw::BcdBytes);
  }
  // Reads both parts of a slot back as a pair, the reverse of Put.
  static CalcPair Get(VariableSlot slot) {
    CalcPair pair;
    std::memcpy(pair.real.data(), fw::VariableSlotRe(slot).Data(), fw::BcdBytes);
    std::memcpy(pair.imaginary.data(), fw::VariableSlotIm(slot).Data(), fw::BcdBytes);
    return pair;
  }
  // What an earlier computation leaves on the emulated stack below SP.
  static void FillStackBelowSp() {
    const unsigned low = 0xD69C;
    // Sets every byte from 0xD69C up to SP to 0xFF; SP must lie above 0xD69C, or the unsigned size
    // wraps. A store that takes an imaginary part from this memory then shows 0xFF bytes instead
    // of zero.
    std::memset(&emu::EmuRam[low - emu::RamStart], 0xFF, emu::Regs.SP - low);
  }
};

// One token line: the mode and display state it runs under, the expected status and stop offset,
// the result, and one variable to check afterwards.
struct LineCase {
  const char* what;
  uint8_t mode;
  uint8_t state_disp;
  std::vector<uint8_t> tokens;
  uint8_t status;
  std::size_t offset;
  const char* result;    // "re,im" in complex calculation; "-" unchecked
  VariableSlot changed;  // the variable the line writes, with its value afterwards
  const char* variable;  // "-" when no variable is checked
};

TEST_F(VariablesTest, RecallsStoresAndAssignments) {
  using enum VariableSlot;
  // A successful line stops one past its last byte: 5->A is three bytes and stops at 4. Values
  // follow the start values set in the loop: AB is 7 x -3 = -21, 2A is 14, and M+ with 3 turns Ans
  // 5 into 8 while the result stays 3. Only a letter variable at the very start is an assignment
  // target; Ans, PreAns, 0x4B, a second target and a target after a number are refused.
  const LineCase cases[] = {
      {"A", ModeCalculation, DispNone, {0x41}, 0, 2, "7", A, "7"},
      {"2A: implicit multiplication", ModeCalculation, DispNone, {0x32, 0x41}, 0, 3, "14", A, "7"},
      {"AB", ModeCalculation, DispNone, {0x41, 0x42}, 0, 3, "-21", B, "-3"},
      {"PreAns", ModeCalculation, DispNone, {0x4A}, 0, 2, "11", PreAns, "11"},
      {"C holds 1+2i outside complex calculation", ModeCalculation, DispNone, {0x43}, 3, 0, "-", C, "1,2"},
      {"C in complex calculation", ModeComplex, DispNone, {0x43}, 0, 2, "1,2", C, "1,2"},
      {"the cell mark", ModeCalculation, DispNone, {0x24}, 2, 0, "-", A, "7"},
      {"0x4C has no slot", ModeCalculation, DispNone, {0x4C}, 2, 0, "-", A, "7"},
      {"0x4F has no slot", ModeCalculation, DispNone, {0x4F}, 2, 0, "-", A, "7"},
      {"5->A", ModeCalculation, DispNone, {0x35, 0xFB, 0x11}, 0, 4, "5", A, "5"},
      {"2+3->z", ModeCalculation, DispNone, {0x32, 0xA6, 0x33, 0xFB, 0x19}, 0, 6, "5", Z, "5"},
      {"5->Ans", ModeCalculation, DispNone, {0x35, 0xFB, 0x10}, 0, 4, "5", Ans, "5"},
      {"3 M+ with Ans 5", ModeCalculation, DispNone, {0x33, 0xFB, 0x1A}, 0, 4, "3", Ans, "8"},
      {"3 M- with Ans 5", ModeCalculation, DispNone, {0x33, 0xFB, 0x1B}, 0, 4, "3", Ans, "2"},
      {"i->A in complex calculation", ModeComplex, DispNone, {0x20, 0xFB, 0x11}, 0, 4, "0,1", A, "0,1"},
      {"5->A 2: a token after the store",
       ModeCalculation,
       DispNone,
       {0x35, 0xFB, 0x11, 0x32},
       2,
       1,
       "-",
       A,
       "7"},
      {"->A with nothing before it", ModeCalculation, DispNone, {0xFB, 0x11}, 2, 0, "-", A, "7"},
      {"0xFB1C names no store", ModeCalculation, DispNone, {0x35, 0xFB, 0x1C}, 2, 1, "-", Ans, "5"},
      {"a store refused by the display state",
       ModeCalculation,
       DispEntryRowsBit,
       {0x35, 0xFB, 0x11},
       2,
       1,
       "-",
       A,
       "7"},
      {"A=5+1 in the assignment context",
       ModeCalculation,
       DispAssignmentBit,
       {0x41, 0xA5, 0x35, 0xA6, 0x31},
       0,
       6,
       "6",
       A,
       "6"},
      {"A=5+1 outside it", ModeCalculation, DispNone, {0x41, 0xA5, 0x35, 0xA6, 0x31}, 2, 1, "-", A, "7"},
      {"Ans=5 is no assignment", ModeCalculation, DispAssignmentBit, {0x40, 0xA5, 0x35}, 2, 1, "-", Ans, "5"},
      {"PreAns=5 is no assignment",
       ModeCalculation,
       DispAssignmentBit,
       {0x4A, 0xA5, 0x35},
       2,
       1,
       "-",
       PreAns,
       "11"},
      {"0x4B is no target", ModeCalculation, DispAssignmentBit, {0x4B, 0xA5, 0x35}, 2, 1, "-", Ans, "5"},
      {"A=B=2: a second target",
       ModeCalculation,
       DispAssignmentBit,
       {0x41, 0xA5, 0x42, 0xA5, 0x32},
       2,
       3,
       "-",
       A,
       "7"},
      {"2A=: the target only at the start",
       ModeCalculation,
       DispAssignmentBit,
       {0x32, 0x41, 0xA5, 0x31},
       2,
       2,
       "-",
       A,
       "7"},
      {"A=i in complex calculation",
       ModeComplex,
       DispAssignmentBit,
       {0x41, 0xA5, 0x20},
       0,
       4,
       "0,1",
       A,
       "0,1"},
      {"3 rectangular ->x", ModeComplex, DispNone, {0x33, 0xD2, 0xFB, 0x17}, 0x23, 5, "3,0", X, "3"},
      {"3 polar ->A", ModeComplex, DispNone, {0x33, 0xD3, 0xFB, 0x11}, 0x22, 5, "3,0", A, "3"},
      {"3 polar M+ with Ans 5", ModeComplex, DispNone, {0x33, 0xD3, 0xFB, 0x1A}, 0x22, 5, "3,0", Ans, "8"},
      {"3 polar", ModeComplex, DispNone, {0x33, 0xD3}, 0x22, 3, "3,0", A, "7"},
      {"A=3 polar: the assignment stores",
       ModeComplex,
       DispAssignmentBit,
       {0x41, 0xA5, 0x33, 0xD3},
       0x22,
       5,
       "3,0",
       A,
       "3"},
      {"3 rectangular 5", ModeComplex, DispNone, {0x33, 0xD2, 0x35}, 2, 2, "-", A, "7"},
      {"3 polar ->A 5", ModeComplex, DispNone, {0x33, 0xD3, 0xFB, 0x11, 0x35}, 2, 2, "-", A, "7"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the same variables, so a refused line is shown to write nothing by its
    // variable keeping its start value, such as A staying 7.
    Put(Ans, "5");
    Put(A, "7");
    Put(B, "-3");
    Put(C, "1,2");
    Put(X, "0");
    Put(Z, "0");
    Put(PreAns, "11");
    fw::MODE_Main = c.mode;
    fw::StateDisp = c.state_disp;
    // Stale bytes below SP make any imaginary part read from the stack visible.
    FillStackBelowSp();
    const ScanOutcome outcome = RunCalcEntry(c.tokens, c.what);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.offset, c.offset);
    // The result is checked only on status 0, so the polar and rectangular cases with status 0x22
    // or 0x23 are checked by their variables alone; the imaginary part is checked only in complex
    // calculation.
    if (std::string(c.result) != "-" && outcome.status == 0) {
      const CalcPair expected = PairValue(c.result);
      EXPECT_TRUE(SameNumber(Part(outcome.record, 0), expected.real));
      if (c.mode == ModeComplex) {
        EXPECT_TRUE(SameNumber(Part(outcome.record, 14), expected.imaginary));
      }
    }
    // Both parts of the named variable are compared, so a store outside complex calculation must
    // also leave the imaginary part zero.
    if (std::string(c.variable) != "-") {
      const CalcPair expected = PairValue(c.variable);
      const CalcPair actual = Get(c.changed);
      EXPECT_TRUE(SameNumber(actual.real, expected.real));
      EXPECT_TRUE(SameNumber(actual.imaginary, expected.imaginary));
    }
  }
}

TEST_F(VariablesTest, StoresLeaveNoImaginaryPartOutsideComplexCalculation) {
  // Each store reaches the variable from a frame whose second half an earlier computation
  // filled: the variable's imaginary part must still be zero.
  const std::vector<std::vector<uint8_t>> lines = {
      {0x35, 0xFB, 0x11},              // 5->A
      {0x33, 0xFB, 0x1A},              // M+
      {0x33, 0xFB, 0x1B},              // M-
      {0x32, 0xA8, 0x33, 0xFB, 0x11},  // 2x3->A
      {0x33, 0xD3, 0xFB, 0x11},        // 3 polar ->A
  };
  // Each line starts from Ans 5 and A 7 over freshly filled stack bytes.
  for (const auto& line : lines) {
    Put(VariableSlot::Ans, "5");
    Put(VariableSlot::A, "7");
    FillStackBelowSp();
    const ScanOutcome outcome = RunCalcEntry(line, "store");
    // Only the polar line, whose second byte is 0xD3, ends with status 0x22; the others end with
    // 0.
    EXPECT_EQ(outcome.status, line[1] == 0xD3 ? 0x22 : 0);
    for (const VariableSlot slot : {VariableSlot::Ans, VariableSlot::A})
      EXPECT_TRUE(SameNumber(Get(slot).imaginary, BcdNumber{}));
  }
  // The assignment path is checked the same way, under the assignment display state and after the
  // loop's lines.
  fw::StateDisp = fw::DispAssignmentBit;
  FillStackBelowSp();
  EXPECT_EQ(RunCalcEntry({0x41, 0xA5, 0x39}, "A=9").status, 0);
  EXPECT_TRUE(SameNumber(Get(VariableSlot::A).real, Num("9")));
  EXPECT_TRUE(SameNumber(Get(VariableSlot::A).imaginary, BcdNumber{}));
}

// One constant-token line with the real and imaginary parts it must yield.
struct ConstantCase {
  const char* what;
  uint8_t mode;
  uint8_t state_disp;
  std::vector<uint8_t> tokens;
  uint8_t status;
  std::size_t offset;
  const char* real;  // decimal text, "-" unchecked
  const char* imaginary;
};

TEST_F(VariablesTest, ConstantsAndTheirRefusals) {
  // Two-byte constants stop at offset 3 when accepted; the second bytes 0x00, 0x20, 0x2F, 0x5F and
  // 0xFF are refused with status 2 at offset 0, as is Ran# under the equation display state.
  const ConstantCase cases[] = {
      {"e", ModeCalculation, DispNone, {0x21}, 0, 2, "2.7182818284590452353602", "-"},
      {"pi", ModeCalculation, DispNone, {0x22}, 0, 2, "3.1415926535897932384626", "-"},
      {"pi in complex calculation", ModeComplex, DispNone, {0x22}, 0, 2, "3.1415926535897932384626", "0"},
      {"i outside complex calculation", ModeCalculation, DispNone, {0x20}, 0, 2, "0", "-"},
      {"i", ModeComplex, DispNone, {0x20}, 0, 2, "0", "1"},
      {"0xFD00", ModeCalculation, DispNone, {0xFD, 0x00}, 2, 0, "-", "-"},
      {"0xFD20", ModeCalculation, DispNone, {0xFD, 0x20}, 2, 0, "-", "-"},
      {"0xFD2F", ModeCalculation, DispNone, {0xFD, 0x2F}, 2, 0, "-", "-"},
      {"0xFD5F", ModeCalculation, DispNone, {0xFD, 0x5F}, 2, 0, "-", "-"},
      {"0xFDFF", ModeCalculation, DispNone, {0xFD, 0xFF}, 2, 0, "-", "-"},
      {"Ran# in an equation", ModeCalculation, DispEquationBit, {0xFD, 0x18}, 2, 0, "-", "-"},
      // The first draw after a reset: state 270369 over 2^32 - 1 (tests/oracle/bcd_random.txt).
      {"Ran# from a reset generator",
       ModeCalculation,
       DispNone,
       {0xFD, 0x18},
       0,
       3,
       "6.2950188308709810559803e-5",
       "-"},
      {"a statistics variable until its routine exists",
       ModeCalculation,
       DispNone,
       {0xFD, 0x03},
       3,
       0,
       "-",
       "-"},
  };
  // Variables are not reset here; only mode and display state change per case.
  for (const ConstantCase& c : cases) {
    SCOPED_TRACE(c.what);
    fw::MODE_Main = c.mode;
    fw::StateDisp = c.state_disp;
    const ScanOutcome outcome = RunCalcEntry(c.tokens, c.what);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.offset, c.offset);
    if (std::string(c.real) != "-") {
      EXPECT_TRUE(SameNumber(Part(outcome.record, 0), Num(c.real)));
    }
    if (std::string(c.imaginary) != "-") {
      EXPECT_TRUE(SameNumber(Part(outcome.record, 14), Num(c.imaginary)));
    }
  }
}

TEST_F(VariablesTest, EveryScientificConstantAsPublished) {
  for (const uint8_t mode : {ModeCalculation, ModeComplex}) {
    fw::MODE_Main = mode;
    // Scientific constant i is token 0xFD followed by 0x30 + i, compared with its published value;
    // in complex calculation its imaginary part must be zero.
    for (uint8_t i = 0; i < fw::ScientificConstants.size(); ++i) {
      const ScanOutcome outcome = RunCalcEntry({0xFD, static_cast<uint8_t>(0x30 + i)}, "constant");
      SCOPED_TRACE(testing::Message() << "constant " << int{i} << " mode " << int{mode});
      EXPECT_EQ(outcome.status, 0);
      EXPECT_TRUE(SameNumber(Part(outcome.record, 0), Num(fw::ScientificConstants[i].value)));
      if (mode == ModeComplex) {
        EXPECT_TRUE(SameNumber(Part(outcome.record, 14), BcdNumber{}));
      }
    }
  }
}

TEST_F(VariablesTest, EulerTimesPiByTheImplicitMultiplication) {
  // The fixture's calculation mode and empty display state apply; the two constants side by side
  // multiply without an operator token.
  const ScanOutcome outcome = RunCalcEntry({0x21, 0x22}, "e pi");
  EXPECT_EQ(outcome.status, 0);
  // The product of the stored e and pi, 2.7182818284590452353602 x 3.1415926535897932384626
  // = 8.53973422267356706546315814..., cut to the engine's 23 digits.
  EXPECT_TRUE(SameNumber(Part(outcome.record, 0), Num("8.5397342226735670654631")));
}

}  // namespace
