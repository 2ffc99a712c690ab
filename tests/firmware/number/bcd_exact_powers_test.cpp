// The exact workers of powers and roots on the work slots: fractions stay exact while
// numerator and denominator come out whole (values from Python's fractions), decimals
// otherwise.
#include <gtest/gtest.h>

#include <string>

#include "firmware/number/bcd_exact_powers.h"
#include "firmware/number/bcd_work_slot.h"
#include "firmware/statcalc/simplify_setting.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

class ExactPowersTest : public BcdTest {
 protected:
  // Each case starts in the calculation mode with automatic simplification; the manual test turns
  // it on and then off again.
  void SetUp() override {
    BcdTest::SetUp();
    fw::MODE_Main = fw::ModeCalculation;
    fw::IsSetupSimpMAN = 0;
  }
  // W1 holds the exponent or root index where a worker needs one, defaulting to 0. The result is
  // read from W0 after the stack check.
  BcdNumber Run(void (*worker)(), const char* w0, const char* w1 = "0") {
    fw::SlotW0.Set(ExactValue(w0));
    fw::SlotW1.Set(ExactValue(w1));
    worker();
    ExpectStackBalanced();
    return fw::SlotW0.ToNumber();
  }
};

struct Case {
  void (*worker)();
  const char* w0;
  const char* w1;
  const char* result;
};

TEST_F(ExactPowersTest, FractionsStayExactWhereThePartsAreWhole) {
  // The cases show BcdExactUnaryD giving the square root (4/9 gives 2/3) and BcdExactUnaryB the
  // reciprocal (4/9 gives 2 1/4). (-8)^(1/3) and (-1/8)^(1/3) are exact at -2 and -0.5, but
  // (-8)^(2/3) comes out as 3.9999999999999999999999 and (-8)^(1/2) is refused. BcdExactRoot with
  // index 1/3 cubes -2 to -8.
  const Case cases[] = {
      {fw::BcdExactUnaryD, "4/9", "0", "2/3"},
      {fw::BcdExactUnaryD, "16", "0", "4"},
      {fw::BcdExactUnaryD, "2/9", "0", "0.47140452079103168293386"},
      {fw::BcdExactUnaryD, "-4/9", "0", "INVALID"},
      {fw::BcdExactUnaryB, "4/9", "0", "2 1/4"},
      {fw::BcdExactUnaryB, "-2/3", "0", "-1 1/2"},
      {fw::BcdExactUnaryB, "1/7", "0", "7"},
      {fw::BcdExactUnaryB, "5", "0", "0.2"},
      {fw::BcdExactCubeRoot, "8/27", "0", "2/3"},
      {fw::BcdExactCubeRoot, "-8/27", "0", "-2/3"},
      {fw::BcdExactCube, "4/9", "0", "64/729"},
      {fw::BcdExactCube, "2", "0", "8"},
      {fw::BcdExactPower, "2/3", "2", "4/9"},
      {fw::BcdExactPower, "-2/3", "3", "-8/27"},
      {fw::BcdExactPower, "-2/3", "-2", "2 1/4"},
      {fw::BcdExactPower, "-2/3", "-3", "-3 3/8"},
      {fw::BcdExactPower, "2/3", "-3", "3 3/8"},
      {fw::BcdExactPower, "12/5", "3", "13 103/125"},
      {fw::BcdExactPower, "2/3", "0", "1"},
      {fw::BcdExactPower, "8/27", "2/3", "0.44444444444444444444444"},
      {fw::BcdExactPower, "-8", "1/3", "-2"},
      {fw::BcdExactPower, "-8", "2/3", "3.9999999999999999999999"},
      {fw::BcdExactPower, "-1/8", "1/3", "-0.5"},
      {fw::BcdExactPower, "-8", "1/2", "INVALID"},
      {fw::BcdExactRoot, "-8/27", "3", "-2/3"},
      {fw::BcdExactRoot, "4/9", "2", "2/3"},
      {fw::BcdExactRoot, "4/9", "-2", "1 1/2"},
      {fw::BcdExactRoot, "-2", "1/3", "-8"},
      {fw::BcdExactRoot, "8", "3", "2"},
      {fw::BcdExactRoot, "-4/9", "2", "INVALID"},
      // Whole roots come out whole: 3^3 = 27, (-3)^3 = -27, 4^3 = 64, 101^2 = 10201.
      {fw::BcdExactRoot, "27", "3", "3"},
      {fw::BcdExactRoot, "-27", "3", "-3"},
      {fw::BcdExactRoot, "64", "3", "4"},
      {fw::BcdExactRoot, "10201", "2", "101"},
      {fw::BcdExactCubeRoot, "27", "0", "3"},
      {fw::BcdCubeRootWorker, "27", "0", "3"},
      {fw::BcdCubeRootWorker, "-27", "0", "-3"},
      {fw::BcdCubeRootWorker, "2", "0", "1.2599210498948731647672"},
      {fw::BcdCubeWorker, "1.5", "0", "3.375"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameNumber(Run(c.worker, c.w0, c.w1), ExactValue(c.result))) << c.w0 << " " << c.w1;
  }
}

TEST_F(ExactPowersTest, UnreducedExponentsUnderManualSimplification) {
  // 2/6 reduces to 1/3 first: an odd root of -8.
  fw::IsSetupSimpMAN = 1;
  EXPECT_TRUE(SameNumber(Run(fw::BcdExactPower, "-8", "2/6 marked"), Num("-2")));
  EXPECT_TRUE(SameNumber(Run(fw::BcdExactUnaryD, "16/36 marked"), ExactValue("4/6 marked")));
  // Powers and roots always reduce.
  EXPECT_TRUE(SameNumber(Run(fw::BcdExactPower, "2/4 marked", "2"), ExactValue("1/4")));
  fw::IsSetupSimpMAN = 0;
  // With manual simplification off, the same marked exponent is refused.
  EXPECT_TRUE(SameNumber(Run(fw::BcdExactPower, "-8", "2/6 marked"), fw::BcdInvalidValue));
}

}  // namespace
