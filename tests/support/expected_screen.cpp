/*
 * Makes text-art pictures, with ' ', '.', 'o' and '#' for grey levels 0-3, so that an expected
 * screen and a shown one can be compared. ExpectedScreenArt draws on the firmware's first page
 * under fixed drawing settings, then puts the page and the settings back. ShownScreenArt reads the
 * low two bits of each pixel.
 */
#include "tests/support/expected_screen.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "tests/support/screen_pages.h"

namespace dorvelle::test {

std::string ExpectedScreenArt(const std::function<void()>& draw) {
  const uint8_t write = fw::IsWriteVRAM, font = fw::bFontSize, grey = fw::GradationType,
                type = fw::bWriteType;
  // The kept bytes are plane 1 followed by plane 2, the order the restore below copies them back
  // in.
  const std::vector<uint8_t> kept = PageBytes(fw::FirstPage());
  fw::IsWriteVRAM = 1;
  fw::ClearVramPage();
  fw::bFontSize = 14;
  fw::GradationType = 3;
  fw::bWriteType = 0;
  draw();
  std::string art;
  // Row 0 is left out; each row ends with a newline.
  for (int y = 1; y < fw::kPageRows; ++y) art += RowArt(fw::FirstPage(), y, 0, kScreenArtWidth) + "\n";
  std::copy_n(kept.begin(), fw::kPlaneBytes, fw::FirstPage().plane1);
  std::copy_n(kept.begin() + fw::kPlaneBytes, fw::kPlaneBytes, fw::FirstPage().plane2);
  fw::IsWriteVRAM = write;
  fw::bFontSize = font;
  fw::GradationType = grey;
  fw::bWriteType = type;
  return art;
}

std::string ShownScreenArt(const emu::PixelBuffer& pixels) {
  std::string art;
  for (int y = 1; y < fw::kPageRows; ++y) {
    for (int x = 0; x < kScreenArtWidth; ++x)
      art += " .o#"[pixels[static_cast<std::size_t>(y * emu::PixelStride + x)] & 3];
    art += "\n";
  }
  return art;
}

}  // namespace dorvelle::test
