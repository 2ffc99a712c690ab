// Renders the calculator face with a sample display into a PNG:
//   dorvelle_face_picture OUTPUT.png [SCALE]
// The sample display is drawn here with the face font, as the calculator's own fonts are
// not part of the host.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "front/face_fonts.h"
#include "front/face_layout.h"
#include "front/keyboard.h"
#include "front/pixel_buffer_view.h"

namespace {

using PixelBuffer = std::array<std::uint8_t, kPixelBufferSize>;

// Draws text into the dots in one grey level, without smoothing (a dot is on or off).
void DrawDots(PixelBuffer& pixels, const QString& text, int pixelSize, int baseline, bool rightAligned,
              std::uint8_t level) {
  QImage dots(kLcdDotColumns, kLcdDotRows, QImage::Format_RGB32);
  dots.fill(Qt::white);
  QPainter painter(&dots);
  QFont font = FaceFont(pixelSize, false);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const int width = painter.fontMetrics().horizontalAdvance(text);
  painter.drawText(rightAligned ? kLcdDotColumns - 2 - width : 2, baseline, text);
  painter.end();
  for (int y = 0; y < kLcdDotRows; ++y) {
    for (int x = 0; x < kLcdDotColumns; ++x) {
      if (qGray(dots.pixel(x, y)) < 128) pixels[(y + 1) * kPixelBufferStride + x] = level;
    }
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
  DrawDots(pixels, QString::fromUtf8("sin(30)+√2×π"), 13, 14, false, 3);
  DrawDots(pixels, QString::fromUtf8("4.942882938"), 20, 58, true, 3);
  // The grey levels: a light and a dark rule under the input line.
  for (int x = 2; x < 190; ++x) {
    pixels[21 * kPixelBufferStride + x] = 1;
    pixels[23 * kPixelBufferStride + x] = 2;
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
