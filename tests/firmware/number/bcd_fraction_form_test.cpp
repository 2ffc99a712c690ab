// The fraction form: packing, unpacking to a pair or a decimal, single fields.
#include <gtest/gtest.h>

#include "firmware/number/bcd_fraction_form.h"
#include "firmware/number/bcd_whole_tests.h"
#include "firmware/number/bcd_work_slot.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;
using fw::BcdNumber;

// Adds nothing to BcdTest.
class FractionFormTest : public BcdTest {};

// The test-side packer writes the layout the form prescribes, byte for byte.
TEST_F(FractionFormTest, WrittenFractionsHaveTheLayoutsBytes) {
  // Compares the test helper Fraction, given the text and whether it is marked, with literal
  // bytes. All later tests build their fraction inputs with that helper.
  struct Case {
    const char* text;
    bool marked;
    const char* bytes;
  };
  const Case cases[] = {
      {"3/4", false, "23 A4 00 00 00 00 00 00 00 00 00 00 03 01"},
      {"1 2/3", false, "21 A2 A3 00 00 00 00 00 00 00 00 00 05 01"},
      {"-1 2/3", false, "21 A2 A3 00 00 00 00 00 00 00 00 00 05 06"},
      {"12 34/567", false, "21 2A 34 A5 67 00 00 00 00 00 00 00 09 01"},
      {"6/8", true, "26 A8 00 00 00 00 00 01 00 00 00 00 03 01"},
  };
  for (const Case& c : cases) EXPECT_EQ(Fraction(c.text, c.marked), Hex(c.bytes)) << c.text;
}

// The numerator goes in W0, the denominator in W1 and the whole part in W2, and the packed result
// is read from W0. T2 holds 7.5 to show that T2 is left alone. Worked case: 12345678 plus 1/3
// needs too many nibbles, so it becomes 12345678.333333333333333, which has 23 digits.
TEST_F(FractionFormTest, PackingWritesTheFormOrTheDecimalWhenItDoesNotFit) {
  struct Case {
    const char* numerator;
    const char* denominator;
    const char* whole;  // "0" for none
    const char* expected;
  };
  const Case cases[] = {
      {"3", "4", "0", "3/4"},
      {"2", "3", "1", "1 2/3"},
      {"-2", "3", "1", "-1 2/3"},
      {"34", "567", "12", "12 34/567"},
      {"1234", "56789", "0", "1234/56789"},  // 10 nibbles
      {"3", "4", "12", "12 3/4"},
      {"14", "7", "0", "14/7"},  // packed as given
      {"1", "1", "0", "1/1"},
      // The numerator's sign is the fraction's; the whole part's is not read.
      {"-1", "2", "2", "-2 1/2"},
      {"1", "2", "-2", "2 1/2"},
      // 11 nibbles or more: the quotient, snapped; a whole part added afterwards.
      {"123456789", "1", "0", "123456789"},
      {"1", "3", "12345678", "12345678.333333333333333"},
      {"-1", "3", "-12345678", "-12345678.333333333333333"},
      {"2", "3000000000", "0", "6.6666666666666666666666e-10"},
  };
  for (const Case& c : cases) {
    fw::SlotW0.Set(Num(c.numerator));
    fw::SlotW1.Set(Num(c.denominator));
    fw::SlotW2.Set(Num(c.whole));
    fw::SlotT2.Set(Num("7.5"));
    fw::BcdPackFraction();
    EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), ExactValue(c.expected)))
        << c.whole << " " << c.numerator << "/" << c.denominator;
    EXPECT_TRUE(SameNumber(fw::SlotT2.ToNumber(), Num("7.5"))) << "T2 is kept";
  }
  // An invalid value in W0 comes back as the invalid value.
  fw::SlotW0.Set(fw::BcdInvalidValue);
  fw::BcdPackFraction();
  EXPECT_EQ(fw::SlotW0.ToNumber(), fw::BcdInvalidValue);
  ExpectStackBalanced();
}

