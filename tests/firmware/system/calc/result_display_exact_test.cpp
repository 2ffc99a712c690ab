// Exact texts of results against the fractions model of tests/oracle/exact_result.py, and
// the kinds FormatExactResult answers for what it does not write as a fraction.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/result_display.h"
#include "firmware/system/modes.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

// Hex digits for each byte up to the terminator, with "-" for an empty text as the table writes
// it.
std::string Hexed(const char* text) {
  std::string out;
  for (std::size_t i = 0; text[i] != 0; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", static_cast<uint8_t>(text[i]));
    out += pair;
  }
  return out.empty() ? "-" : out;
}

class ExactResultTest : public BcdTest {
 protected:
  void SetUp() override {
    BcdTest::SetUp();
    fw::MODE_Main = fw::ModeCalculation;
    fw::IsSetupDOT = 1;
  }
  // The value fills the start of a zeroed pair record, and the text is cleared so each call shows
  // only what it wrote. The sign flag, token form and kind are passed on with a fixed 0.
  uint8_t Exact(const BcdNumber& value, bool token_form, uint8_t kind, uint8_t sign = 0) {
    std::array<uint8_t, fw::ResultRecordBytes> pair{};
    std::copy(value.begin(), value.end(), pair.begin());
    text_.fill(0);
    return fw::FormatExactResult(text_, pair, sign, token_form, 0, kind);
  }
  std::string Written() const { return Hexed(text_.data()); }

  std::array<char, 200> text_{};
};

// Table fields: fraction with '_' for its space (so "2_1/3" reads as "2 1/3"), the mixed-form
// setting, the token-form flag, the expected hex text and the answer.
TEST_F(ExactResultTest, FractionsInBothFormsAgreeWithTheFractionsModel) {
  int rows = 0;
  for (const OracleRow& row : ReadOracleTable("exact_result.txt")) {
    std::string fraction = row.fields.at(0);
    std::replace(fraction.begin(), fraction.end(), '_', ' ');
    fw::IsSetupFRACabc = static_cast<uint8_t>(std::stoi(row.fields.at(1)));
    const uint8_t kind = Exact(Fraction(fraction), row.fields.at(2) == "1", 0);
    EXPECT_EQ(Written(), row.fields.at(3)) << row.line;
    EXPECT_EQ(kind, std::stoi(row.fields.at(4))) << row.line;
    ++rows;
  }
  // At least 160 rows shows the table was read in full.
  EXPECT_GE(rows, 160);
}

// Special values and plain or large decimals answer their kind and write nothing, as does the
// factor form of 1. Sign flag 1 puts a leading byte only before a positive part. With the input
// flag set, the text and token forms both stop short of the display end mark.
TEST_F(ExactResultTest, KindsAndMarksBesideTheFractionTable) {
  struct Case {
    const char* what;
    BcdNumber value;
    bool token_form;
    uint8_t kind;
    uint8_t sign;
    uint8_t for_input;
    std::string text;
    uint8_t answer;
  };
  const Case cases[] = {
      {"special value", fw::BcdInvalidValue, false, 0, 0, 0, "-", fw::ExactNothing},
      {"plain decimal", Num("2.5"), false, 0, 0, 0, "-", fw::ExactDecimalOnly},
      {"large decimal", Num("1e15"), true, 13, 0, 0, "-", fw::ExactDecimalOnly},
      {"factor form of 1: no factors", Num("1"), false, 15, 0, 0, "-", fw::ExactSolutionList},
      {"kind 12 forces the mixed form", Fraction("2 1/3"), false, 12, 0, 0, "3293319333FB3F",
       fw::ExactMixedFraction},
      {"plus before a positive part", Fraction("1/2"), false, 0, 1, 0, "2B319332FB3F", fw::ExactFraction},
      {"no plus before a negative one", Fraction("-1/2"), false, 0, 1, 0, "60319332FB3F", fw::ExactFraction},
      {"input text: no end mark", Fraction("1/2"), false, 0, 0, 1, "31C832", fw::ExactFraction},
      {"input tokens: no end mark", Fraction("1/2"), true, 0, 0, 1, "C81D1A311B1A321B1E", fw::ExactFraction},
  };
  for (const Case& c : cases) {
    fw::IsAddToInputCode = c.for_input;
    EXPECT_EQ(Exact(c.value, c.token_form, c.kind, c.sign), c.answer) << c.what;
    EXPECT_EQ(Written(), c.text) << c.what;
  }
}

// With the mixed-form setting, 1/3 answers the mixed kind but writes only the fraction tokens.
TEST_F(ExactResultTest, AProperFractionsMixedFormLeavesOutTheWholePartZero) {
  fw::IsSetupFRACabc = 1;
  EXPECT_EQ(Exact(Fraction("1/3"), true, 0), fw::ExactMixedFraction);
  EXPECT_EQ(Written(), "C81D1A311B1A331B1E97");
}

// Manual simplification writes 6 over 8 as given instead of reducing it to 3/4.
TEST_F(ExactResultTest, ManualSimplificationKeepsTheFractionAsItStands) {
  fw::IsSetupSimpMAN = 1;
  EXPECT_EQ(Exact(Fraction("6/8", true), false, 0), fw::ExactFraction);
  EXPECT_EQ(Written(), "369338FB3F");
}

// -2 1/3 becomes three numbers in a row: whole -2, numerator -1 and denominator 3. The sign is on
// both the whole part and the numerator, and the call returns 1.
TEST_F(ExactResultTest, SplitFractionPartsGivesWholeNumeratorAndDenominator) {
  std::array<uint8_t, fw::FractionPartsBytes> record{};
  const BcdNumber value = Fraction("-2 1/3");
  std::copy(value.begin(), value.end(), record.begin());
  EXPECT_EQ(fw::SplitFractionParts(record), 1);
  BcdNumber part{};
  std::copy_n(record.begin(), fw::BcdBytes, part.begin());
  const std::string whole = BcdText(part);
  std::copy_n(record.begin() + fw::BcdBytes, fw::BcdBytes, part.begin());
  const std::string numerator = BcdText(part);
  std::copy_n(record.begin() + 2 * fw::BcdBytes, fw::BcdBytes, part.begin());
  EXPECT_EQ(BcdText(part), BcdText(Num("3")));
  EXPECT_EQ(numerator, BcdText(Num("-1")));
  EXPECT_EQ(whole, BcdText(Num("-2")));
}

}  // namespace
