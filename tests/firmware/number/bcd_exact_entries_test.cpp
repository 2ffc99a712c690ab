// The exact-value entries through their protocol: operands in RAM, the result at [ER0],
// its kind in R0, R4-R15 and SP kept.
#include <gtest/gtest.h>

#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_work_slot.h"
#include "firmware/statcalc/simplify_setting.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;
using fw::BcdNumber;

// Each entry takes its operands at these two addresses and writes its result over the first one.
constexpr uint16_t kFirst = NumberAddressA;
constexpr uint16_t kSecond = NumberAddressB;

// ManualOutsideCalculation turns manual simplification on in the equation mode, where the tests
// expect the automatic results.
enum class Setting { Automatic, Manual, ManualOutsideCalculation };

class ExactEntriesTest : public BcdTest {
 protected:
  void Use(Setting setting) {
    fw::MODE_Main = setting == Setting::ManualOutsideCalculation ? fw::ModeEquation : fw::ModeCalculation;
    fw::IsSetupSimpMAN = setting == Setting::Automatic ? 0 : 1;
  }
  // The natural display (root forms shown) in the calculation mode.
  void UseNaturalDisplay() {
    fw::StateDisp = fw::DispNone;
    fw::IsSetup2D = 1;
    fw::Sikisyori1 = 0;
  }
  // Returns the kind left in R0 and checks that the second operand is unchanged. The tests expect
  // 3 for the invalid value, 0 otherwise, and 1 from BcdToFraction for a value it cannot keep
  // exact.
  uint8_t Run(void (*entry)(), const BcdNumber& a, const BcdNumber& b = {}) {
    PutNumber(kFirst, a);
    PutNumber(kSecond, b);
    const uint8_t kind = CallEntry(entry, kFirst, kSecond);
    EXPECT_TRUE(SameNumber(NumberAt(kSecond), b)) << "the second operand is not changed";
    return kind;
  }
};

struct TwoOperandCase {
  void (*entry)();
  const char* a;
  const char* b;
  const char* automatic;
  const char* manual;  // in the calculation mode with manual simplification
};

TEST_F(ExactEntriesTest, FractionArithmeticReducedOrAsComputed) {
  // Under manual simplification the parts are combined without reducing. Sums use the least common
  // denominator (1/6 + 1/10 gives 8/30), products multiply the parts (2/3 × 3/4 gives 6/12), and
  // mixed numbers come out improper (5/2). A result that is not in lowest terms is marked; 5/6 or
  // -3/2 is not.
  const TwoOperandCase cases[] = {
      {fw::BcdAddExact, "1/2", "1/3", "5/6", "5/6"},
      {fw::BcdAddExact, "1/2", "-1/3", "1/6", "1/6"},
      {fw::BcdSubExact, "-1/2", "-1/3", "-1/6", "-1/6"},
      {fw::BcdSubExact, "1/2", "1/2", "0", "0"},
      {fw::BcdAddExact, "1/2", "2", "2 1/2", "5/2"},
      {fw::BcdAddExact, "1 1/2", "2 1/3", "3 5/6", "23/6"},
      {fw::BcdAddExact, "1/3", "2/3", "1", "3/3 marked"},
      {fw::BcdAddExact, "1/6", "1/10", "4/15", "8/30 marked"},
      {fw::BcdAddExact, "5/6", "7/10", "1 8/15", "46/30 marked"},
      {fw::BcdMulExact, "2/3", "3/4", "1/2", "6/12 marked"},
      {fw::BcdMulExact, "1/2", "2", "1", "2/2 marked"},
      {fw::BcdMulExact, "1/2", "0", "0", "0"},
      {fw::BcdMulExact, "-1/2", "-2/3", "1/3", "2/6 marked"},
      {fw::BcdDivExact, "1/2", "-1/3", "-1 1/2", "-3/2"},
      {fw::BcdDivExact, "1/3", "2/3", "1/2", "3/6 marked"},
      {fw::BcdDivExact, "1/2", "0", "INVALID", "INVALID"},
      {fw::BcdDivExact, "0", "1/2", "0", "0"},
      {fw::BcdDivExact, "0", "-1/2", "0", "0"},
      {fw::BcdDivExact, "1/2", "-3", "-1/6", "-1/6"},
      // A decimal operand, or two plain ones: decimal arithmetic.
      {fw::BcdAddExact, "1/2", "0.5", "1", "1"},
      {fw::BcdMulExact, "1/2", "0.5", "0.25", "0.25"},
      {fw::BcdAddExact, "2", "3", "5", "5"},
      {fw::BcdDivExact, "2", "3", "0.66666666666666666666666", "0.66666666666666666666666"},
      {fw::BcdSubExact, "1.0000000000000000000001", "1", "0", "0"},  // user-level cancellation
      {fw::BcdAddExact, "special:F1", "1/2", "INVALID", "INVALID"},
      {fw::BcdMulExact, "1/2", "special:F2", "INVALID", "INVALID"},
      // Results too long for the form are decimals.
      {fw::BcdAddExact, "1/12345", "1/67891", "9.5733948108599184721078e-5", "9.5733948108599184721078e-5"},
      {fw::BcdMulExact, "12345678/3", "1", "4115226", "12345678/3 marked"},
  };
  // Only Setting::Manual picks the manual column, so the equation-mode pass checks that the
  // setting is ignored there.
  for (const Setting setting : {Setting::Automatic, Setting::Manual, Setting::ManualOutsideCalculation}) {
    Use(setting);
    for (const TwoOperandCase& c : cases) {
      const char* expected = setting == Setting::Manual ? c.manual : c.automatic;
      const BcdNumber result = ExactValue(expected);
      EXPECT_EQ(Run(c.entry, ExactValue(c.a), ExactValue(c.b)), result == fw::BcdInvalidValue ? 3 : 0);
      EXPECT_TRUE(SameNumber(NumberAt(kFirst), result))
          << c.a << " op " << c.b << " setting " << static_cast<int>(setting);
    }
  }
}

