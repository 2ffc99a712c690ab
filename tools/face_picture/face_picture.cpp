// Renders the calculator face with a sample display into a PNG:
//   dorvelle_face_picture OUTPUT.png [SCALE]
// The sample display is written with the calculator's own large font.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "firmware/system/text/charset.h"
#include "firmware/system/text/font_tables.h"
#include "front/face/face_layout.h"
#include "front/window/keyboard.h"
#include "front/window/pixel_buffer_view.h"

namespace {

using emu::PixelBuffer;

// Writes UTF-8 text in the large font (13 rows, 11-pixel cells) with its top at `row`,
// from the left or ending at the right edge.
void WriteLarge(PixelBuffer& pixels, const char* utf8, int row, bool rightAligned) {
  std::string text;
  if (!fw::Utf8ToCalcText(utf8, text)) return;
  std::vector<std::uint16_t> codes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    codes.push_back(byte >= 0xF0 && i + 1 < text.size()
                        ? static_cast<std::uint16_t>(byte << 8 | static_cast<std::uint8_t>(text[++i]))
                        : byte);
  }
  constexpr int kCell = 11;
  int x = rightAligned ? kLcdDotColumns - kCell * static_cast<int>(codes.size()) : 0;
  for (const std::uint16_t code : codes) {
    const std::uint16_t* table = code > 0xFF ? fw::LargePageTable(code >> 8) : fw::LargeGlyphs.data();
    for (int r = 0; table != nullptr && r < fw::kLargeRows; ++r) {
      const unsigned bits =
          fw::LargeGlyphRow(table, fw::kLargeRows, fw::kLargeGlyphBits, fw::GlyphIndex(code), r);
      for (int c = 0; c < fw::kLargeGlyphBits; ++c) {
        const int column = x + 1 + c;
        if ((bits >> (fw::kLargeGlyphBits - 1 - c) & 1) && 1 + c < kCell && column < kLcdDotColumns) {
          pixels[(row + r) * kPixelBufferStride + column] = 3;
        }
      }
    }
    x += kCell;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png [SCALE]\n", argv[0]);
    return 2;
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const double scale = argc > 2 ? std::atof(argv[2]) : 1.0;

  PixelBuffer pixels{};
  // Natural display and degrees lit, as after a calculation.
  pixels[IndicatorPixelX(3)] = 3;
  pixels[IndicatorPixelX(4)] = 3;
  WriteLarge(pixels, "sin(30)+√2×π", 2, false);
  WriteLarge(pixels, "4.942882938", 49, true);
  // The grey levels: a light and a dark rule under the input line.
  for (int x = 0; x < 192; ++x) {
    pixels[18 * kPixelBufferStride + x] = 1;
    pixels[20 * kPixelBufferStride + x] = 2;
  }

  Keyboard keyboard;
  keyboard.SetClientSize(static_cast<int>(kFaceWidth * scale), static_cast<int>(kFaceHeight * scale), false);
  QImage picture(keyboard.Size(), QImage::Format_RGB32);
  QPainter painter(&picture);
  keyboard.DrawFace(painter);
  keyboard.RenderLcd(&painter, pixels, false);
  painter.end();
  if (!picture.save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
