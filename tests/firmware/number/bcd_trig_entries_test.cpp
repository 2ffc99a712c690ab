// The circular and hyperbolic functions, the angle of a point and the logarithm helpers:
// the quadrant selection, exact values and refusals, through the public entries where
// there is one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_function_workers.h"
#include "firmware/number/bcd_trig_entries.h"
#include "firmware/number/bcd_trigonometric.h"
#include "firmware/number/bcd_work_slot.h"
#include "firmware/system/admin_mcs.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;
using fw::BcdNumber;

constexpr uint16_t kFirst = NumberAddressA;
constexpr uint16_t kSecond = NumberAddressB;
const BcdNumber kInvalid = fw::BcdInvalidValue;

constexpr uint8_t kDegrees = 4;
constexpr uint8_t kRadians = 5;
constexpr uint8_t kGrads = 6;

BcdNumber Negated(BcdNumber n) {
  n[13] = static_cast<uint8_t>((n[13] & 0xF0) | ((n[13] & 0x0F) + 5) % 10);
  return n;
}

class TrigEntriesTest : public BcdTest {
 protected:
  // Runs a one-argument entry with R2 = unit; checks that the kind matches the result.
  BcdNumber Run(void (*entry)(), const BcdNumber& x, uint8_t unit = kDegrees) {
    PutNumber(kFirst, x);
    Regs.R[2] = unit;
    const uint8_t kind = CallEntry(entry, kFirst, Regs.ER(2));
    const BcdNumber result = NumberAt(kFirst);
    EXPECT_EQ(kind, result == kInvalid ? 3 : 0) << BcdText(x);
    return result;
  }
  BcdNumber Run(void (*entry)(), const char* x, uint8_t unit = kDegrees) { return Run(entry, Num(x), unit); }
  BcdNumber Angle(void (*entry)(), const char* x, const char* y) {
    PutNumber(kFirst, Num(x));
    PutNumber(kSecond, Num(y));
    const uint8_t kind = CallEntry(entry, kFirst, kSecond);
    const BcdNumber result = NumberAt(kFirst);
    EXPECT_EQ(kind, result == kInvalid ? 3 : 0) << x << ", " << y;
    return result;
  }
};

#define ENTRY(e) fw::e, #e

// The same sign, exponent and first 21 digits: what the last steps' truncations leave
// certain.
::testing::AssertionResult SameTo21Digits(const BcdNumber& actual, const char* expected_text) {
  const BcdNumber expected = Num(expected_text);
  if (std::equal(actual.begin(), actual.begin() + 11, expected.begin()) && actual[12] == expected[12] &&
      actual[13] == expected[13])
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << BcdText(actual) << " where " << expected_text << " was expected";
}

