#include <gtest/gtest.h>

#include <span>

#include "firmware/system/text/firmware_pictures.h"

namespace {

// Whether any pixel of a packed picture (rows of (width + 7) / 8 bytes) lies in the
// columns [from, to).
bool AnyPixelInColumns(std::span<const std::uint8_t> bits, int width, int from, int to) {
  const int row_bytes = (width + 7) / 8;
  for (std::size_t at = 0; at < bits.size(); ++at) {
    const int column0 = static_cast<int>(at % row_bytes) * 8;
    for (int c = 0; c < 8; ++c)
      if ((bits[at] & (0x80 >> c)) && column0 + c >= from && column0 + c < to) return true;
  }
  return false;
}

TEST(FirmwarePictures, HaveTheSizesTheirScreensDrawAndSomethingToShow) {
  const struct {
    const char* name;
    std::span<const std::uint8_t> bits;
    int width, height;
  } pictures[] = {
      {"busy symbol, plane 1", fw::BusySymbolPlane1, 24, 24},
      {"busy symbol, plane 2", fw::BusySymbolPlane2, 24, 24},
      {"error symbol, plane 1", fw::ErrorSymbolPlane1, 22, 21},
      {"error symbol, plane 2", fw::ErrorSymbolPlane2, 22, 21},
      {"QR identification picture", fw::QrIdentityPicture, 30, 34},
      {"QR back hint", fw::QrBackHint, 27, 7},
  };
  for (const auto& p : pictures) {
    EXPECT_EQ(p.bits.size(), static_cast<std::size_t>((p.width + 7) / 8 * p.height)) << p.name;
    EXPECT_TRUE(AnyPixelInColumns(p.bits, p.width, 0, p.width)) << p.name;
    // Bits past the width would be drawn into the next picture's place.
    EXPECT_FALSE(AnyPixelInColumns(p.bits, p.width, p.width, (p.width + 7) / 8 * 8)) << p.name;
  }
}

TEST(FirmwarePictures, ModeIconsAndNamesKeepClearOfTheSelectionEdge) {
  // The selected icon's column 60-63 is cleared after drawing, and the highlight starts at
  // column 1: the art keeps to columns 1-59, or the selection would cut it.
  for (int i = 0; i < fw::kModeMenuRows; ++i) {
    for (const auto* plane : {&fw::ModeIconsPlane1[i], &fw::ModeIconsPlane2[i]}) {
      EXPECT_FALSE(AnyPixelInColumns(*plane, 64, 60, 64)) << "icon " << i;
      EXPECT_FALSE(AnyPixelInColumns(*plane, 64, 0, 1)) << "icon " << i;
    }
    EXPECT_TRUE(AnyPixelInColumns(fw::ModeIconsPlane1[i], 64, 0, 64)) << "icon " << i;
    EXPECT_TRUE(AnyPixelInColumns(fw::ModeNamesLanguage0[i], 64, 1, 60)) << "name " << i;
    EXPECT_FALSE(AnyPixelInColumns(fw::ModeNamesLanguage0[i], 64, 60, 64)) << "name " << i;
    EXPECT_FALSE(AnyPixelInColumns(fw::ModeNamesLanguage0[i], 64, 0, 1)) << "name " << i;
  }
}

}  // namespace
