/*
 * Builds a four-line screen on the second page in the large font. It clears the page, draws the
 * four texts 16 rows apart and may fill a bar over one line. It then restores drawing into the
 * first page and shows the second page.
 */
#include "firmware/system/display/four_line_screen.h"

#include <array>
#include <string_view>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/text/messages.h"

namespace fw {
namespace {

constexpr int kLineSpacing = 16;
constexpr int kBarWidth = 188;
constexpr int kBarHeight = 15;

}  // namespace

void ShowFourLineScreen(std::string_view line1, std::string_view line2, std::string_view line3,
                        std::string_view line4, uint8_t inverted) {
  bFontSize = kFontLarge;
  IsWriteVRAM = 0;
  ClearVram2();
  GradationType = 3;
  const std::array<std::string_view, 4> lines = {line1, line2, line3, line4};
  for (int i = 0; i < 4; ++i) DrawMessageText(0, 2 + kLineSpacing * i, lines[i]);
  if (inverted >= 1 && inverted <= 4) {
    bWriteType = 3;
    FillRect(0, kLineSpacing * inverted - 15, kBarWidth, kBarHeight, 1);
    // The write type is reset to 0 after the bar.
    bWriteType = 0;
  }
  IsWriteVRAM = 1;
  VramToLcd(1);
}

}  // namespace fw
