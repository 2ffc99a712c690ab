#include "front/window/face_fit.h"

#include <algorithm>
#include <cmath>

#include "front/face/face_layout.h"

namespace {

// The face shows the display at twice its size: a dot is two face pixels.
constexpr int kFacePixelsPerDot = 2;

bool Whole(double value) {
  return std::abs(value - std::round(value)) < 1e-9;
}

}  // namespace

double FaceScaleToFit(QSize room, QSize around, double devicePixelRatio) {
  const double byWidth = static_cast<double>(room.width() - around.width()) / kFaceWidth;
  const double byHeight = static_cast<double>(room.height() - around.height()) / kFaceHeight;
  const double fitting = std::min(byWidth, byHeight);
  if (fitting >= kFaceSmallestScale || fitting <= 0) return fitting;
  // n device pixels a dot: the dot area must be whole logical pixels too, as it is laid out
  // in them.
  for (int n = static_cast<int>(std::floor(kFacePixelsPerDot * fitting * devicePixelRatio)); n >= 1; --n) {
    const double scale = n / (kFacePixelsPerDot * devicePixelRatio);
    if (Whole(kFacePixelsPerDot * kLcdDotColumns * scale) && Whole(kFacePixelsPerDot * kLcdDotRows * scale))
      return scale;
  }
  return fitting;
}

QSize FaceSizeAtScale(double scale) {
  return {static_cast<int>(std::ceil(kFaceWidth * scale - 1e-9)),
          static_cast<int>(std::ceil(kFaceHeight * scale - 1e-9))};
}
