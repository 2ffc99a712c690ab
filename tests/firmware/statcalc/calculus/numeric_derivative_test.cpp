// The derivative's first step at its two edges: a point of zero, and points so small that
// a thousandth of them would pass below 1E-93.
#include <gtest/gtest.h>

#include "firmware/statcalc/calculus/numeric_derivative.h"
#include "tests/firmware/statcalc/calculus/calculus_fixture.h"

namespace {

using namespace dorvelle::test;

class NumericDerivativeTest : public CalculusTest {};

TEST_F(NumericDerivativeTest, FirstStepIsAHundredthAtZeroAndNeverBelow1E93) {
  const fw::DerivativeFrame frame(0xC000);
  struct Case {
    const char* point;
    const char* step;
  };
  const Case cases[] = {
      {"0", "0.01"}, {"1e-95", "1e-93"}, {"-1e-95", "-1e-93"}, {"3e-91", "1e-93"}, {"1e-99", "1e-93"},
  };
  for (const Case& c : cases) {
    PutNumber(frame.Point(), Num(c.point));
    fw::FirstDerivativeStep(frame);
    EXPECT_TRUE(SameNumber(NumberAt(frame.Step()), Num(c.step))) << c.point;
  }
}

}  // namespace