TEST_F(ExactEntriesTest, QuotientOfWholeNumbersAsAFraction) {
  // BcdDivideToFraction reduces under either setting (4/6 gives 2/3) and gives a decimal when the
  // mixed number is too long, as for 1e9/7. BcdExactDivCheck also reduces whole operands, but it
  // sends 2/3 / 2 through the exact division, so the manual result stays 2/6.
  const TwoOperandCase cases[] = {
      {fw::BcdDivideToFraction, "2", "3", "2/3", "2/3"},
      {fw::BcdDivideToFraction, "6", "3", "2", "2"},
      {fw::BcdDivideToFraction, "4", "6", "2/3", "2/3"},  // reduced whatever the setting
      {fw::BcdDivideToFraction, "1e6", "3", "333333 1/3", "333333 1/3"},
      {fw::BcdDivideToFraction, "1e9", "7", "142857142.85714285714285", "142857142.85714285714285"},
      {fw::BcdDivideToFraction, "-7", "2", "-3 1/2", "-3 1/2"},
      {fw::BcdDivideToFraction, "2.5", "2", "1.25", "1.25"},
      {fw::BcdDivideToFraction, "1/2", "3", "1/6", "1/6"},
      {fw::BcdDivideToFraction, "2", "0", "INVALID", "INVALID"},
      {fw::BcdExactDivCheck, "1", "3", "1/3", "1/3"},
      {fw::BcdExactDivCheck, "4", "6", "2/3", "2/3"},
      {fw::BcdExactDivCheck, "2/3", "2", "1/3", "2/6 marked"},  // through the exact division
      {fw::BcdExactDivCheck, "1", "special:F1", "INVALID", "INVALID"},
  };
  for (const Setting setting : {Setting::Automatic, Setting::Manual}) {
    Use(setting);
    for (const TwoOperandCase& c : cases) {
      Run(c.entry, ExactValue(c.a), ExactValue(c.b));
      EXPECT_TRUE(
          SameNumber(NumberAt(kFirst), ExactValue(setting == Setting::Manual ? c.manual : c.automatic)))
          << c.a << " / " << c.b;
    }
  }
}

