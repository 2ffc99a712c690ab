// Numbers fitted into menu value fields: the form chosen by the flag nibble and the width
// rule that falls back to the short decimal form.
#include "firmware/system/screens/menu_values.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/support/bcd_fixture.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::Fraction;
using dorvelle::test::MachineTest;
using dorvelle::test::Num;

TEST(MenuFieldWidth, TwoByteTokensCountOnceAndNarrowSpacesNotAtAll) {
  struct Case {
    std::string tokens;
    int width;
    bool fits;
  };
  const Case cases[] = {
      {"12345", 5, true},
      {"123456", 5, false},
      {"", 0, true},
      {"1\xF0\x38"
       "2",
       3, true},  // a two-byte character
      {"1\xF0\x38"
       "23",
       3, false},
      {"\x04\x05"
       "12",
       3, true},  // 0x04 and its byte
      {"1\x01"
       "234\x01"
       "567",
       7, true},  // two narrow spaces: 9 tokens in 7 cells
      {"1\x01"
       "2345678",
       7, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fw::FitsMenuField(c.tokens, c.width), c.fits) << c.tokens << " in " << c.width;
  }
}

TEST_F(MachineTest, MenuValuesAnswerTheFormTheyWrote) {
  struct Case {
    const char* what;
    fw::BcdNumber number;
    uint8_t answer;
  };
  fw::BcdNumber marked = Num("1.5");
  marked[0] |= 0x40;
  const Case cases[] = {
      {"plain", Num("1.5"), 0},
      {"fraction", Fraction("2/3"), 2},
      {"a fraction too wide for the field: the short form", Fraction("1234567/7654321"), 0},
      {"sexagesimal", marked, 4},
      {"special", Num("special:F3"), 255},
  };
  for (const Case& c : cases) {
    std::array<char, 40> out;
    out.fill('x');
    EXPECT_EQ(fw::FormatMenuItemValue(out, c.number, 0, 10), c.answer) << c.what;
    if (c.answer == 255) { EXPECT_EQ(out[0], '\0') << c.what; }
  }
}

}  // namespace
