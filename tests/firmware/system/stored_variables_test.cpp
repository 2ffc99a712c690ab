// Recalling and storing the variables, the distribution result kinds and the list cells.
#include "firmware/system/calc/stored_variables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using fw::VariableSlot;

// Fixture for the recall, store, distribution and list tests; its helpers move 14-byte numbers
// between a variable slot and a 28-byte record without going through the code under test.
class StoredVariablesTest : public BcdTest {
 protected:
  // Writes the slot's real and imaginary numbers directly, so RecallVariable and StoreVariable are
  // checked against memory the test set up itself.
  static void PutSlot(VariableSlot slot, const fw::BcdNumber& re, const fw::BcdNumber& im) {
    std::memcpy(fw::VariableSlotRe(slot).Data(), re.data(), 14);
    std::memcpy(fw::VariableSlotIm(slot).Data(), im.data(), 14);
  }
  // A record holds the real part in bytes 0-13 and the imaginary part in bytes 14-27, so part 0 or
  // 1 picks the 14 bytes at offset 14 * part.
  static fw::BcdNumber Part(const std::array<uint8_t, 28>& record, int part) {
    fw::BcdNumber n{};
    std::memcpy(n.data(), record.data() + 14 * part, 14);
    return n;
  }
};

// A fraction is rebuilt through the number engine unless the natural display keeps exact
// values: an unreduced result comes back reduced (8/30 = 4/15), a reduced one unchanged.
TEST_F(StoredVariablesTest, RecallTurnsFractionsImproperUnlessTheExactFormStays) {
  struct Case {
    const char* name;
    uint8_t mode, setup_2d, state_disp;
    const char* stored;
    const char* recalled;
  };
  // The stored fraction stays unreduced only with setup_2d 1, DispCalculation and mode 0xC1 or
  // 0xC4; changing any one of these, as the statistics and result-state rows do, gives 4/15.
  const Case cases[] = {
      {"linear display", 0xC1, 0, fw::DispCalculation, "8/30 marked", "4/15"},
      {"linear display, mixed", 0xC1, 0, fw::DispCalculation, "-2 3/4", "-2 3/4"},
      {"natural display", 0xC1, 1, fw::DispCalculation, "8/30 marked", "8/30 marked"},
      {"natural display, statistics", 0x03, 1, fw::DispCalculation, "8/30 marked", "4/15"},
      {"natural display, result state", 0xC1, 1, fw::DispSolver, "8/30 marked", "4/15"},
      {"natural display, complex mode", 0xC4, 1, fw::DispCalculation, "8/30 marked", "8/30 marked"},
      {"plain number", 0xC1, 0, fw::DispCalculation, "2.5", "2.5"},
  };
  for (const Case& c : cases) {
    ResetMachine();
    fw::MODE_Main = c.mode;
    fw::IsSetup2D = c.setup_2d;
    fw::StateDisp = c.state_disp;
    // Slot B is read back below as variable number 2; its imaginary part is zero, so the record's
    // second half must come back zero.
    PutSlot(VariableSlot::B, ExactValue(c.stored), Num("0"));
    std::array<uint8_t, 28> record{};
    EXPECT_EQ(fw::RecallVariable(2, record), 0) << c.name;
    EXPECT_TRUE(SameNumber(Part(record, 0), ExactValue(c.recalled))) << c.name;
    EXPECT_TRUE(SameNumber(Part(record, 1), Num("0"))) << c.name;
  }
}

