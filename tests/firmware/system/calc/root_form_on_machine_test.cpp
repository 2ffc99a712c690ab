// A square root typed on the running calculator stays an exact root form.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/machine_harness.h"

namespace {

using dorvelle::test::MachineHarness;

TEST(RootFormOnMachineTest, SquareRootOfEightIsTwoRootTwo) {
  MachineHarness machine;
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  machine.Press("OK");
  ASSERT_TRUE(machine.WaitUntilIdle());
  machine.Press("[√]");
  machine.Press("[8]");
  machine.Press("[EXE]");
  ASSERT_TRUE(machine.WaitUntilIdle());
  // The report gives each term as sign, coefficient, "r", radicand, "s", denominator: no
  // first term, then 2 sqrt(2) / 1.
  const std::string real = machine.Ans().real;
  EXPECT_EQ(real.substr(0, 20), "+00r000s01+02r002s01") << real;
}

}  // namespace