// A marked operand turns the result into a decimal; the mark returns as the plain entries
// give it, below 10^7.
TEST_F(ExactEntriesTest, MarkedOperandsGiveDecimals) {
  struct Case {
    void (*entry)();
    BcdNumber a;
    BcdNumber b;
    BcdNumber expected;
  };
  // In these cases a sum keeps the mark only when both operands carry it, and a product or
  // quotient only when exactly one does. 5e6 + 5e6 loses the mark at 10^7.
  const Case cases[] = {
      {fw::BcdAddExact, Marked("2"), Num("3"), Num("5")},
      {fw::BcdAddExact, Marked("2"), Marked("3"), Marked("5")},
      {fw::BcdSubExact, Marked("2"), Marked("3"), Marked("-1")},
      {fw::BcdMulExact, Marked("2"), Marked("3"), Num("6")},
      {fw::BcdMulExact, Marked("2"), Num("3"), Marked("6")},
      {fw::BcdDivExact, Num("1"), Marked("4"), Marked("0.25")},
      {fw::BcdAddExact, Marked("5e6"), Marked("5e6"), Num("1e7")},
      {fw::BcdAddExact, Marked("1"), Fraction("1/2"), Num("1.5")},
      {fw::BcdMulExact, Marked("3"), Fraction("1/3"), Marked("1")},
  };
  for (const Case& c : cases) {
    // Every marked case is accepted with kind 0.
    EXPECT_EQ(Run(c.entry, c.a, c.b), 0);
    EXPECT_TRUE(SameNumber(NumberAt(kFirst), c.expected)) << BcdText(c.a) << " op " << BcdText(c.b);
  }
}

TEST_F(ExactEntriesTest, WholeNumberPairs) {
  struct Case {
    void (*entry)();
    const char* a;
    const char* b;
    const char* automatic;
    const char* manual;
  };
  // Fraction builds a/b and reduces it only under the automatic setting. Quotient gives the whole
  // quotient with the remainder over b, unreduced under both settings (12, 8 gives 1 4/8). Gcd
  // refuses 0 with 7. Decimals, fractions and special values are refused with kind 3.
  const Case cases[] = {
      {fw::BcdWholePairFraction, "6", "8", "3/4", "6/8 marked"},
      {fw::BcdWholePairFraction, "-6", "8", "-3/4", "-6/8 marked"},
      {fw::BcdWholePairFraction, "8", "4", "2", "8/4 marked"},
      // A negative denominator gives its sign to the numerator.
      {fw::BcdWholePairFraction, "6", "-8", "-3/4", "-6/8 marked"},
      {fw::BcdWholePairQuotient, "12", "-8", "-1 4/8", "-1 4/8"},
      {fw::BcdWholePairQuotient, "12", "8", "1 4/8", "1 4/8"},
      {fw::BcdWholePairQuotient, "12", "6", "2", "2"},
      {fw::BcdWholePairQuotient, "3", "8", "3/8", "3/8"},
      {fw::BcdWholePairGcd, "12", "18", "6", "6"},
      {fw::BcdWholePairGcd, "-1071", "462", "21", "21"},
      {fw::BcdWholePairGcd, "0", "7", "INVALID", "INVALID"},
      {fw::BcdWholePairFraction, "6", "0", "INVALID", "INVALID"},
      {fw::BcdWholePairFraction, "2.5", "3", "INVALID", "INVALID"},
      {fw::BcdWholePairFraction, "3", "2.5", "INVALID", "INVALID"},
      {fw::BcdWholePairQuotient, "1/2", "3", "INVALID", "INVALID"},
      {fw::BcdWholePairGcd, "special:F1", "3", "INVALID", "INVALID"},
  };
  for (const Setting setting : {Setting::Automatic, Setting::Manual}) {
    Use(setting);
    for (const Case& c : cases) {
      const BcdNumber expected = ExactValue(setting == Setting::Manual ? c.manual : c.automatic);
      EXPECT_EQ(Run(c.entry, ExactValue(c.a), ExactValue(c.b)), expected == fw::BcdInvalidValue ? 3 : 0);
      EXPECT_TRUE(SameNumber(NumberAt(kFirst), expected)) << c.a << ", " << c.b;
    }
  }
  // A marked 6 is refused, although a plain 6 with 8 is accepted.
  EXPECT_EQ(Run(fw::BcdWholePairFraction, Marked("6"), Num("8")), 3);
}