TEST_F(TrigEntriesTest, ExactValues) {
  const struct {
    void (*entry)();
    const char* name;
    const char* x;
    uint8_t unit;
    const char* expected;
  } cases[] = {
      {ENTRY(BcdSin), "30", kDegrees, "0.5"},
      {ENTRY(BcdCos), "60", kDegrees, "0.5"},
      {ENTRY(BcdTan), "45", kDegrees, "1"},
      {ENTRY(BcdSin), "180", kDegrees, "0"},
      {ENTRY(BcdCos), "90", kDegrees, "0"},
      {ENTRY(BcdTan), "180", kDegrees, "0"},
      {ENTRY(BcdSin), "-30", kDegrees, "-0.5"},
      {ENTRY(BcdSin), "210", kDegrees, "-0.5"},
      {ENTRY(BcdCos), "-240", kDegrees, "-0.5"},
      {ENTRY(BcdTan), "-135", kDegrees, "1"},
      // pi and pi/2 to 23 digits are whole numbers of the 23-digit quarter turn.
      {ENTRY(BcdSin), "3.1415926535897932384626", kRadians, "0"},
      {ENTRY(BcdCos), "1.5707963267948966192313", kRadians, "0"},
      {ENTRY(BcdTan), "3.1415926535897932384626", kRadians, "0"},
      {ENTRY(BcdSin), "100", kGrads, "1"},
      {ENTRY(BcdCos), "200", kGrads, "-1"},
      {ENTRY(BcdAsin), "1", kDegrees, "90"},
      {ENTRY(BcdAcos), "-1", kDegrees, "180"},
      {ENTRY(BcdAcos), "1", kDegrees, "0"},
      {ENTRY(BcdAcos), "0", kDegrees, "90"},
      {ENTRY(BcdAtan), "1", kDegrees, "45"},
      {ENTRY(BcdAtan), "-1", kGrads, "-50"},
      {ENTRY(BcdAtan), "1e50", kDegrees, "90"},
      {ENTRY(BcdAsin), "0.5", kDegrees, "30"},
      {ENTRY(BcdAcos), "0.5", kDegrees, "60"},
      {ENTRY(BcdAcos), "-1", kRadians, "3.1415926535897932384626"},
      {ENTRY(BcdCosh), "0", kDegrees, "1"},
      {ENTRY(BcdSinh), "0", kDegrees, "0"},
      {ENTRY(BcdAcosh), "1", kDegrees, "0"},
      {ENTRY(BcdTanh), "1000", kDegrees, "1"},
      {ENTRY(BcdTanh), "-1000", kDegrees, "-1"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(SameNumber(Run(c.entry, c.x, c.unit), Num(c.expected)))
        << c.name << "(" << c.x << ") unit " << int{c.unit};
  }
}

TEST_F(TrigEntriesTest, Refusals) {
  const struct {
    void (*entry)();
    const char* name;
    const char* x;
    uint8_t unit;
  } cases[] = {
      {ENTRY(BcdTan), "90", kDegrees},
      {ENTRY(BcdTan), "270", kDegrees},
      {ENTRY(BcdTan), "-100", kGrads},
      {ENTRY(BcdSin), "9e9", kDegrees},
      {ENTRY(BcdCos), "-9e9", kDegrees},
      {ENTRY(BcdSin), "1e10", kGrads},
      {ENTRY(BcdSin), "1.5708e8", kRadians},
      {ENTRY(BcdAsin), "1.0000000000000000000001", kDegrees},
      {ENTRY(BcdAcos), "-1.0000000000000000000001", kDegrees},
      {ENTRY(BcdAtanh), "1", kDegrees},
      {ENTRY(BcdAtanh), "-1", kDegrees},
      {ENTRY(BcdAtanh), "2", kDegrees},
      {ENTRY(BcdAcosh), "0.5", kDegrees},
      {ENTRY(BcdAcosh), "-1", kDegrees},
      {ENTRY(BcdAcosh), "-3", kDegrees},
      {ENTRY(BcdSinh), "231", kDegrees},
      {ENTRY(BcdCosh), "-231", kDegrees},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(SameNumber(Run(c.entry, c.x, c.unit), kInvalid)) << c.name << "(" << c.x << ")";
  }
  // Just below the limit the angle is still reduced.
  EXPECT_NE(Run(fw::BcdSin, "8999999999"), kInvalid);
  EXPECT_NE(Run(fw::BcdSinh, "230"), kInvalid);
}

// Odd functions give opposite results for opposite arguments, by the sign alone; the
// cosine ignores the sign.
TEST_F(TrigEntriesTest, Symmetries) {
  EXPECT_EQ(Run(fw::BcdCos, "-45"), Run(fw::BcdSin, "45"));
  EXPECT_EQ(Run(fw::BcdSin, "225"), Negated(Run(fw::BcdSin, "45")));
  EXPECT_EQ(Run(fw::BcdAsinh, "-2"), Negated(Run(fw::BcdAsinh, "2")));
  // (atanh is not among them: ln sqrt((1 + x) / (1 - x)) divides the other way round for
  // -x, and truncates differently.)
  for (void (*entry)() : {fw::BcdSin, fw::BcdTan, fw::BcdAsin, fw::BcdAtan, fw::BcdSinh, fw::BcdTanh}) {
    for (const char* x : {"0.3", "0.0125", "0.75"}) {
      EXPECT_EQ(Run(entry, std::string("-").append(x).c_str()), Negated(Run(entry, x))) << x;
    }
  }
}

// Below 10^-10 the sine component is divided by the cosine component instead of being
// normalised through a square root: the sine equals the tangent of the same remainder.
TEST_F(TrigEntriesTest, TinyRemaindersTakeTheQuotient) {
  EXPECT_EQ(Run(fw::BcdSin, "1e-20"), Run(fw::BcdTan, "1e-20"));
  EXPECT_EQ(Run(fw::BcdCos, "89.9999999999"), Run(fw::BcdTan, "1e-10"));
  EXPECT_TRUE(SameTo21Digits(Run(fw::BcdSin, "1e-20"), "1.7453292519943295769236e-22"));
}

// The series and the exponential form meet at 0.013 and agree there.
TEST_F(TrigEntriesTest, SeriesAndExponentialPaths) {
  const struct {
    void (*entry)();
    const char* name;
    const char* x;
    const char* expected;  // mpmath, cut to 23 digits
  } cases[] = {
      {ENTRY(BcdSinh), "0.012", "0.012000288002073607109499"},
      {ENTRY(BcdSinh), "0.013", "0.013000366169760787450131"},
      {ENTRY(BcdTanh), "0.012", "0.011999424033175666332720"},
      {ENTRY(BcdAsinh), "0.012", "0.011999712018660800522461"},
      {ENTRY(BcdAtanh), "0.012", "0.012000576049771519403090"},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(SameTo21Digits(Run(c.entry, c.x), c.expected)) << c.name << "(" << c.x << ")";
}

// The quadrant table: for each function, m = n mod 4 (with n's tens digit odd or even),
// and the remainder's sign, the selector's lowest bit (1: sine and cosine change places)
// and the result's sign.
TEST_F(TrigEntriesTest, QuadrantSelection) {
  // The reduction table: whether the numerator is the cosine of |r| (for the tangent:
  // the cotangent) and whether the result is negated.
  struct Row {
    uint8_t m;
    bool negative_r;
    bool sine_takes_cos, sine_minus;
    bool cosine_takes_cos, cosine_minus;
    bool tangent_takes_cot, tangent_minus;
  };
  const Row rows[] = {
      // m, r < 0 |  sin      |  cos      |  tan
      {0, false, false, false, true, false, false, false},  // +sin  +cos  +tan
      {0, true, false, true, true, false, false, true},     // -sin  +cos  -tan
      {1, false, true, false, false, true, true, true},     // +cos  -sin  -cot
      {1, true, true, false, false, false, true, false},    // +cos  +sin  +cot
      {2, false, false, true, true, true, false, false},    // -sin  -cos  +tan
      {2, true, false, false, true, true, false, true},     // +sin  -cos  -tan
      {3, false, true, true, false, false, true, true},     // -cos  +sin  -cot
      {3, true, true, true, false, true, true, false},      // -cos  -sin  +cot
  };
  for (const Row& row : rows) {
    for (uint8_t tens : {0, 1, 2, 7}) {
      for (uint8_t code : {1, 2, 3}) {
        // n = 10 t + u with n mod 4 = m.
        const uint8_t units = static_cast<uint8_t>((row.m + 4 - 2 * (tens % 2)) % 4 + (tens == 2 ? 4 : 0));
        fw::SlotW0.Set(Num(row.negative_r ? "-25" : "25"));
        fw::BcdQuadrantUnits = units;
        fw::BcdQuadrantTens = tens;
        fw::BcdTrigSign = 0;
        fw::BcdFunctionCode = code;
        fw::BcdTrigQuadrant();
        const bool swap = code == 1   ? row.sine_takes_cos
                          : code == 2 ? row.cosine_takes_cos
                                      : row.tangent_takes_cot;
        const bool minus = code == 1 ? row.sine_minus : code == 2 ? row.cosine_minus : row.tangent_minus;
        const std::string what = "m " + std::to_string(row.m) + (row.negative_r ? " r<0" : " r>0") +
                                 " tens " + std::to_string(tens) + " code " + std::to_string(code);
        EXPECT_EQ((fw::BcdQuadrantUnits & 1) != 0, swap) << what;
        EXPECT_EQ(fw::BcdTrigSign, minus ? 5 : 0) << what;
        EXPECT_EQ(fw::BcdQuadrantTens, tens) << what;
        EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num("0.25"))) << what;
      }
    }
  }
  // A negative argument starts from the minus sign: sine and tangent turn, cosine not.
  for (uint8_t code : {1, 2, 3}) {
    fw::SlotW0.Set(Num("25"));
    fw::BcdQuadrantUnits = 0;
    fw::BcdQuadrantTens = 0;
    fw::BcdTrigSign = 5;
    fw::BcdFunctionCode = code;
    fw::BcdTrigQuadrant();
    EXPECT_EQ(fw::BcdTrigSign, code == 2 ? 0 : 5) << int{code};
  }
  fw::SlotW0.Set(kInvalid);
  fw::BcdTrigQuadrant();
  EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), kInvalid));
  ExpectStackBalanced();
}

