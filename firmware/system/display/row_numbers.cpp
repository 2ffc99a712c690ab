/*
 * Draws the four row numbers of a list screen in font 8, picking the column by mode and the grey
 * level row by row. It leaves bFontSize at 8 and GradationType at 3.
 */
#include "firmware/system/display/row_numbers.h"

#include <array>
#include <string_view>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/modes.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {
// Reri Zaz tools whose lists keep the ordinary number column.
constexpr uint8_t kMathBoxToolA = 7;
constexpr uint8_t kMathBoxToolB = 15;
constexpr int kSmallCell = 6;

}  // namespace

void DrawRowNumbers(uint8_t first) {
  bFontSize = kFontSmall7;
  const uint8_t tool = emu::APPWORK[0];
  const bool math_box_column = MODE_Main == ModeMathBox && tool != kMathBoxToolA && tool != kMathBoxToolB;
  for (int i = 0; i < 4; ++i) {
    const auto n = static_cast<uint8_t>(first + i);
    std::array<char, 4> digits{};
    int count = 0;
    // The digits have no leading zeros, and n wraps past 255, so first 254 gives 254, 255, 0 and
    // 1.
    if (n >= 100) digits[count++] = static_cast<char>('0' + n / 100);
    if (n >= 10) digits[count++] = static_cast<char>('0' + n / 10 % 10);
    digits[count++] = static_cast<char>('0' + n % 10);
    // The numbers are right-aligned on 6-pixel cells. In the ordinary column a two-digit number
    // starts at 6 and ends at 17; in the ModeMathBox column it starts at 24 - 12 = 12.
    const int x = math_box_column ? 24 - kSmallCell * count : kSmallCell * (3 - count);
    // bCurGyou counts rows from 1, so row i is the cursor's row when bCurGyou is i + 1; level 2
    // greys the other rows.
    GradationType = MODE_Main == ModeSpreadsheet && bCurGyou != i + 1 ? 2 : 3;
    DrawString(x, 11 + 10 * i, std::string_view(digits.data(), count));
  }
  GradationType = 3;
}

}  // namespace fw