TEST_F(ExactEntriesTest, PartsOfAFraction) {
  struct Case {
    BcdNumber value;
    const char* by_code[4];  // whole part, numerator, denominator, decimal value
  };
  // Codes 0–3 give the whole part, the numerator, the denominator and the decimal value. The sign
  // sits on both the whole part and the numerator (-1 2/3 gives -1 and -2). A plain number returns
  // itself for all four codes, and a marked one is refused like a special value.
  const Case cases[] = {
      {Fraction("12 34/567"), {"12", "34", "567", "12.059964726631393298059"}},
      {Fraction("-1 2/3"), {"-1", "-2", "3", "-1.6666666666666666666666"}},
      {Fraction("6/8", true), {"0", "6", "8", "0.75"}},
      {Num("7"), {"7", "7", "7", "7"}},
      {Num("special:F2"), {"INVALID", "INVALID", "INVALID", "INVALID"}},
      {Marked("7"), {"INVALID", "INVALID", "INVALID", "INVALID"}},
  };
  void (*const entries[])() = {fw::BcdPartConvert0, fw::BcdPartConvert1, fw::BcdPartConvert2,
                               fw::BcdNormalizeCode3};
  for (const Case& c : cases) {
    for (int code = 0; code < 4; ++code) {
      // Each code puts the case's value back first, because the entry overwrites the first
      // operand.
      Run(entries[code], c.value);
      EXPECT_TRUE(SameNumber(NumberAt(kFirst), ExactValue(c.by_code[code])))
          << BcdText(c.value) << " code " << code;
    }
  }
}

TEST_F(ExactEntriesTest, OneArgumentFamilyOnPlainNumbersAndFractions) {
  struct Case {
    void (*entry)();
    const char* operand;
    const char* automatic;
    const char* manual;
  };
  // Under manual simplification a square keeps the operand unreduced (2/4 squared gives 4/16,
  // marked), and a mixed number comes out improper (9/4). The square root of a negative is
  // refused.
  const Case cases[] = {
      {fw::BcdSquareExact, "2/3", "4/9", "4/9"},
      {fw::BcdSquareExact, "4/9", "16/81", "16/81"},
      {fw::BcdSquareExact, "2/4", "1/4", "4/16 marked"},
      {fw::BcdSquareExact, "1 1/2", "2 1/4", "9/4"},
      {fw::BcdSquareExact, "-3", "9", "9"},
      {fw::BcdPostfixSquare, "1/2", "1/4", "1/4"},
      {fw::BcdPostfixSquare, "3", "9", "9"},
      {fw::BcdSqrtExact, "2", "1.4142135623730950488016", "1.4142135623730950488016"},
      {fw::BcdSqrtExact, "-4", "INVALID", "INVALID"},
      {fw::BcdReciprocalExact, "5", "0.2", "0.2"},
      {fw::BcdCubeExact, "2", "8", "8"},
      {fw::BcdSquareExact, "special:F1", "INVALID", "INVALID"},
  };
  for (const Setting setting : {Setting::Automatic, Setting::Manual}) {
    Use(setting);
    for (const Case& c : cases) {
      Run(c.entry, ExactValue(c.operand));
      EXPECT_TRUE(
          SameNumber(NumberAt(kFirst), ExactValue(setting == Setting::Manual ? c.manual : c.automatic)))
          << c.operand;
    }
  }
}

