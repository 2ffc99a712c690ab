// The face's scale for a window that must fit a small screen's free area, at the scale
// factors 1, 1.5 and 2: the whole window fits, and below the usual smallest scale the
// display's dots keep whole device pixels where some scale allows it.
#include "front/window/face_fit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "front/face/face_layout.h"
#include "front/window/keyboard.h"

namespace {

// What the main window adds to the face: a frame of 2 x 25 (openbox), a menu bar and a
// toolbar of about 25 pixels each.
const QSize kAround(2, 75);

TEST(FaceScaleToFit, TheWholeWindowFitsAndTheDotsStayWholeWhereTheyCan) {
  struct Case {
    const char* screen;
    QSize room;  // the free area in logical pixels
    double ratio;
    double scale;      // expected; 0 for "the fitting scale itself"
    int devicePerDot;  // device pixels a dot covers; 0 when no whole number fits
  };
  const Case cases[] = {
      // 1366 x 768 at 1.5: 910 x 512 logical. The fitting scale (0.43) is below 0.5; a dot of
      // one device pixel is 2/3 of a logical one, at the scale 1/3.
      {"1366x768 at 1.5", {910, 512}, 1.5, 1.0 / 3, 1},
      // At 2, 63 rows of one device pixel would be 31.5 logical ones: no whole scale below 0.5.
      {"1366x768 at 2", {683, 384}, 2.0, 0, 0},
      // At 1 a dot below 0.5 is under one pixel: the fitting scale.
      {"800x450 at 1", {800, 450}, 1.0, 0, 0},
      // At 3, dots of two device pixels (scale 1/3) fit where three (scale 1/2) do not.
      {"1280x1024 at 3", {426, 480}, 3.0, 1.0 / 3, 2},
      // Room for more than half the face: the fitting scale, as Fit has always had it.
      {"1600x1200 at 1", {1600, 1200}, 1.0, 0, 0},
  };
  for (const Case& c : cases) {
    const double fitting = std::min(static_cast<double>(c.room.width() - kAround.width()) / kFaceWidth,
                                    static_cast<double>(c.room.height() - kAround.height()) / kFaceHeight);
    const double scale = FaceScaleToFit(c.room, kAround, c.ratio);
    EXPECT_NEAR(scale, c.scale != 0 ? c.scale : fitting, 1e-12) << c.screen;
    const QSize window = FaceSizeAtScale(scale) + kAround;
    EXPECT_LE(window.width(), c.room.width()) << c.screen;
    EXPECT_LE(window.height(), c.room.height()) << c.screen;

    // The face at that size, as the window paints it: its dot area in device pixels.
    Keyboard face;
    face.LowerMinimumScale(scale);
    const QSize size = FaceSizeAtScale(scale);
    face.SetClientSize(size.width(), size.height(), false);
    EXPECT_GE(face.ScaleX(), scale - 1e-12) << c.screen;
    if (c.devicePerDot != 0) {
      const QSize dots = face.DotAreaSize();
      EXPECT_EQ(dots.width() * c.ratio, kLcdDotColumns * c.devicePerDot) << c.screen;
      EXPECT_EQ(dots.height() * c.ratio, kLcdDotRows * c.devicePerDot) << c.screen;
    }
  }
}

TEST(FaceScaleToFit, TheUsualSmallestScaleHoldsUntilTheScreenNeedsLess) {
  Keyboard face;
  EXPECT_DOUBLE_EQ(face.MinimumScale(), kFaceSmallestScale);
  face.SetClientSize(100, 0, false);
  EXPECT_DOUBLE_EQ(face.ScaleX(), kFaceSmallestScale);
  face.LowerMinimumScale(0.3);
  face.SetClientSize(200, 0, false);
  EXPECT_DOUBLE_EQ(face.ScaleX(), 0.4);
  face.LowerMinimumScale(0.45);
  EXPECT_DOUBLE_EQ(face.MinimumScale(), 0.3) << "never raised again";
}

}  // namespace
