// Resets the process-wide emulated machine to its just-started state between tests.
#pragma once

#include <gtest/gtest.h>

namespace dorvelle::test {

// Clears RAM, the LCD area, the mailbox and the registers and puts SP at the top of the stack.
// The registered tables and the data image are written once per process and stay.
void ResetMachine();

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetMachine(); }
};

}  // namespace dorvelle::test
