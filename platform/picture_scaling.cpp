/*
 * Scales a picture to a window size in two stages: whole-number enlargement by repeating pixels,
 * then smooth scaling for the remainder.
 */
#include "platform/picture_scaling.h"

#include <QImage>
#include <algorithm>

namespace platform {

QImage ScaleBitmapWic(int width, int height, const QImage& picture) {
  if (picture.isNull() || width <= 0 || height <= 0) return {};
  QImage source = picture.convertToFormat(QImage::Format_RGB32);
  // For example, 320x200 into 1000x700 gives min(3, 3) = 3, so 960x600 stays sharp before
  // smoothing; a shrink gives 0 and is only smoothed.
  const int whole = std::min(width / source.width(), height / source.height());
  if (whole >= 2) {
    source = source.scaled(source.width() * whole, source.height() * whole, Qt::IgnoreAspectRatio,
                           Qt::FastTransformation);
  }
  if (source.size() == QSize(width, height)) return source;
  return source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_RGB32);
}

}  // namespace platform
