// Resets the process-wide emulated machine to its just-started state between tests.
#pragma once

#include <gtest/gtest.h>

namespace dorvelle::test {

// Clears RAM, the LCD area, the mailbox and the registers and puts SP at the top of the
// stack. The routine tables and the data image are registered on the first call and then
// stay, as they do for the whole run of the simulator.
void ResetMachine();

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetMachine(); }
};

}  // namespace dorvelle::test
