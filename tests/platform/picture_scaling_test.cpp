/*
 * Checks platform::ScaleBitmapWic on a grey and black checkerboard, whose neighbouring pixels
 * differ enough that any smoothing would show. Whole factors must repeat pixels, other sizes give
 * RGB32, and a null source or non-positive size gives a null image.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/picture_scaling.h"

namespace {

QImage Checkerboard(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(0xAA, 0xAA, 0xAA));
  }
  return image;
}

TEST(ScaleBitmapWic, WholeMultiplesCopyEachPixelWithoutSmoothing) {
  const QImage source = Checkerboard(192, 63);
  for (const int factor : {1, 2, 3}) {
    const QImage scaled = platform::ScaleBitmapWic(192 * factor, 63 * factor, source);
    ASSERT_EQ(scaled.size(), QSize(192 * factor, 63 * factor));
    EXPECT_EQ(scaled.format(), QImage::Format_RGB32);
    for (int y = 0; y < scaled.height(); y += 7) {
      for (int x = 0; x < scaled.width(); x += 5) {
        // Sampling every fifth column and seventh row: with factor 3, pixel (5, 7) must equal
        // source pixel (1, 2).
        ASSERT_EQ(scaled.pixel(x, y), source.pixel(x / factor, y / factor)) << factor << " " << x << "," << y;
      }
    }
  }
}

TEST(ScaleBitmapWic, OtherSizesAreSmoothedTo32Bits) {
  // 288 by 95 is 1.5 times across and about 1.51 down, so no whole factor applies, and the source
  // starts as RGB888.
  const QImage scaled =
      platform::ScaleBitmapWic(288, 95, Checkerboard(192, 63).convertToFormat(QImage::Format_RGB888));
  ASSERT_EQ(scaled.size(), QSize(288, 95));
  EXPECT_EQ(scaled.format(), QImage::Format_RGB32);
}

TEST(ScaleBitmapWic, NothingForANullPictureOrAnEmptySize) {
  EXPECT_TRUE(platform::ScaleBitmapWic(10, 10, QImage()).isNull());
  EXPECT_TRUE(platform::ScaleBitmapWic(0, 10, Checkerboard(4, 4)).isNull());
  EXPECT_TRUE(platform::ScaleBitmapWic(10, -1, Checkerboard(4, 4)).isNull());
}

}  // namespace
