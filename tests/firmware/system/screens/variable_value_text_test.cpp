// Variable values as the variable list writes them, real and complex.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/screens/variable_screen.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;

// Packs the real part into the first fw::BcdBytes of a zero-filled value record and the imaginary
// part right after it, has FormatVariableValue write the list text, and returns it up to the first
// zero byte of the zero-filled 40-char buffer.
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
  // Checked again after every case, so formatting must leave bSetDispType at 2.
  fw::bSetDispType = 2;  // the decimal mark is the comma unless IsSetupDOT
  for (const Case& c : cases) {
    EXPECT_EQ(Text(c.real, c.imaginary), c.text) << c.text;
    EXPECT_EQ(fw::bSetDispType, 2u);
  }
}

// For each ghanten index, DrawVariableLetter(20) must leave both planes exactly as DrawString of
// the expected text at (0, 20) does; index 12 draws A= just as index 0 does.
TEST_F(MachineTest, TheEditedVariablesLetterInFrontOfItsLine) {
  struct Case {
    uint8_t index;
    const char* text;
  };
  for (const Case c : {Case{0, "A="}, Case{5, "F="}, Case{7, "\x11="}, Case{9, "\xC4="}, Case{12, "A="}}) {
    fw::IsWriteVRAM = 1;
    fw::bFontSize = 10;
    fw::ClearVram(fw::ClearFirstPage);
    fw::ghanten = c.index;
    fw::DrawVariableLetter(20);
    const auto planes = [] {
      const fw::PagePlanes page = fw::FirstPage();
      std::vector<uint8_t> bytes(page.plane1, page.plane1 + fw::kPlaneBytes);
      bytes.insert(bytes.end(), page.plane2, page.plane2 + fw::kPlaneBytes);
      return bytes;
    };
    const std::vector<uint8_t> drawn = planes();
    fw::ClearVram(fw::ClearFirstPage);
    fw::GradationType = 3;
    fw::DrawString(0, 20, c.text);
    EXPECT_EQ(drawn, planes()) << int{c.index};
  }
}

}  // namespace
