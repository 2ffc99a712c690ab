// Window geometry, rendering into pictures and the capture of the display.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <array>

#include "front/face/face_layout.h"
#include "front/window/display_manager.h"
#include "front/window/lcd_geometry.h"
#include "front/window/lcd_pictures.h"

namespace {

using emu::PixelBuffer;

// Rows are kPixelBufferStride bytes apart; row 0 holds the indicators, so the first dot row is
// buffer row 1, which lands on picture row 0.
std::uint8_t& Dot(PixelBuffer& pixels, int column, int row) {
  return pixels[row * kPixelBufferStride + column];
}

// Grey levels 1, 2 and 3 on the first three dots of the top row, and 3 on the last dot of
// the bottom row: each level once, and both far corners.
PixelBuffer CornerDots() {
  PixelBuffer pixels{};
  Dot(pixels, 0, 1) = 1;
  Dot(pixels, 1, 1) = 2;
  Dot(pixels, 2, 1) = 3;
  Dot(pixels, 191, 63) = 3;
  return pixels;
}

// Each indicator has one byte in buffer row 0, at the column IndicatorPixelX gives; level 3 lights
// it.
void LightIndicator(PixelBuffer& pixels, int indicator) {
  pixels[IndicatorPixelX(indicator)] = 3;
}

TEST(LcdGeometry, SizesOfTheIndicatorRowsAndTheCapture) {
  struct Case {
    int index;
    bool capture;
    int height;
  };
  // In a capture the row is 25 per zoom step, index 0 acting as 1 while 4 and -1 give 75; outside
  // a capture it stays 75.
  const Case rows[] = {{0, false, 75}, {2, false, 75}, {1, true, 25}, {2, true, 50},
                       {3, true, 75},  {0, true, 25},  {4, true, 75}, {-1, true, 75}};
  for (const Case& c : rows) EXPECT_EQ(LcdGeometry::IndicatorRowHeight(c.index, c.capture), c.height);

  struct Size {
    int zoom, width, height, increment;
  };
  // Width is 192 z + 2 and height 90 z + 2 with the capture's 25 z indicator row; the returned
  // value is that row plus 2 z + 2, e.g. 50 + 4 + 2 = 56 at zoom 2, one past the top of the dots
  // in kCaptures.
  const Size sizes[] = {{1, 194, 92, 29}, {2, 386, 182, 56}, {3, 578, 272, 83}};
  for (const Size& s : sizes) {
    int width = 0, height = 0;
    EXPECT_EQ(LcdGeometry::LcdPixelSize(s.zoom, LcdGeometry::IndicatorRowHeight(s.zoom, true), width, height),
              s.increment);
    EXPECT_EQ(width, s.width);
    EXPECT_EQ(height, s.height);
  }
}

TEST(LcdGeometry, LayoutMetricPlacesTheDotsOfEachLayout) {
  EXPECT_EQ(LcdGeometry::LayoutMetric(2, true, 0, 0), 2);
  EXPECT_EQ(LcdGeometry::LayoutMetric(2, false, 75, 0), 78);
  EXPECT_EQ(LcdGeometry::LayoutMetric(3, true, 75, 2), 1);
  EXPECT_EQ(LcdGeometry::LayoutMetric(3, false, 75, 2), 82);
  EXPECT_EQ(LcdGeometry::LayoutMetric(0, true, 0, 1), 58);
  EXPECT_EQ(LcdGeometry::LayoutMetric(0, false, 4, 7), 200);
}

TEST(SetClientSize, KeepsTheAspectAndTheMinimumScale) {
  struct Case {
    bool displayOnly;
    int width, height;
    bool force;
    double sx, sy;
    int resultWidth, resultHeight;
    bool aboveMinimum;
  };
  // The face's base client is 500 x 1011 with a floor scale of 0.5, a display window's 194 x 90
  // with a floor of 1. A zero side follows the other, the smaller scale serves both unless the two
  // agree in their first decimal, and the result is true only above the floor. For 605 x 1264 the
  // scales 1.21 and 1.250 both begin 1.2, so the size is kept; forcing ties the height to 1011 x
  // 1.21 = 1223.31, giving 1223.
  const Case cases[] = {
      {false, 500, 1011, false, 1.0, 1.0, 500, 1011, true},
      {false, 1000, 0, false, 2.0, 2.0, 1000, 2022, true},  // the height follows the width
      {false, 0, 1516, false, 1516 / 1011.0, 1516 / 1011.0, 750, 1516, true},
      {false, 1000, 1011, false, 1.0, 1.0, 500, 1011, true},            // the smaller scale wins
      {false, 605, 1264, false, 1.21, 1264 / 1011.0, 605, 1264, true},  // same first decimal: kept
      {false, 605, 1264, true, 1.21, 1.21, 605, 1223, true},            // ... unless forced
      {false, 100, 100, false, 0.5, 0.5, 250, 506, false},              // 505.5 rounds away from 0
      {false, 250, 0, false, 0.5, 0.5, 250, 506, false},
      {true, 194, 90, false, 1.0, 1.0, 194, 90, false},  // a display window never goes below 1
      {true, 388, 0, false, 2.0, 2.0, 388, 180, true},
      {true, 97, 45, false, 1.0, 1.0, 194, 90, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.width << "x" << c.height << (c.displayOnly ? " display" : " face"));
    DisplayManager display(c.displayOnly);
    // A fresh manager per case, so no earlier scale carries over.
    EXPECT_EQ(display.SetClientSize(c.width, c.height, c.force), c.aboveMinimum);
    EXPECT_DOUBLE_EQ(display.ScaleX(), c.sx);
    EXPECT_DOUBLE_EQ(display.ScaleY(), c.sy);
    EXPECT_EQ(display.Size(), QSize(c.resultWidth, c.resultHeight));
  }
}

TEST(SetClientSize, ConstructionStartsAtTheMinimumScale) {
  // Construction applies the floor, so a face starts at half its 500 x 1011 base.
  DisplayManager face(false);
  EXPECT_DOUBLE_EQ(face.ScaleX(), 0.5);
  EXPECT_EQ(face.Size(), QSize(250, 506));
  DisplayManager display(true);
  EXPECT_EQ(display.BaseSize(), QSize(194, 90));
  EXPECT_EQ(display.Size(), QSize(194, 90));
}

TEST(SizeRectForEdge, EachEdgeKeepsTheOppositeSides) {
  // Client 100 x 161 is below the face's minimum, so the face becomes 250 x 506 and the
  // frame (16 x 39) is added back on the side being dragged.
  struct Case {
    int edge;
    QRect expected;
  };
  // Edges 1, 4 and 7 keep the right side, so x becomes 100 + 116 - 266 = -50; edges 3, 4 and 5
  // keep the bottom, so y becomes 50 + 200 - 545 = -295; the others keep the top-left, and 0 and 9
  // leave the rectangle untouched.
  const Case cases[] = {
      {1, QRect(-50, 50, 266, 545)},   {2, QRect(100, 50, 266, 545)},   {3, QRect(100, -295, 266, 545)},
      {4, QRect(-50, -295, 266, 545)}, {5, QRect(100, -295, 266, 545)}, {6, QRect(100, 50, 266, 545)},
      {7, QRect(-50, 50, 266, 545)},   {8, QRect(100, 50, 266, 545)},   {0, QRect(100, 50, 116, 200)},
      {9, QRect(100, 50, 116, 200)},
  };
  for (const Case& c : cases) {
    DisplayManager face(false);
    QRect rect(100, 50, 116, 200);
    face.SizeRectForEdge(c.edge, rect, 16, 39);
    EXPECT_EQ(rect, c.expected) << "edge " << c.edge;
  }
}

TEST(SizeRectForEdge, DraggingTheRightEdgeLetsTheHeightFollow) {
  DisplayManager face(false);
  // 750 is 1.5 times the base width, so the height becomes 1011 x 1.5 = 1516.5, rounded to 1517,
  // plus the 39 of frame, whatever height was dragged.
  QRect rect(10, 20, 766, 300);  // client width 750
  face.SizeRectForEdge(2, rect, 16, 39);
  EXPECT_DOUBLE_EQ(face.ScaleY(), 1.5);
  EXPECT_EQ(rect, QRect(10, 20, 766, 1517 + 39));
}

TEST(LcdDotsToBitmap, PaintsTheGreyLevelsOfRowsOneOn) {
  PixelBuffer pixels = CornerDots();
  pixels[0] = 3;  // the indicator row is not part of the dots

  // Levels 1, 2 and 3 paint 0xAA, 0x55 and 0x00, while level 0 leaves the image's own pixel;
  // buffer row 1 fills image row 0, so the indicator byte at pixels[0] paints nothing.
  QImage colour(192, 63, QImage::Format_RGB32);
  colour.fill(qRgb(1, 2, 3));
  ASSERT_TRUE(DisplayManager::LcdDotsToBitmap(pixels.data(), colour));
  EXPECT_EQ(colour.pixel(0, 0), qRgb(0xAA, 0xAA, 0xAA));
  EXPECT_EQ(colour.pixel(1, 0), qRgb(0x55, 0x55, 0x55));
  EXPECT_EQ(colour.pixel(2, 0), qRgb(0x00, 0x00, 0x00));
  EXPECT_EQ(colour.pixel(3, 0), qRgb(1, 2, 3));
  EXPECT_EQ(colour.pixel(191, 62), qRgb(0, 0, 0));
  EXPECT_EQ(colour.pixel(0, 1), qRgb(1, 2, 3));

  QImage grey(192, 63, QImage::Format_Grayscale8);
  grey.fill(7);
  ASSERT_TRUE(DisplayManager::LcdDotsToBitmap(pixels.data(), grey));
  EXPECT_EQ(grey.constScanLine(0)[0], 0xAA);
  EXPECT_EQ(grey.constScanLine(0)[1], 0x55);
  EXPECT_EQ(grey.constScanLine(0)[2], 0x00);
  EXPECT_EQ(grey.constScanLine(0)[3], 7);

  // A one-bit format is refused with false and the image is left unchanged.
  QImage mono(192, 63, QImage::Format_Mono);
  mono.fill(1);
  const QImage before = mono;
  EXPECT_FALSE(DisplayManager::LcdDotsToBitmap(pixels.data(), mono));
  EXPECT_EQ(mono, before);
}

// dots is where the top-left dot begins in the picture; each dot then covers a zoom by zoom
// square.
struct CaptureCase {
  int zoom;
  QSize size;
  QPoint dots;
};
// Sizes match LcdPixelSize at each zoom, and the dots start at x 1 and one row above its returned
// value.
const CaptureCase kCaptures[] = {
    {1, {194, 92}, {1, 28}},
    {2, {386, 182}, {1, 55}},
    {3, {578, 272}, {1, 82}},
};

TEST(CaptureLcd, SizesOriginsAndGreyLevelsAtEveryZoom) {
  const PixelBuffer pixels = CornerDots();
  for (const CaptureCase& c : kCaptures) {
    SCOPED_TRACE(c.zoom);
    DisplayManager display(false);
    const QImage picture = display.CaptureLcdPicture(pixels, c.zoom, false, false);
    ASSERT_EQ(picture.size(), c.size);
    EXPECT_EQ(picture.devicePixelRatio(), 1.0);
    EXPECT_EQ(display.CaptureZoom(), c.zoom);
    const int z = c.zoom;
    for (int dy = 0; dy < z; ++dy) {
      for (int dx = 0; dx < z; ++dx) {
        EXPECT_EQ(picture.pixel(c.dots + QPoint(dx, dy)), qRgb(0xAA, 0xAA, 0xAA));
        EXPECT_EQ(picture.pixel(c.dots + QPoint(z + dx, dy)), qRgb(0x55, 0x55, 0x55));
        EXPECT_EQ(picture.pixel(c.dots + QPoint(2 * z + dx, dy)), qRgb(0, 0, 0));
        EXPECT_EQ(picture.pixel(c.dots + QPoint(191 * z + dx, 62 * z + dy)), qRgb(0, 0, 0));
      }
    }
    // Level 0 dots and the one-pixel margin around the dots come out white in a capture.
    EXPECT_EQ(picture.pixel(c.dots + QPoint(3 * z, 0)), qRgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(picture.pixel(c.dots + QPoint(-1, 0)), qRgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(picture.pixel(c.dots - QPoint(0, 1)), qRgb(0xFF, 0xFF, 0xFF));
    // Without the frame the outermost pixels stay white.
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(picture.pixel(c.size.width() - 1, c.size.height() - 1), qRgb(0xFF, 0xFF, 0xFF));
  }
}

TEST(CaptureLcd, FrameIsAOnePixelBlackOutline) {
  const PixelBuffer pixels{};
  DisplayManager display(false);
  const QImage picture = display.CaptureLcdPicture(pixels, 2, true, false);
  const int w = picture.width(), h = picture.height();
  // The four corners and the middle of each side are enough to see the whole outline.
  for (const QPoint p : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1),
                         QPoint(w / 2, 0), QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, h - 1)}) {
    EXPECT_EQ(picture.pixel(p), qRgb(0, 0, 0)) << p.x() << "," << p.y();
  }
  // Just inside the outline the capture is still white.
  EXPECT_EQ(picture.pixel(1, 1), qRgb(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(picture.pixel(w - 2, h - 2), qRgb(0xFF, 0xFF, 0xFF));
}

TEST(CaptureLcd, AZoomOutsideOneToThreeIsOne) {
  const PixelBuffer pixels{};
  for (const int zoom : {0, 4, -2}) {
    DisplayManager display(false);
    // A zoom of 0, 4 or -2 gives the zoom 1 size, and CaptureZoom reports the zoom actually used.
    EXPECT_EQ(display.CaptureLcdPicture(pixels, zoom, false, false).size(), QSize(194, 92));
    EXPECT_EQ(display.CaptureZoom(), 1);
  }
}

// The pixels in which two pictures differ.
QRegion Difference(const QImage& a, const QImage& b) {
  QRegion region;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) region += QRect(x, y, 1, 1);
    }
  }
  return region;
}

