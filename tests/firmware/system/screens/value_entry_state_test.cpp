// Which states count as a value being typed into a row of its own.
#include <gtest/gtest.h>

#include <cstdint>

#include "firmware/system/admin_mcs.h"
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
      {6, 0, 1, 0, true, true},
      {6, 3, 0, 0, false, false},
      {9, 7, 1, 0, true, true},
      {9, 0, 2, 0, false, false},
      // a result being edited: rows up to 2
      {160, 0, 1, 0, true, true},
      {160, 2, 1, 0, true, true},
      {160, 3, 1, 0, false, false},
      {192, 2, 1, 0, true, true},
      {192, 1, 3, 0, false, false},
      // the equation editor's verify value row; its other typed rows are pending through
      // the typed-row bit of 21
      {21, 4, 1, 1, true, true},
      {21, 4, 1, 0, false, true},
      {21, 3, 1, 1, false, true},
      {21, 4, 0, 1, false, false},
      // a typed row of its own (bit 0x10) without being a value editor
      {18, 5, 1, 0, false, true},
      {0x13, 0, 1, 0, false, true},
      {18, 5, 0, 0, false, false},
      // the calculation line is never pending
      {1, 0, 1, 0, false, false},
      {0, 0, 0, 0, false, false},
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
