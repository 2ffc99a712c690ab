// The ranges of the numbers typed in the Reri Zaz, screen by screen.
#include <gtest/gtest.h>

#include <cstdint>

#include "firmware/apps/mathbox/mathbox_checks.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/system/admin_mcs.h"
#include "tests/support/bcd_fixture.h"

namespace {

using dorvelle::test::Fraction;
using dorvelle::test::Num;

class MathBoxValueCheckTest : public dorvelle::test::BcdTest {};

TEST_F(MathBoxValueCheckTest, EachScreenKeepsItsRange) {
  struct Case {
    uint8_t screen;
    uint8_t sub;
    fw::BcdNumber value;
    bool refused;
  } cases[] = {
      // The attempt count: a whole number 1-250.
      {5, 1, Num("250"), false},
      {5, 1, Num("1"), false},
      {5, 1, Num("251"), true},
      {5, 1, Num("0"), true},
      {5, 1, Num("2.5"), true},
      {5, 1, Num("-3"), true},
      {5, 1, Fraction("1/2"), true},
      {5, 1, Fraction("4/2"), true},  // a fraction form, however whole its value
      // Line bounds: within +-1E10.
      {19, 1, Num("1e10"), false},
      {19, 1, Num("-1e10"), false},
      {20, 2, Num("1.0000000001e10"), true},
      {20, 1, Num("-1.0000000001e10"), true},
      {19, 1, Num("1e-50"), false},
      // The view window: the graduation 1E-10 to 1E10, the centre +-1E10.
      {22, 0, Num("1e-10"), false},
      {22, 0, Num("9.9999e-11"), true},
      {22, 0, Num("-1"), true},
      {22, 0, Num("1e10"), false},
      {22, 0, Num("2e10"), true},
      {22, 1, Num("-1"), false},
      {22, 1, Num("-2e10"), true},
      // A special value compares as within the bounds.
      {22, 1, fw::BcdInvalidValue, false},
      // Other screens take everything.
      {17, 0, Num("1e90"), false},
      {1, 0, Num("-5"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "screen " << int{c.screen} << " sub " << int{c.sub} << " "
                                      << dorvelle::test::BcdText(c.value));
    fw::now_page = c.screen;
    fw::StateDispSub = c.sub;
    uint8_t status = 0x77;
    EXPECT_EQ(fw::CheckMathBoxValue(c.value, status), c.refused ? 1 : 0);
    EXPECT_EQ(status, c.refused ? 4 : 0x77);
  }
}

}  // namespace