// Number 12 is the math-box recall; anything past it returns 3 and leaves the record untouched.
TEST_F(StoredVariablesTest, RecallOfTheMathBoxValueAndBeyond) {
  fw::MODE_Main = fw::ModeCalculation;
  PutNumber(0xBDEC, Num("42"));
  // PreAns holds 1 + 5i, so a recall that read it instead of the math-box number would fail both
  // checks.
  PutSlot(VariableSlot::PreAns, Num("1"), Num("5"));
  std::array<uint8_t, 28> record{};
  // 0x99 marks every byte, so a half the recall did not write would not compare equal to 42 or 0.
  record.fill(0x99);
  fw::RecallVariable(fw::RecallMathBoxValue, record);
  EXPECT_TRUE(SameNumber(Part(record, 0), Num("42")));
  EXPECT_TRUE(SameNumber(Part(record, 1), Num("0")));
  record.fill(0x99);
  EXPECT_EQ(fw::RecallVariable(12, record), 3);
  EXPECT_EQ(record[0], 0x99) << "nothing is recalled past slot 11";
}

TEST_F(StoredVariablesTest, StoreKeepsTheImaginaryPartWhereComplexValuesAreAllowed) {
  struct Case {
    uint8_t mode, sub, eqn_complex, state_disp;
    bool kept;
  };
  // The imaginary part survives in mode 0xC4, and in 0x45 only with sub 4 or 6, complex results on
  // and DispCalculation; sub 7, complex results off or DispCoefficientEditor drop it.
  const Case cases[] = {
      {0xC1, 0, 0, fw::DispCalculation, false},       {0xC4, 0, 0, fw::DispCalculation, true},
      {0x45, 4, 1, fw::DispCalculation, true},        {0x45, 6, 1, fw::DispCalculation, true},
      {0x45, 7, 1, fw::DispCalculation, false},       {0x45, 4, 0, fw::DispCalculation, false},
      {0x45, 5, 1, fw::DispCoefficientEditor, false},
  };
  for (const Case& c : cases) {
    ResetMachine();
    fw::MODE_Main = c.mode;
    fw::MODE_sub = c.sub;
    fw::IsSetupEqnComplexResult = c.eqn_complex;
    fw::StateDisp = c.state_disp;
    // Z starts as 9 + 9i, so the expected zero shows a dropped imaginary part is written as 0
    // rather than left alone.
    PutSlot(VariableSlot::Z, Num("9"), Num("9"));
    std::array<uint8_t, 28> record{};
    const auto re = Num("3"), im = Num("-1");
    std::memcpy(record.data(), re.data(), 14);
    std::memcpy(record.data() + 14, im.data(), 14);
    fw::StoreVariable(9, record);
    EXPECT_TRUE(SameNumber(NumberAt(fw::VariableSlotRe(VariableSlot::Z).Address()), re));
    EXPECT_TRUE(SameNumber(NumberAt(fw::VariableSlotIm(VariableSlot::Z).Address()), c.kept ? im : Num("0")))
        << std::hex << int{c.mode} << " " << int{c.sub};
  }
  // Reads the 14 bytes at 11 slots from 0x965E before and after storing to number 11; the 0x11
  // fill would show up there if anything were written.
  const auto before = NumberAt(0x965E + 14 * 11);
  std::array<uint8_t, 28> record{};
  record.fill(0x11);
  fw::StoreVariable(11, record);
  EXPECT_EQ(NumberAt(0x965E + 14 * 11), before) << "no store past PreAns";
}

TEST_F(StoredVariablesTest, DistributionResultKinds) {
  struct Case {
    uint8_t type, sub_state, list, kind;
  };
  // Kind 10 comes from a different sub-state for each type (1/3, 2/4, 5/2, 7/1); types 0, 12 and
  // 255, and type 7 with sub-state 4, give 0.
  const Case cases[] = {
      {1, 0, 0, 1}, {1, 3, 0, 10}, {2, 0, 0, 4},  {2, 4, 0, 10},  {3, 1, 1, 3},  {4, 1, 0, 7},
      {4, 0, 1, 7}, {5, 2, 1, 10}, {6, 1, 0, 9},  {7, 0, 1, 9},   {7, 1, 1, 10}, {0, 0, 0, 0},
      {7, 4, 1, 0}, {12, 0, 0, 0}, {12, 1, 0, 0}, {255, 0, 1, 0},
  };
  for (const Case& c : cases) {
    fw::MODE_sub = c.type;
    fw::StateDispSub = c.sub_state;
    fw::IsDistr_List = c.list;
    EXPECT_EQ(fw::DistrResultKind(), c.kind) << int{c.type} << "/" << int{c.sub_state} << "/" << int{c.list};
  }
}