// Each value is unpacked under three codes. Below 0x0B the result is the decimal over 1, and from
// 0x0B up it is the improper pair: 12 34/567 gives 12 × 567 + 34 = 6838 over 567. T0, T1 and T2
// carry markers that must survive the call.
TEST_F(FractionFormTest, UnpackingGivesThePairOrTheDecimalValue) {
  struct Case {
    BcdNumber value;
    const char* decimal;    // with FractionPartCode 0; W1 is then 1
    const char* numerator;  // with FractionPartCode 0x0B
    const char* denominator;
  };
  const Case cases[] = {
      {Fraction("3/4"), "0.75", "3", "4"},
      {Fraction("1 2/3"), "1.6666666666666666666666", "5", "3"},
      {Fraction("-1 2/3"), "-1.6666666666666666666666", "-5", "3"},
      {Fraction("12 34/567"), "12.059964726631393298059", "6838", "567"},
      {Fraction("6/8", true), "0.75", "6", "8"},  // the mark is not a digit
      {Fraction("1234/56789"), "0.021729560302171195125816", "1234", "56789"},
      {Num("2.5"), "2.5", "2.5", "1"},
      {Num("0"), "0", "0", "1"},
  };
  for (const Case& c : cases) {
    for (const uint8_t code : {0x00, 0x0B, 0x0F}) {
      fw::SlotW0.Set(c.value);
      fw::SlotT0.Set(Num("1"));
      fw::SlotT1.Set(Num("2"));
      fw::SlotT2.Set(Num("3"));
      fw::FractionPartCode = code;
      fw::BcdUnpackFraction();
      // Mirrors the rule the firmware is expected to follow, with 0x0F standing for any code above
      // 0x0B.
      const bool pair = code >= 0x0B;
      EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num(pair ? c.numerator : c.decimal)))
          << BcdText(c.value) << " code " << int{code};
      EXPECT_TRUE(SameNumber(fw::SlotW1.ToNumber(), Num(pair ? c.denominator : "1")))
          << BcdText(c.value) << " code " << int{code};
      EXPECT_TRUE(SameNumber(fw::SlotT0.ToNumber(), Num("1")));
      EXPECT_TRUE(SameNumber(fw::SlotT1.ToNumber(), Num("2")));
      EXPECT_TRUE(SameNumber(fw::SlotT2.ToNumber(), Num("3")));
    }
    // The conversion to a decimal sets the code itself.
    fw::SlotW0.Set(c.value);
    // The code is preset to 0x0F, so the check that it ends at 0 shows BcdFractionToDecimal writes
    // the code itself.
    fw::FractionPartCode = 0x0F;
    fw::BcdFractionToDecimal();
    EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num(c.decimal))) << BcdText(c.value);
    EXPECT_EQ(fw::FractionPartCode, 0);
  }
  ExpectStackBalanced();
}

TEST_F(FractionFormTest, OtherFlagsAndFormsWithoutSeparatorAreInvalid) {
  const BcdNumber cases[] = {
      Hex("81 23 00 00 00 00 00 00 00 00 00 00 00 01"),  // a root form
      Num("special:F2"),
      Hex("21 23 40 00 00 00 00 00 00 00 00 00 04 01"),  // no separator
      Hex("21 23 40 00 00 00 00 00 00 00 00 00 99 01"),  // and a count past the digits
  };
  // Each of these forms must come back from BcdFractionToDecimal as the invalid value.
  for (const BcdNumber& value : cases) {
    fw::SlotW0.Set(value);
    fw::BcdFractionToDecimal();
    EXPECT_EQ(fw::SlotW0.ToNumber(), fw::BcdInvalidValue) << BcdText(value);
  }
  ExpectStackBalanced();
}

