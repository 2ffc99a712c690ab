// The sine, cosine and tangent rows of the circle view as a person reads them: exact values
// in their one-line form (fraction mark, root sign), decimals where no exact form fits the
// field, and the minus sign of negative values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "firmware/apps/mathbox_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/text_drawing.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::TypeKeys;

constexpr int ValueX = 114;
constexpr int ValueWidth = 188 - ValueX;  // up to the position mark's column
constexpr int RowHeight = 9;
constexpr int RowY[3] = {6, 19, 32};

// Display characters: the fraction mark, the root sign and the minus sign.
const std::string Over = "\x93";
const std::string Root = "\x98";
const std::string Minus = "\x60";

std::string Region(const MachineHarness& machine, int y) {
  std::string art;
  for (int row = y; row < y + RowHeight; ++row) {
    for (int x = ValueX; x < ValueX + ValueWidth; ++x)
      art += " .o#"[machine.Pixels()[static_cast<std::size_t>(row * emu::PixelStride + x)] & 3];
    art += "\n";
  }
  return art;
}

// A text drawn alone on a scratch first page in the small font, read back the same way.
std::string Drawn(int y, const std::string& text) {
  const auto kept = dorvelle::test::PageBytes(fw::FirstPage());
  const uint8_t write = fw::IsWriteVRAM, font = fw::bFontSize, grey = fw::GradationType;
  fw::IsWriteVRAM = 1;
  fw::ClearVram(fw::ClearFirstPage);
  fw::bFontSize = fw::kFontSmall9;
  fw::GradationType = 3;
  fw::DrawString(ValueX, y, text);
  std::string art;
  for (int row = y; row < y + RowHeight; ++row) {
    const std::string line = dorvelle::test::RowArt(fw::FirstPage(), row, ValueX, ValueX + ValueWidth);
    art += line + "\n";
  }
  std::copy_n(kept.begin(), fw::kPlaneBytes, fw::FirstPage().plane1);
  std::copy_n(kept.begin() + fw::kPlaneBytes, fw::kPlaneBytes, fw::FirstPage().plane2);
  fw::IsWriteVRAM = write;
  fw::bFontSize = font;
  fw::GradationType = grey;
  return art;
}

// A decimal as the ten places of the field show it: rounded to 11 significant digits, then
// as many digits as the places leave (one place fewer for a negative value), the rest cut,
// and trailing zeros of the fraction dropped.
std::string Decimal(double value) {
  const int width = value < 0 ? 9 : 10;
  const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  const int digits = exponent < 0 ? width + exponent - 1 : exponent > width - 2 ? width : width - 1;
  char rounded[32];
  std::snprintf(rounded, sizeof rounded, "%.10e", std::fabs(value));
  std::string mantissa = std::string(1, rounded[0]) + std::string(rounded + 2, rounded + 12);
  mantissa.resize(static_cast<std::size_t>(digits));
  std::string text = exponent < 0
                         ? "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa
                         : mantissa.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                               mantissa.substr(static_cast<std::size_t>(exponent + 1));
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return (value < 0 ? Minus : "") + text;
}

double Radians(int degrees) {
  return degrees * std::numbers::pi / 180;
}

struct AngleCase {
  const char* keys;
  std::string sin, cos, tan;
};

TEST(CircleValuesOnMachine, ExactValuesInOneLineAndDecimalsWhereNoneFits) {
  const AngleCase cases[] = {
      {"3 0", "1" + Over + "2", Root + "(3)" + Over + "2", Root + "(3)" + Over + "3"},
      {"4 5", Root + "(2)" + Over + "2", Root + "(2)" + Over + "2", "1"},
      {"6 0", Root + "(3)" + Over + "2", "1" + Over + "2", Root + "(3)"},
      {"1 5 0", "1" + Over + "2", Minus + Root + "(3)" + Over + "2", Minus + Root + "(3)" + Over + "3"},
      // Two roots over a denominator take more than the ten places of the field.
      {"1 5", Decimal(std::sin(Radians(15))), Decimal(std::cos(Radians(15))), "2" + Minus + Root + "(3)"},
      {"4 0", Decimal(std::sin(Radians(40))), Decimal(std::cos(Radians(40))), Decimal(std::tan(Radians(40)))},
      {"2 0 0", Decimal(std::sin(Radians(200))), Decimal(std::cos(Radians(200))),
       Decimal(std::tan(Radians(200)))},
  };
  for (const AngleCase& c : cases) {
    SCOPED_TRACE(c.keys);
    MachineHarness machine;
    machine.Start();
    ASSERT_TRUE(machine.WaitUntilIdle());
    TypeKeys(machine, "← OK ↓ ↓ ↓ OK ↓");  // the box of tools, the circle, its first angle
    TypeKeys(machine, c.keys);
    TypeKeys(machine, "= ↓ =");
    ASSERT_EQ(fw::now_page, 27);
    EXPECT_EQ(Region(machine, RowY[0]), Drawn(RowY[0], c.sin)) << "sin";
    EXPECT_EQ(Region(machine, RowY[1]), Drawn(RowY[1], c.cos)) << "cos";
    EXPECT_EQ(Region(machine, RowY[2]), Drawn(RowY[2], c.tan)) << "tan";
  }
}

}  // namespace