// 225 degrees is 2.5 quarter turns, rounded to 3 with a remainder of -45 degrees; 45
// degrees rounds to 1 quarter turn with the same remainder.
TEST_F(TrigEntriesTest, HalfQuarterTurnsRoundAwayFromZero) {
  for (const char* x : {"225", "45"}) {
    fw::SlotW0.Set(Num(x));
    fw::AngleUnitByte = kDegrees;
    fw::BcdFunctionCode = 1;
    fw::BcdFunctionGroup = 8;
    fw::BcdTrigWorker();
    // After the quadrant step the selector is n + 1 - 1 for a negative remainder (n = 3:
    // odd, n = 1: odd), so the cosine of |r| = 45 degrees is the numerator either way.
    EXPECT_EQ(fw::BcdQuadrantUnits & 1, 1) << x;
  }
  EXPECT_EQ(Run(fw::BcdSin, "225"), Negated(Run(fw::BcdSin, "45")));
}

TEST_F(TrigEntriesTest, AngleUnitByRegisterOrSetting) {
  const BcdNumber degrees = Run(fw::BcdSin, "30", kDegrees);
  const BcdNumber radians = Run(fw::BcdSin, "30", kRadians);
  const BcdNumber grads = Run(fw::BcdSin, "30", kGrads);
  EXPECT_TRUE(SameNumber(degrees, Num("0.5")));
  EXPECT_NE(radians, degrees);
  EXPECT_NE(grads, degrees);
  for (uint8_t unit : {1, 2, 3}) EXPECT_EQ(Run(fw::BcdSin, "30", unit), degrees) << int{unit};
  for (uint8_t unit : {7, 0x20, 0xFF}) EXPECT_EQ(Run(fw::BcdSin, "30", unit), grads) << int{unit};
  for (uint8_t setting : {kDegrees, kRadians, kGrads}) {
    fw::SETUP_ANGLE = setting;
    EXPECT_EQ(Run(fw::BcdSin, "30", 0), Run(fw::BcdSin, "30", setting)) << int{setting};
    EXPECT_EQ(fw::AngleUnitByte, setting);
    // An explicit unit wins over the setting.
    EXPECT_EQ(Run(fw::BcdSin, "30", kRadians), radians);
  }
  // The hyperbolic members store the byte but never read it.
  const BcdNumber sinh = Run(fw::BcdSinh, "0.7", kDegrees);
  for (uint8_t unit : {0, 5, 6, 0x9A}) {
    EXPECT_EQ(Run(fw::BcdSinh, "0.7", unit), sinh) << int{unit};
    if (unit != 0) {
      EXPECT_EQ(fw::AngleUnitByte, unit);
    }
  }
}