TEST_F(ExactEntriesTest, RootSignUnderManualSimplificationOnTheNaturalDisplay) {
  Use(Setting::Manual);
  UseNaturalDisplay();
  // Both parts perfect squares: the unreduced fraction of their roots, and the handler
  // ends there.
  EXPECT_EQ(Run(fw::BcdRootSign, Fraction("4/16")), 0);
  EXPECT_TRUE(SameNumber(NumberAt(kFirst), Fraction("2/4", true)));
  EXPECT_EQ(Run(fw::BcdRootSign, Fraction("9/4")), 0);
  EXPECT_TRUE(SameNumber(NumberAt(kFirst), Fraction("3/2")));
  // 6/2 reduces to the plain 3, whose square root goes on: the packed root form of 3.
  EXPECT_EQ(Run(fw::BcdRootSign, Fraction("6/2")), 0);
  EXPECT_TRUE(SameNumber(NumberAt(kFirst), Hex("80 00 00 01 00 03 01 01 00 00 00 00 01 00")));
  // Without manual simplification, or off the natural display, no fraction path: the
  // square root of the plain number.
  Use(Setting::Automatic);
  EXPECT_EQ(Run(fw::BcdRootSign, Num("25")), 0);
  EXPECT_TRUE(SameNumber(NumberAt(kFirst), Num("5")));
  // With IsSetup2D cleared, the root of 2 comes back as a plain decimal.
  fw::IsSetup2D = 0;
  EXPECT_EQ(Run(fw::BcdRootSign, Num("2")), 0);
  EXPECT_TRUE(SameNumber(NumberAt(kFirst), Num("1.4142135623730950488016")));
}

TEST_F(ExactEntriesTest, ToFractionLeavesExactValuesAsTheyAre) {
  // A value with only byte 0 (0x81) and byte 13 (0x01) set counts as exact here, just like 3/4.
  BcdNumber root_form{};
  root_form[0] = 0x81;
  root_form[13] = 0x01;
  for (const BcdNumber& exact : {Fraction("3/4"), root_form}) {
    EXPECT_EQ(Run(fw::BcdToFraction, exact), 0);
    // An exact value also leaves the Z flag set.
    EXPECT_TRUE(Regs.Flag(emu::FlagZ));
    EXPECT_EQ(NumberAt(kFirst), exact);
  }
  // A marked decimal and a special value stay as they were, with kind 1.
  for (const BcdNumber& inexact : {Marked("0.5"), Num("special:F3")}) {
    EXPECT_EQ(Run(fw::BcdToFraction, inexact), 1);
    EXPECT_EQ(NumberAt(kFirst), inexact);
  }
}

TEST_F(ExactEntriesTest, SimplifySettingCountsInTheCalculationModeOnly) {
  struct Case {
    uint8_t mode;
    uint8_t setting;
    uint8_t r0;
  };
  // Only mode 0xC1 with the setting on answers R0 = 1, and the Z flag is set exactly when R0 is
  // zero.
  for (const Case& c : {Case{0xC1, 1, 1}, Case{0xC1, 0, 0}, Case{0x45, 1, 0}, Case{0xC4, 1, 0}}) {
    fw::MODE_Main = c.mode;
    fw::IsSetupSimpMAN = c.setting;
    fw::IsSimplifyManual();
    EXPECT_EQ(Regs.R[0], c.r0) << int{c.mode};
    EXPECT_EQ(Regs.Flag(emu::FlagZ), c.r0 == 0);
  }
}

TEST_F(ExactEntriesTest, EveryEntryKeepsItsRegisters) {
  // 22 entries run under two settings on twelve operand pairs, 528 calls in all, including zero
  // operands and a special value. The only stated check is Run's check that the second operand is
  // unchanged.
  for (void (*entry)() :
       {fw::BcdAddExact,      fw::BcdSubExact,         fw::BcdMulExact,          fw::BcdDivExact,
        fw::BcdExactDivCheck, fw::BcdDivideToFraction, fw::BcdReciprocalExact,   fw::BcdSquareExact,
        fw::BcdSqrtExact,     fw::BcdCubeRoot,         fw::BcdCubeExact,         fw::BcdPostfixSquare,
        fw::BcdSqrtRootForm,  fw::BcdRootSign,         fw::BcdPartConvert0,      fw::BcdPartConvert1,
        fw::BcdPartConvert2,  fw::BcdNormalizeCode3,   fw::BcdWholePairFraction, fw::BcdWholePairQuotient,
        fw::BcdWholePairGcd,  fw::BcdToFraction}) {
    for (const Setting setting : {Setting::Automatic, Setting::Manual}) {
      Use(setting);
      UseNaturalDisplay();
      for (const char* a : {"3/4", "-12", "0", "special:F3"}) {
        for (const char* b : {"1 2/3", "8", "0"}) Run(entry, ExactValue(a), ExactValue(b));
      }
    }
  }
}

}  // namespace