TEST(CaptureLcd, IndicatorsLightOnlyInsideTheirRectangles) {
  PixelBuffer allLit{};
  for (int x = 0; x < 192; ++x) allLit[x] = 3;
  // Lighting indicators 0, 2, 20 and 23 and the row-0 bytes 40 and 46 must leave the picture as
  // dark as an empty buffer.
  PixelBuffer noneRectangle{};  // the indicators without a rectangle, and the wrong pixels
  for (const int i : {0, 2, 20, 23}) LightIndicator(noneRectangle, i);
  noneRectangle[8 * 5] = 3;
  noneRectangle[8 * 5 + 6] = 3;
  const PixelBuffer dark{};
  for (const CaptureCase& c : kCaptures) {
    SCOPED_TRACE(c.zoom);
    DisplayManager display(false);
    const QImage unlit = display.CaptureLcdPicture(dark, c.zoom, false, false);
    EXPECT_EQ(display.CaptureLcdPicture(noneRectangle, c.zoom, false, false), unlit);

    const QRegion lit = Difference(display.CaptureLcdPicture(allLit, c.zoom, false, false), unlit);
    QRegion rectangles;
    for (int i = 0; i < kIndicatorCount; ++i) {
      const IndicatorRect& r = IndicatorRectTable[i][c.zoom - 1];
      if (r.empty()) continue;
      // Table rectangles exclude their right and bottom edges and are counted from inside the
      // one-pixel margin, hence the shift by 1.
      const QRect shifted(r.left + 1, r.top + 1, r.right - r.left, r.bottom - r.top);
      EXPECT_FALSE(lit.intersected(shifted).isEmpty()) << "indicator " << i;
      rectangles += shifted;
    }
    // Lit pixels outside every rectangle would mean an indicator drew where it has no place.
    EXPECT_TRUE(lit.subtracted(rectangles).isEmpty());
  }
}

