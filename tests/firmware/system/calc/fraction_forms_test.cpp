// The step between the two fraction forms: which form follows which, and what each writes
// for a whole number, a proper and an improper fraction.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/result_display.h"
#include "firmware/system/modes.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;

class FractionFormsTest : public BcdTest {
 protected:
  void SetUp() override {
    BcdTest::SetUp();
    fw::MODE_Main = fw::ModeCalculation;
    fw::IsSetupFRACabc = 0;
  }
  // Formats value as the first number of an otherwise zero result record and returns the text up
  // to its terminator.
  static std::string Written(const fw::BcdNumber& value, uint8_t kind) {
    std::array<uint8_t, fw::ResultRecordBytes> pair{};
    std::copy(value.begin(), value.end(), pair.begin());
    std::array<char, 200> text{};
    fw::FormatExactResult(text, pair, 0, false, 0, kind);
    return text.data();
  }
};

TEST_F(FractionFormsTest, TheItemGivesTheFormNotOnScreen) {
  // The form codes that the item steps between.
  constexpr uint8_t kImproper = 11, kMixed = 12, kDecimal = 10, kLinearStandard = 0, kNaturalStandard = 13;
  // Any form but mixed steps to mixed, and mixed steps to improper.
  for (const uint8_t shown : {kLinearStandard, kNaturalStandard, kDecimal, kImproper})
    EXPECT_EQ(fw::OtherFractionForm(shown), kMixed) << int{shown};
  EXPECT_EQ(fw::OtherFractionForm(kMixed), kImproper);
  // A setup that writes the standard form mixed is stepped to the improper form.
  fw::IsSetupFRACabc = 1;
  EXPECT_EQ(fw::OtherFractionForm(kLinearStandard), kImproper);
  EXPECT_EQ(fw::OtherFractionForm(kNaturalStandard), kImproper);
}

TEST_F(FractionFormsTest, OnlyAnImproperFractionChangesItsText) {
  // Both forms are taken from OtherFractionForm, so the test follows its codes.
  const uint8_t mixed = fw::OtherFractionForm(0);
  const uint8_t improper = fw::OtherFractionForm(mixed);
  // The literal is split because \x93 followed by a digit would be read as one longer hex escape.
  // 0x93 separates the parts of the fraction.
  EXPECT_EQ(Written(Fraction("2 1/3"), mixed),
            "2\x93"
            "1\x93"
            "3\xFB\x3F");
  // 2 1/3 as an improper fraction is (2 × 3 + 1) over 3, which is 7 over 3.
  EXPECT_EQ(Written(Fraction("2 1/3"), improper),
            "7\x93"
            "3\xFB\x3F");
  struct Unchanged {
    const char* what;
    fw::BcdNumber value;
  };
  const Unchanged cases[] = {{"1/3", Fraction("1/3")},
                             {"3/1", Fraction("3/1")},
                             {"-5/1", Fraction("-5/1")},
                             {"decimal 3", Num("3")}};
  // A proper fraction, whole numbers and a decimal are written the same in both forms and in
  // standard form 0.
  for (const Unchanged& c : cases) {
    EXPECT_EQ(Written(c.value, mixed), Written(c.value, improper)) << c.what;
    EXPECT_EQ(Written(c.value, mixed), Written(c.value, 0)) << c.what << ": as the standard form";
  }
}

}  // namespace
