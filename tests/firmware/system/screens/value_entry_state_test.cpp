// Which states count as a value being typed into a row of its own.
#include <gtest/gtest.h>

#include <cstdint>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/value_editors.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;

TEST_F(MachineTest, ValueEntryAndPendingInputByState) {
  struct Case {
    uint8_t disp, disp_sub, input, verify;
    bool value_entry, pending;
  };
  const Case cases[] = {
      // parameter rows and distribution input: typing only
      {fw::DispForm, 0, fw::InputTyping, 0, true, true},
      {fw::DispForm, 3, fw::InputCleared, 0, false, false},
      {fw::DispValueView, 7, fw::InputTyping, 0, true, true},
      {fw::DispValueView, 0, 2, 0, false, false},  // StateInput 2: a kind no line shows
      // a result being edited: rows up to 2
      {fw::DispAssignmentEntry, 0, fw::InputTyping, 0, true, true},
      {fw::DispAssignmentEntry, 2, fw::InputTyping, 0, true, true},
      {fw::DispAssignmentEntry, 3, fw::InputTyping, 0, false, false},
      {fw::DispSolver, 2, fw::InputTyping, 0, true, true},
      {fw::DispSolver, 1, fw::InputResultShown, 0, false, false},
      // the equation editor's verify value row; its other typed rows are pending through
      // the typed-row bit of 21
      {fw::DispCoefficientEditor, 4, fw::InputTyping, 1, true, true},
      {fw::DispCoefficientEditor, 4, fw::InputTyping, 0, false, true},
      {fw::DispCoefficientEditor, 3, fw::InputTyping, 1, false, true},
      {fw::DispCoefficientEditor, 4, fw::InputCleared, 1, false, false},
      // a typed row of its own (bit 0x10) without being a value editor
      {fw::DispList, 5, fw::InputTyping, 0, false, true},
      {fw::DispMatrix, 0, fw::InputTyping, 0, false, true},
      {fw::DispList, 5, fw::InputCleared, 0, false, false},
      // the calculation line is never pending
      {fw::DispCalculation, 0, fw::InputTyping, 0, false, false},
      {fw::DispNone, 0, fw::InputCleared, 0, false, false},
  };
  for (const Case& c : cases) {
    fw::StateDisp = c.disp;
    fw::StateDispSub = c.disp_sub;
    fw::StateInput = c.input;
    fw::IsVerify = c.verify;
    SCOPED_TRACE(testing::Message() << "StateDisp " << int{c.disp} << " sub " << int{c.disp_sub} << " input "
                                    << int{c.input} << " verify " << int{c.verify});
    EXPECT_EQ(fw::IsValueEntryState(), c.value_entry);
    EXPECT_EQ(fw::IsInputPending(), c.pending);
  }
}

}  // namespace