TEST_F(TrigEntriesTest, CodeWords) {
  const struct {
    void (*entry)();
    const char* name;
    uint8_t member, group;
  } cases[] = {
      {ENTRY(BcdSin), 1, 8},      {ENTRY(BcdCos), 2, 8},      {ENTRY(BcdTan), 3, 8},
      {ENTRY(BcdAsin), 1, 9},     {ENTRY(BcdAcos), 2, 9},     {ENTRY(BcdAtan), 3, 9},
      {ENTRY(BcdSinh), 1, 0x0A},  {ENTRY(BcdCosh), 2, 0x0A},  {ENTRY(BcdTanh), 3, 0x0A},
      {ENTRY(BcdAsinh), 1, 0x0B}, {ENTRY(BcdAcosh), 2, 0x0B}, {ENTRY(BcdAtanh), 3, 0x0B},
  };
  for (const auto& c : cases) {
    Run(c.entry, "0.5");
    EXPECT_EQ(fw::BcdFunctionCode, c.member) << c.name;
    EXPECT_EQ(fw::BcdFunctionGroup, c.group) << c.name;
  }
}

TEST_F(TrigEntriesTest, OperandForms) {
  // A special operand is refused whatever its kind; a marked one loses the mark.
  EXPECT_TRUE(SameNumber(Run(fw::BcdSin, Num("special:F1")), kInvalid));
  BcdNumber marked = Num("30");
  marked[0] |= fw::BcdCarriedFlag;
  EXPECT_TRUE(SameNumber(Run(fw::BcdSin, marked), Num("0.5")));
  // A fraction is taken as its decimal value.
  EXPECT_EQ(Run(fw::BcdAtan, Fraction("1/3")), Run(fw::BcdAtan, "0.33333333333333333333333"));
}

