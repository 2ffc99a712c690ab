// Square roots kept as exact root forms on the natural display: sqrt(n/d) = k sqrt(m) / d'
// with the square factors taken out, packed where the form holds it; otherwise the exact
// square root as before. R4-R15 and SP kept.
#include <gtest/gtest.h>

#include "firmware/eval/values/root_form_operations.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_operand_prep.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

constexpr uint16_t kFirst = NumberAddressA;
constexpr uint16_t kSecond = NumberAddressB;

// The compact form of k sqrt(m) / d alone (the second term).
BcdNumber RootForm(uint8_t k, unsigned m, uint8_t d) {
  const auto bcd = [](unsigned n) { return static_cast<uint8_t>((n / 10) * 16 + n % 10); };
  return BcdNumber{0x80, 0x00, 0x00, 0x01, static_cast<uint8_t>(m / 100), bcd(m % 100), bcd(k), bcd(d), 0, 0,
                   0,    0,    0x01, 0x00};
}

class RootFormAttemptTest : public BcdTest {
 protected:
  void SetUp() override {
    BcdTest::SetUp();
    fw::MODE_Main = fw::ModeCalculation;
    fw::IsSetupSimpMAN = 0;
    fw::StateDisp = fw::DispNone;
    fw::IsSetup2D = 1;
    fw::Sikisyori1 = 0;
  }
  BcdNumber SquareRoot(const BcdNumber& x) {
    PutNumber(kFirst, x);
    EXPECT_EQ(CallEntry(fw::BcdSqrtRootForm, kFirst), 0);
    return NumberAt(kFirst);
  }
};

TEST_F(RootFormAttemptTest, NamedRoots) {
  struct Case {
    const char* x;
    BcdNumber root;
  };
  const Case cases[] = {
      {"8", RootForm(2, 2, 1)},
      {"3", RootForm(1, 3, 1)},
      {"3/4", RootForm(1, 3, 2)},
      {"0.5", RootForm(1, 2, 2)},
      {"0.2", RootForm(1, 5, 5)},
      {"4/9", ExactValue("2/3")},
      {"10201", Num("101")},
      {"16", Num("4")},
      {"72", RootForm(6, 2, 1)},
      // No root form: sqrt 0, a radicand past 999, a value of 10^7, a plain non-fraction.
      {"0", Num("0")},
      {"0.123", Num("0.35071355833500363833634")},
      {"10000000", Num("3162.2776601683793319988")},
      {"1.4142135623730950488016", Num("1.1892071150027210667174")},
  };
  for (const Case& c : cases) EXPECT_TRUE(SameNumber(SquareRoot(ExactValue(c.x)), c.root)) << c.x;
  // Off the natural display there is no root form.
  fw::IsSetup2D = 0;
  EXPECT_TRUE(SameNumber(SquareRoot(Num("8")), Num("2.8284271247461900976033")));
}

TEST_F(RootFormAttemptTest, RootFormsThroughTheExactEntries) {
  // sqrt 12 / sqrt 3 = 2; (sqrt 2)^2 = 2; sqrt 8 - sqrt 2 = sqrt 2.
  PutNumber(kFirst, SquareRoot(Num("12")));
  PutNumber(kSecond, RootForm(1, 3, 1));
  EXPECT_EQ(CallEntry(fw::BcdDivExact, kFirst, kSecond), 0);
  EXPECT_TRUE(SameNumber(NumberAt(kFirst), Num("2")));
  PutNumber(kFirst, RootForm(1, 2, 1));
  EXPECT_EQ(CallEntry(fw::BcdPostfixSquare, kFirst), 0);
  EXPECT_TRUE(SameNumber(NumberAt(kFirst), Num("2")));
  PutNumber(kFirst, RootForm(2, 2, 1));
  PutNumber(kSecond, RootForm(1, 2, 1));
  EXPECT_EQ(CallEntry(fw::BcdSubExact, kFirst, kSecond), 0);
  EXPECT_TRUE(SameNumber(NumberAt(kFirst), RootForm(1, 2, 1)));
}

// A root form where a plain number is expected: its sign from its value, its decimal value
// for the plain entries, and exact sums with fractions.
TEST_F(RootFormAttemptTest, RootFormOperandsElsewhere) {
  const BcdNumber one_minus_root_two = Hex("80 01 01 01 00 02 01 01 00 00 00 00 06 01");
  const BcdNumber root_two_minus_one = Hex("80 01 01 01 00 02 01 01 00 00 00 00 01 06");
  PutNumber(kFirst, one_minus_root_two);
  EXPECT_EQ(CallEntry(fw::BcdSignOf, kFirst), fw::BcdSignNegative);
  PutNumber(kFirst, root_two_minus_one);
  EXPECT_EQ(CallEntry(fw::BcdSignOf, kFirst), fw::BcdSignPositive);
  PutNumber(kFirst, one_minus_root_two);
  CallEntry(fw::BcdPrepareOperand, kFirst);
  EXPECT_TRUE(SameNumber(NumberAt(kFirst), Num("-0.4142135623730950488016")));
  // sqrt 2 + 1/2 keeps both terms, the rational one first.
  PutNumber(kFirst, RootForm(1, 2, 1));
  PutNumber(kSecond, ExactValue("1/2"));
  EXPECT_EQ(CallEntry(fw::BcdAddExact, kFirst, kSecond), 0);
  EXPECT_TRUE(SameNumber(NumberAt(kFirst), Hex("80 01 01 02 00 02 01 01 00 00 00 00 01 01")));
}

}  // namespace