TEST_F(StoredVariablesTest, ListCells) {
  struct Case {
    const char* name;
    uint8_t mode, sub, frequency, table_gx, lines;
    uint8_t column, row;
    uint8_t columns;
    // Index of the 14-byte cell counted from 0xBA68.
    int cell;  // -1: none
  };
  // Except for the one-variable frequency row, cell = (row - 1) * columns + column; for example,
  // two-variable column 1 row 3 gives 2 * 2 + 1 = 5. Row 0 and rows past xListLine have no cell.
  // Row 72, column 0 with 3 columns gives 213, the last cell; column 1 would be 214.
  const Case cases[] = {
      {"two-variable", 0x03, 2, 0, 0, 5, 1, 3, 2, 5},
      {"two-variable with frequencies", 0x03, 2, 1, 0, 5, 2, 2, 3, 5},
      {"one-variable frequency", 0x03, 1, 1, 0, 5, 2, 2, 2, 3},
      {"table with g(x)", 0x88, 0, 0, 0, 4, 2, 1, 3, 2},
      {"table without g(x)", 0x88, 0, 0, 1, 4, 1, 4, 2, 7},
      {"distribution", 0x0C, 0, 0, 0, 4, 1, 2, 2, 3},
      {"row 0", 0x03, 2, 0, 0, 5, 0, 0, 2, -1},
      {"past the last row", 0x03, 2, 0, 0, 5, 0, 6, 2, -1},
      {"past the end of APPWORK", 0x88, 0, 0, 0, 255, 1, 72, 3, -1},
      {"the last cell of APPWORK", 0x88, 0, 0, 0, 255, 0, 72, 3, 213},
  };
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    fw::MODE_sub = c.sub;
    fw::IsFrequency = c.frequency;
    fw::SETupTableGX = c.table_gx;
    fw::xListLine = c.lines;
    EXPECT_EQ(fw::ListColumnCount(), c.columns) << c.name;
    // 0xBEEF shows that a refused cell (answer 2) leaves the output untouched.
    uint16_t cell = 0xBEEF;
    const uint8_t answer = fw::ListCellAddress(c.column, c.row, cell);
    if (c.cell < 0) {
      EXPECT_EQ(answer, 2) << c.name;
      EXPECT_EQ(cell, 0xBEEF) << c.name;
    } else {
      EXPECT_EQ(answer, 0) << c.name;
      EXPECT_EQ(cell, 0xBA68 + 14 * c.cell) << c.name;
    }
  }
}

TEST_F(StoredVariablesTest, StatePredicates) {
  fw::MODE_Main = fw::ModeFunctionTable;
  fw::StateDisp = fw::DispList;
  EXPECT_TRUE(fw::IsTableListState());
  fw::StateDisp = fw::DispCalculation;
  EXPECT_FALSE(fw::IsTableListState());
  // Only the low nibble counts, whatever bits ride above it (0x30 is kind 0); kind 4 shows no result.
  for (uint8_t state : std::initializer_list<uint8_t>{
           fw::InputResultShown, fw::InputListResults, fw::InputResultBrowsed,
           fw::InputStatementsBit | fw::InputResultShown, fw::ErrorShown | fw::InputListResults})
    EXPECT_TRUE((fw::StateInput = state, fw::IsResultShownState())) << int{state};
  // ErrorShown alone is false, while ErrorShown beside InputListResults above is true.
  for (uint8_t state :
       std::initializer_list<uint8_t>{fw::InputCleared, fw::InputTyping, 0x04, 0x30, fw::ErrorShown})
    EXPECT_FALSE((fw::StateInput = state, fw::IsResultShownState())) << int{state};
}

}  // namespace