TEST_F(TrigEntriesTest, AngleOfAPoint) {
  const struct {
    const char* x;
    const char* y;
    const char* degrees;
  } cases[] = {
      {"1", "0", "0"},      {"-1", "0", "180"},      {"0", "1", "90"},           {"0", "-1", "-90"},
      {"1", "1", "45"},     {"-1", "1", "135"},      {"-1", "-1", "-135"},       {"1", "-1", "-45"},
      {"0", "2e-99", "90"}, {"1e-99", "9e99", "90"}, {"-1e-99", "-9e99", "-90"},
  };
  for (const auto& c : cases) {
    fw::SETUP_ANGLE = kDegrees;
    EXPECT_TRUE(SameNumber(Angle(fw::BcdPointAngle, c.x, c.y), Num(c.degrees))) << c.x << ", " << c.y;
  }
  fw::SETUP_ANGLE = kGrads;
  EXPECT_TRUE(SameNumber(Angle(fw::BcdPointAngle, "-1", "-1"), Num("-150")));
  EXPECT_TRUE(SameNumber(Angle(fw::BcdPointAngleRad, "-1", "0"), Num("3.1415926535897932384626")));
  EXPECT_TRUE(SameNumber(Angle(fw::BcdPointAngleRad, "0", "-5"), Num("-1.5707963267948966192313")));
  EXPECT_EQ(fw::AngleUnitByte, kRadians);
  EXPECT_TRUE(SameNumber(Angle(fw::BcdPointAngle, "0", "0"), kInvalid));
  PutNumber(kFirst, Num("special:F2"));
  PutNumber(kSecond, Num("1"));
  EXPECT_EQ(CallEntry(fw::BcdPointAngle, kFirst, kSecond), 3);
  PutNumber(kFirst, Num("1"));
  PutNumber(kSecond, Num("special:F1"));
  EXPECT_EQ(CallEntry(fw::BcdPointAngleRad, kFirst, kSecond), 3);
}

TEST_F(TrigEntriesTest, LogarithmHelpers) {
  const struct {
    const char* base;
    const char* x;
    BcdNumber expected;
  } bases[] = {
      {"10", "1000", Num("3")}, {"100", "10", Num("0.5")}, {"1", "5", kInvalid},
      {"2", "0", kInvalid},     {"-2", "8", kInvalid},     {"0", "8", kInvalid},
  };
  for (const auto& c : bases) {
    PutNumber(kFirst, Num(c.base));
    PutNumber(kSecond, Num(c.x));
    CallEntry(fw::BcdLogBase, kFirst, kSecond);
    EXPECT_TRUE(SameNumber(NumberAt(kFirst), c.expected)) << "log base " << c.base << " of " << c.x;
  }

  // log10(1 + x) below 1 in magnitude never forms 1 + x where that loses digits.
  auto near_one = [](const char* x) {
    fw::SlotW0.Set(Num(x));
    fw::BcdLogNearOne();
    return fw::SlotW0.ToNumber();
  };
  auto log10 = [this](const char* x) { return Run(fw::BcdLog10, x); };
  EXPECT_TRUE(SameNumber(near_one("-1"), kInvalid));
  EXPECT_TRUE(SameNumber(near_one("1"), kInvalid));
  EXPECT_TRUE(SameNumber(near_one("0"), Num("0")));
  EXPECT_EQ(near_one("-0.95"), log10("0.05"));
  // mpmath's log10(1 + x), cut to 23 digits.
  const struct {
    const char* x;
    const char* expected;
  } values[] = {
      {"1e-50", "4.3429448190325182765112e-51"},
      {"0.5", "0.17609125905568124208128"},
      {"0.99", "0.29885307640970665010002"},
      {"-0.5", "-0.30102999566398119521373"},
      {"-0.9", "-1"},
      {"-1e-23", "-4.3429448190325182765112e-24"},
      // 1 + x is 1 to 23 digits, and the ratio |x| / (1 + x) is |x|: not ten times that.
      {"-1e-30", "-4.3429448190325182765112e-31"},
      {"-5e-24", "-2.1714724095162591382556e-24"},
  };
  for (const auto& c : values)
    EXPECT_TRUE(SameTo21Digits(near_one(c.x), c.expected)) << "log10(1 + " << c.x << ")";
  ExpectStackBalanced();
}

TEST_F(TrigEntriesTest, EveryEntryKeepsItsRegisters) {
  for (void (*entry)() :
       {fw::BcdSin, fw::BcdCos, fw::BcdTan, fw::BcdAsin, fw::BcdAcos, fw::BcdAtan, fw::BcdSinh, fw::BcdCosh,
        fw::BcdTanh, fw::BcdAsinh, fw::BcdAcosh, fw::BcdAtanh, fw::BcdPointAngle, fw::BcdPointAngleRad}) {
    for (const char* x : {"-2.5", "0", "special:F3", "1e60", "0.001"}) {
      PutNumber(kFirst, Num(x));
      PutNumber(kSecond, Num("0.5"));
      Regs.R[2] = 0;
      CallEntry(entry, kFirst, kSecond);
    }
  }
}

}  // namespace