TEST(CaptureLcd, BlankShowsTheBackgroundButKeepsTheIndicators) {
  PixelBuffer pixels{};
  LightIndicator(pixels, 4);
  for (int x = 0; x < 192; ++x) Dot(pixels, x, 30) = 3;
  DisplayManager display(false);
  // Blanking drops the dot row but keeps indicator 4, so the picture equals one with only that
  // indicator lit.
  const QImage blank = display.CaptureLcdPicture(pixels, 1, false, true);
  PixelBuffer indicatorsOnly{};
  LightIndicator(indicatorsOnly, 4);
  EXPECT_EQ(blank, display.CaptureLcdPicture(indicatorsOnly, 1, false, false));
  EXPECT_NE(blank, display.CaptureLcdPicture(PixelBuffer{}, 1, false, false));
  EXPECT_EQ(pixels[30 * kPixelBufferStride], 3) << "blanking works on a copy";
}

TEST(CaptureLcd, TheClipboardReceivesThePictureAtItsSize) {
  PixelBuffer pixels{};
  Dot(pixels, 5, 5) = 3;
  for (const CaptureCase& c : kCaptures) {
    DisplayManager display(false);
    QGuiApplication::clipboard()->clear();
    display.CaptureLcd(pixels, c.zoom, true, false);
    const QImage onClipboard = QGuiApplication::clipboard()->image();
    EXPECT_EQ(onClipboard.size(), c.size) << c.zoom;
    EXPECT_EQ(onClipboard.convertToFormat(QImage::Format_RGB32),
              display.CaptureLcdPicture(pixels, c.zoom, true, false));
  }
}