// The code in FractionPartCode picks the field, in the order given by by_code. The sign goes with
// both the whole part and the numerator, so -1 2/3 gives -1 and -2 but a denominator of 3. A plain
// number comes back as itself under every code.
TEST_F(FractionFormTest, FieldsComeOutAsPlainWholeNumbers) {
  struct Case {
    BcdNumber value;
    const char* by_code[4];  // whole part, numerator, denominator, first field
  };
  const Case cases[] = {
      {Fraction("12 34/567"), {"12", "34", "567", "12"}},
      {Fraction("-1 2/3"), {"-1", "-2", "3", "-1"}},
      {Fraction("3/4"), {"0", "3", "4", "3"}},
      {Fraction("-8/30", true), {"0", "-8", "30", "-8"}},
      {Num("7"), {"7", "7", "7", "7"}},
      {Num("-2.5"), {"-2.5", "-2.5", "-2.5", "-2.5"}},
  };
  for (const Case& c : cases) {
    for (uint8_t code = 0; code < 4; ++code) {
      fw::SlotW0.Set(c.value);
      fw::SlotW1.Set(Num("9"));
      fw::SlotW2.Set(Num("8"));
      fw::SlotT2.Set(Num("6"));
      fw::FractionPartCode = code;
      fw::BcdFractionPart();
      EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num(c.by_code[code])))
          << BcdText(c.value) << " code " << int{code};
      EXPECT_TRUE(SameNumber(fw::SlotW1.ToNumber(), Num("9"))) << "only W0 and W3 change";
      EXPECT_TRUE(SameNumber(fw::SlotW2.ToNumber(), Num("8")));
      EXPECT_TRUE(SameNumber(fw::SlotT2.ToNumber(), Num("6")));
    }
  }
  ExpectStackBalanced();
}

// R0 counts from the lowest nibble starting at 1, with 0 meaning none. In "…1234A5" the separator
// is the second nibble from the right, so R0 is 2. In "0A00…" it is the 23rd nibble, so it counts
// as none.
TEST_F(FractionFormTest, SeparatorScanCountsFromTheLowestNibble) {
  struct Case {
    const char* mantissa24;  // most significant first
    uint8_t expected;
  };
  // A separator at position 23 or above counts as none.
  const Case cases[] = {
      {"000000000000000000000000", 0}, {"0000000000000000001234A5", 2}, {"00000000000000000000A123", 4},
      {"0A0000000000000000000000", 0}, {"A00000000000000000000000", 0},
  };
  for (const Case& c : cases) {
    fw::SlotW3.WriteMantissa(MantissaOf(c.mantissa24));
    fw::BcdFindSeparatorW3();
    EXPECT_EQ(Regs.R[0], c.expected) << c.mantissa24;
  }
}

// R0 is 0 when both operands are whole, 1 when either is a non-whole decimal, and 2 for a fraction
// or a special value. W0 and W1 must come back unchanged.
TEST_F(FractionFormTest, BothWholeAsksBothOperands) {
  struct Case {
    BcdNumber first;
    BcdNumber second;
    uint8_t expected;
  };
  const Case cases[] = {
      {Num("2"), Num("-3"), 0},  {Num("0"), Num("7"), 0},        {Num("2"), Num("2.5"), 1},
      {Num("2.5"), Num("2"), 1}, {Fraction("3/4"), Num("2"), 2}, {Num("2"), Num("special:F3"), 2},
  };
  for (const Case& c : cases) {
    fw::SlotW0.Set(c.first);
    fw::SlotW1.Set(c.second);
    fw::BcdAreIntegersW0W1();
    EXPECT_EQ(Regs.R[0], c.expected) << BcdText(c.first) << ", " << BcdText(c.second);
    EXPECT_EQ(fw::SlotW0.ToNumber(), c.first);
    EXPECT_EQ(fw::SlotW1.ToNumber(), c.second);
  }
  ExpectStackBalanced();
}

}  // namespace
