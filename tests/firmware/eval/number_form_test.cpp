// Recognising fractions and multiples of pi in computed decimals, against Python's
// fractions and mpmath (tests/oracle/number_form.py); R4-R15 and SP kept.
#include <gtest/gtest.h>

#include <string>

#include "firmware/eval/values/number_form.h"
#include "firmware/number/bcd_exact_entries.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;
using fw::BcdNumber;

// Base of the group of five 14-byte numbers handed to the entries; the group spans 70 bytes, from
// 0x9A00 to 0x9A45.
constexpr uint16_t kGroup = 0x9A00;  // five numbers
// The first byte after the group (0x9A46). The 123 placed there must survive every call, so any
// write past element 4 shows up.
constexpr uint16_t kGuard = kGroup + 70;

// Address of element k at 14 bytes per number; for example, Element(2) is 0x9A1C and Element(4) is
// 0x9A38.
uint16_t Element(unsigned k) {
  return static_cast<uint16_t>(kGroup + 14 * k);
}

class NumberFormTest : public BcdTest {
 protected:
  // The group with the value in element 0 and a pattern after it that must survive.
  void PutGroup(const BcdNumber& value) {
    // Elements 1 to 4 get 7 first, so results written to elements 1 and 2 cannot be confused with
    // leftovers from the previous row.
    for (unsigned k = 1; k < 5; ++k) PutNumber(Element(k), Num("7"));
    PutNumber(Element(0), value);
    PutNumber(kGuard, Num("123"));
  }
};

TEST_F(NumberFormTest, AgainstTheOracle) {
  // Each row holds the entry kind ("frac" or another), the value, the expected answer in hex, and
  // three expected numbers for elements 0 to 2.
  const auto rows = ReadOracleTable("number_form.txt");
  ASSERT_GT(rows.size(), 700u);
  for (const OracleRow& row : rows) {
    const auto& f = row.fields;
    ASSERT_EQ(f.size(), 6u) << row.line;
    const BcdNumber value = Num(f[1]);
    const auto answer = static_cast<uint8_t>(std::stoi(f[2], nullptr, 16));
    PutGroup(value);
    if (f[0] == "frac") {
      EXPECT_EQ(CallEntry(fw::ExamineNumberForm, kGroup), answer) << row.line;
      // Answer 1 means elements 0 to 2 now hold the three expected parts. Any other answer must
      // leave element 0 equal to the input.
      if (answer == 1) {
        EXPECT_TRUE(SameNumber(NumberAt(Element(0)), Num(f[3]))) << row.line;
        EXPECT_TRUE(SameNumber(NumberAt(Element(1)), Num(f[4]))) << row.line;
        EXPECT_TRUE(SameNumber(NumberAt(Element(2)), Num(f[5]))) << row.line;
      } else {
        EXPECT_TRUE(SameNumber(NumberAt(Element(0)), value)) << "the value comes back: " << row.line;
      }
      // The first call rewrote the group, so it is filled again before the flag entry runs on the
      // same value.
      PutGroup(value);
      // The flag entry returns 1 exactly where ExamineNumberForm answers 1, and it sets Z for
      // every other answer.
      EXPECT_EQ(CallEntry(fw::ExamineNumberFormFlag, kGroup), answer == 1 ? 1 : 0) << row.line;
      EXPECT_EQ(Regs.Flag(emu::FlagZ), answer != 1) << row.line;
    } else {
      // Rows other than "frac" go to ConvertNumberForm. Only its answer 0xFF is followed by a
      // check of the three parts; other answers are compared by value alone.
      EXPECT_EQ(CallEntry(fw::ConvertNumberForm, kGroup), answer) << row.line;
      if (answer == 0xFF) {
        EXPECT_TRUE(SameNumber(NumberAt(Element(0)), Num(f[3]))) << row.line;
        EXPECT_TRUE(SameNumber(NumberAt(Element(1)), Num(f[4]))) << row.line;
        EXPECT_TRUE(SameNumber(NumberAt(Element(2)), Num(f[5]))) << row.line;
      }
    }
    EXPECT_TRUE(SameNumber(NumberAt(kGuard), Num("123"))) << "nothing past the group: " << row.line;
  }
}

// A value with a special lead byte gets answer 0 from ConvertNumberForm.
TEST_F(NumberFormTest, SpecialValuesAreNoPiForm) {
  PutGroup(Num("special:F3"));
  EXPECT_EQ(CallEntry(fw::ConvertNumberForm, kGroup), 0);
}

// IntegerAt19Digits runs directly rather than through CallEntry. ER12 points at the number, which
// is rounded in place to 19 significant digits, and Z tells whether the result is whole. For
// example, 3.9999999999999999999 has 20 digits and rounds up to 4, and 1.2345678901234567895
// rounds its 19th digit up to give 1.23456789012345679.
TEST_F(NumberFormTest, IntegerAt19Digits) {
  struct Case {
    const char* in;
    const char* out;
    bool whole;
  };
  const Case cases[] = {
      {"4.000000000000000000001", "4", true},
      {"3.9999999999999999999", "4", true},
      {"2.5", "2.5", false},
      {"1.2345678901234567890123", "1.234567890123456789", false},
      {"1.2345678901234567895", "1.23456789012345679", false},
      {"0", "0", true},
  };
  for (const Case& c : cases) {
    PutNumber(kGroup, Num(c.in));
    Regs.SetER(12, kGroup);
    fw::IntegerAt19Digits();
    EXPECT_EQ(Regs.Flag(emu::FlagZ), c.whole) << c.in;
    EXPECT_TRUE(SameNumber(NumberAt(kGroup), Num(c.out))) << c.in;
  }
}

// The fraction conversion of the exact entries goes through the examination: its group
// of five numbers stays inside its own frame.
TEST_F(NumberFormTest, ToFractionFindsTheFraction) {
  PutNumber(kGroup, Num("0.375"));
  // Answer 0 with the exact value written over the input: 0.375 gives 3/8, and -2.4 gives the
  // mixed form -2 2/5.
  EXPECT_EQ(CallEntry(fw::BcdToFraction, kGroup), 0);
  EXPECT_TRUE(SameNumber(NumberAt(kGroup), ExactValue("3/8")));
  PutNumber(kGroup, Num("-2.4"));
  EXPECT_EQ(CallEntry(fw::BcdToFraction, kGroup), 0);
  EXPECT_TRUE(SameNumber(NumberAt(kGroup), ExactValue("-2 2/5")));
  PutNumber(kGroup, Num("0.12345678901"));
  // Answer 1 means no fraction was found for 0.12345678901, and the number is left as it was.
  EXPECT_EQ(CallEntry(fw::BcdToFraction, kGroup), 1);
  EXPECT_TRUE(SameNumber(NumberAt(kGroup), Num("0.12345678901")));
}

}  // namespace