// The white fill shows every pixel RenderLcd leaves unpainted.
QImage RenderInto(DisplayManager& display, const PixelBuffer& pixels, QSize size, bool blank = false) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  display.RenderLcd(&painter, pixels, blank);
  return picture;
}

TEST(RenderLcd, TheFaceShowsEachDotAtTwiceItsSize) {
  const PixelBuffer pixels = CornerDots();
  DisplayManager face(false);
  face.SetClientSize(500, 1011, false);
  face.SetVerticalOffset(30);
  const QImage picture = RenderInto(face, pixels, {500, 1041});
  // At scale 1 the face's dots begin at 58, 196, and the vertical offset moves them down by 30;
  // each dot covers 2 x 2 pixels.
  const QPoint origin(58, 196 + 30);
  EXPECT_EQ(face.LcdOrigin(), origin);
  for (const QPoint d : {QPoint(0, 0), QPoint(1, 1)}) {
    EXPECT_EQ(picture.pixel(origin + d), qRgb(0xAA, 0xAA, 0xAA));
    EXPECT_EQ(picture.pixel(origin + QPoint(2, 0) + d), qRgb(0x55, 0x55, 0x55));
    EXPECT_EQ(picture.pixel(origin + QPoint(4, 0) + d), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(origin + QPoint(382, 124) + d), qRgb(0, 0, 0));
  }
  // Level 0 dots inside the screen show the screen background, while outside the 384 x 126 dot
  // area stays white.
  EXPECT_EQ(picture.pixel(origin + QPoint(6, 0)), kLcdScreenBackground);
  EXPECT_EQ(picture.pixel(origin + QPoint(384, 0)), qRgb(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(picture.pixel(origin + QPoint(0, 126)), qRgb(0xFF, 0xFF, 0xFF));

  const QImage blank = RenderInto(face, pixels, {500, 1041}, true);
  // Blanking paints a level 3 dot as background.
  EXPECT_EQ(blank.pixel(origin + QPoint(4, 0)), kLcdScreenBackground);
}

TEST(RenderLcd, ALargeDisplayWindowCopiesTheDotsUnsmoothed) {
  PixelBuffer pixels{};
  Dot(pixels, 10, 5) = 3;
  DisplayManager display(true);
  display.SetClientSize(582, 0, false);  // scale 3
  ASSERT_DOUBLE_EQ(display.ScaleX(), 3.0);
  const QImage picture = RenderInto(display, pixels, display.Size());
  // Column 10 and buffer row 5, dot row 4, land at 30, 12 at three pixels per dot.
  const QPoint dot = display.LcdOrigin() + QPoint(30, 12);
  EXPECT_EQ(display.LcdOrigin(), QPoint(3, 78));
  EXPECT_EQ(picture.pixel(dot), qRgb(0, 0, 0));
  EXPECT_EQ(picture.pixel(dot + QPoint(2, 2)), qRgb(0, 0, 0));
  // The pixels next to the 3 x 3 square keep the background, so no blending spills over.
  EXPECT_EQ(picture.pixel(dot + QPoint(3, 0)), kLcdScreenBackground);
  EXPECT_EQ(picture.pixel(dot - QPoint(1, 0)), kLcdScreenBackground);
}

TEST(RenderLcd, IndicatorsAreDrawnIntoTheFacesIndicatorRow) {
  // Indicator 4's screen rectangle (62, 4)-(118, 35) at two thirds, at the row's origin.
  const QRect place(58 + 41, 144 + 2, 37, 20);
  PixelBuffer pixels{};
  DisplayManager face(false);
  face.SetClientSize(500, 1011, false);
  const QImage dark = RenderInto(face, pixels, {500, 1011});
  LightIndicator(pixels, 4);
  const QRegion lit = Difference(RenderInto(face, pixels, {500, 1011}), dark);
  EXPECT_FALSE(lit.isEmpty());
  EXPECT_TRUE(lit.subtracted(place).isEmpty());

  PixelBuffer noRectangle{};
  for (const int i : {0, 2, 20, 23}) LightIndicator(noRectangle, i);
  // Indicators with an empty rectangle draw nothing on the face either.
  EXPECT_EQ(RenderInto(face, noRectangle, {500, 1011}), dark);
}

TEST(RenderLcd, NothingWithoutAPainter) {
  DisplayManager face(false);
  face.RenderLcd(nullptr, PixelBuffer{}, false);  // must not crash
}

TEST(Monitors, WorkAreaOfThePointOrOfTheFirstMonitor) {
  // The list is refreshed before the query so that it matches the screens Qt reports now.
  DisplayManager::RefreshMonitorList();
  const QScreen* first = QGuiApplication::screens().first();
  QRect area;
  // Negative coordinates count as 0, which lies on the first monitor, so the call succeeds.
  EXPECT_TRUE(DisplayManager::WorkAreaAt(area, -500, -20)) << "left of and above every monitor counts as 0";
  EXPECT_EQ(area, first->availableGeometry());
  area = QRect();
  // A point on no monitor returns false but still fills in the first monitor's work area.
  EXPECT_FALSE(DisplayManager::WorkAreaAt(area, 1000000, 1000000));
  EXPECT_EQ(area, first->availableGeometry());
}

}  // namespace
