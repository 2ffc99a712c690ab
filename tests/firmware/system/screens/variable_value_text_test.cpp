// Variable values as the variable list writes them, real and complex.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/screens/variable_screen.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;

std::string Text(const fw::BcdNumber& real, const fw::BcdNumber& imaginary) {
  std::array<uint8_t, fw::ValueRecordBytes> value{};
  std::copy(real.begin(), real.end(), value.begin());
  std::copy(imaginary.begin(), imaginary.end(), value.begin() + fw::BcdBytes);
  std::array<char, 40> text{};
  fw::FormatVariableValue(value, text);
  return text.data();
}

TEST_F(MachineTest, RealAndComplexValuesWithTheImaginaryUnit) {
  constexpr char kUnit = '\x80';
  constexpr char kNegative = '\x60';
  struct Case {
    fw::BcdNumber real, imaginary;
    std::string text;
  };
  const Case cases[] = {
      {fw::BcdLiteral("3"), {}, "3"},
      {fw::BcdLiteral("-12.5"), {}, std::string(1, kNegative) + "12,5"},
      {fw::BcdLiteral("3"), fw::BcdLiteral("-4"), std::string("3\x2D") + "4" + kUnit},
      {fw::BcdLiteral("3"), fw::BcdLiteral("4"), std::string("3+4") + kUnit},
      {fw::BcdLiteral("1"), fw::BcdLiteral("1"), std::string("1+") + kUnit},
      {{}, fw::BcdLiteral("2"), std::string("2") + kUnit},
      {{}, fw::BcdLiteral("-2"), std::string(1, kNegative) + "2" + kUnit},
      {{}, fw::BcdLiteral("-1"), std::string(1, kNegative) + kUnit},
      {fw::BcdLiteral("-0.5"), fw::BcdLiteral("-1"), std::string(1, kNegative) + "0,5\x2D" + kUnit},
  };
  fw::bSetDispType = 2;  // the decimal mark is the comma unless IsSetupDOT
  for (const Case& c : cases) {
    EXPECT_EQ(Text(c.real, c.imaginary), c.text) << c.text;
    EXPECT_EQ(fw::bSetDispType, 2u);
  }
}

}  // namespace
