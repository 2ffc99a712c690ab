/*
 * Maps the emulated display onto windows and the clipboard. SetClientSize or SetScale fix sx_, sy_
 * and the drawing size, and every painted position (DotAreaSize, LcdOrigin, IndicatorRowOrigin,
 * IndicatorScreenRect) is derived from them. RenderLcd and CaptureLcdPicture pass
 * LcdGeometry::PaintStatusIndicators a callback that reaches the painter through targetPainter_ or
 * capturePainter_; each pointer is set only for the length of that call. The dots are then drawn
 * from a copy of the pixel buffer. The monitor list is one file-wide list shared by every
 * instance.
 */
#include "front/window/display_manager.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "front/window/face_fit.h"
#include "front/window/lcd_geometry.h"
#include "front/window/lcd_pictures.h"
#include "platform/clipboard.h"
#include "platform/picture_scaling.h"

namespace {

// The face shows the display at twice its size; a display window at its own size.
constexpr int kFaceLayout = 1;
// Layout indices passed to LcdGeometry::LayoutMetric, one for the display window and one for a
// capture.
constexpr int kDisplayLayout = 0;
constexpr int kCaptureLayout = 2;

// Truncates toward zero, as a C cast does: 2.9 gives 2 and -0.5 gives 0.
int Truncate(double value) {
  return static_cast<int>(value);
}

struct MonitorInfo {
  QRect monitor;
  QRect workArea;
};
// Shared by every DisplayManager, and filled only by RefreshMonitorList.
std::vector<MonitorInfo> monitors;

// The rendering works on its own copy: the service thread may replace the buffer at any
// time, and blanking must not touch the original.
using Snapshot = std::array<std::uint8_t, kPixelBufferSize>;

Snapshot TakeSnapshot(PixelBufferView pixels, bool blank) {
  Snapshot snapshot;
  std::copy(pixels.begin(), pixels.end(), snapshot.begin());
  // Row 0 of the buffer is kept; rows 1 onward, the ones LcdDotsToBitmap reads, are zeroed.
  if (blank) std::fill(snapshot.begin() + kPixelBufferStride, snapshot.end(), 0);
  return snapshot;
}

}  // namespace

// indicatorHeight_ starts from LcdGeometry's zoom-0 row height and becomes
// kScreenIndicatorRowHeight once IndicatorBlitScreen runs; a display window's base size and origin
// follow that value.
DisplayManager::DisplayManager(bool displayOnly)
    : displayOnly_(displayOnly),
      indicatorHeight_(LcdGeometry::IndicatorRowHeight(0, false)),
      minimumScale_(displayOnly ? 1.0 : kFaceSmallestScale) {
  // Both scales come out 0 and are equal, so no aspect correction applies; both are then raised to
  // the minimum scale.
  SetClientSize(0, 0, false);
}

QSize DisplayManager::BaseSize() const {
  // A display window is the dot grid plus 2 in each direction, plus a third of the indicator row's
  // height.
  if (displayOnly_) return {kLcdDotColumns + 2, indicatorHeight_ / 3 + kLcdDotRows + 2};
  return {kFaceWidth, kFaceHeight};
}

QSize DisplayManager::DotAreaSize() const {
  // E.g. with sx_ at 1.25, a dot column takes 2.5 pixels in the face and 1.25 in a display window,
  // and the total is truncated.
  const int factor = displayOnly_ ? 1 : 2;
  return {Truncate(factor * kLcdDotColumns * sx_), Truncate(factor * kLcdDotRows * sy_)};
}

QPoint DisplayManager::LcdOrigin() const {
  if (displayOnly_) {
    // The x metric is given the truncated vertical scale as its argument; y is the indicator-based
    // metric shrunk by sy_/3, plus the toolbar offset.
    return {
        LcdGeometry::LayoutMetric(Truncate(sy_), true, 0, kDisplayLayout),
        Truncate(LcdGeometry::LayoutMetric(0, false, indicatorHeight_, kDisplayLayout) * sy_ / 3) + offset_};
  }
  return {Truncate(LcdGeometry::LayoutMetric(0, true, 0, kFaceLayout) * sx_),
          Truncate(LcdGeometry::LayoutMetric(0, false, 0, kFaceLayout) * sy_) + offset_};
}

QPoint DisplayManager::IndicatorRowOrigin() const {
  if (displayOnly_) return {Truncate(sx_), offset_};
  return {Truncate(kFaceIndicatorRowX * sx_), Truncate(kFaceIndicatorRowY * sy_) + offset_};
}

bool DisplayManager::SetClientSize(int width, int height, bool force) {
  width_ = width;
  height_ = height;
  const QSize base = BaseSize();
  const double minimum = minimumScale_;
  sx_ = static_cast<double>(width) / base.width();
  sy_ = static_cast<double>(height) / base.height();
  // Scales that differ only beyond their first decimal are left as they are, so that a
  // window sized by hand does not jump.
  if ((force || std::floor(10 * sx_) != std::floor(10 * sy_)) && sx_ != sy_) {
    if (sx_ == 0) {
      sx_ = sy_;
    } else if (sy_ == 0) {
      sy_ = sx_;
    } else {
      sx_ = sy_ = std::min(sx_, sy_);
    }
  }
  // A scale at or below the minimum is raised to it, and the false result reports that the
  // requested size was too small.
  bool aboveMinimum = true;
  if (sx_ <= minimum) {
    sx_ = minimum;
    aboveMinimum = false;
  }
  if (sy_ <= minimum) {
    sy_ = minimum;
    aboveMinimum = false;
  }
  // The size is rebuilt from the settled scale, so it can differ from the requested client size.
  width_ = static_cast<int>(std::lround(base.width() * sx_));
  height_ = static_cast<int>(std::lround(base.height() * sy_));
  return aboveMinimum;
}

void DisplayManager::SetScale(double scale) {
  sx_ = sy_ = std::max(scale, minimumScale_);
  const QSize base = BaseSize();
  width_ = static_cast<int>(std::lround(base.width() * sx_));
  height_ = static_cast<int>(std::lround(base.height() * sy_));
}

void DisplayManager::SizeRectForEdge(int edge, QRect& rect, int nonClientWidth, int nonClientHeight) {
  const int a = nonClientWidth;
  const int b = nonClientHeight;
  const int clientWidth = rect.width() - a;
  const int clientHeight = rect.height() - b;
  // Each edge keeps the opposite side where it is.
  const auto keepLeft = [&] { rect.setWidth(width_ + a); };
  const auto keepRight = [&] { rect.setLeft(rect.x() + rect.width() - width_ - a); };
  const auto keepTop = [&] { rect.setHeight(height_ + b); };
  const auto keepBottom = [&] { rect.setTop(rect.y() + rect.height() - height_ - b); };
  switch (edge) {
    // Edges 1 and 2 drive the scale by width alone, and edges 3 and 6 by height alone; corners
    // take the smaller of the two scales. E.g. dragging the left edge of a rectangle at x 100, 500
    // wide, with a 10-pixel frame, asks for a client width of 490. If width_ comes out 480,
    // keepRight moves the left side to 110, so the right side stays at 600.
    case 1:
      SetClientSize(clientWidth, 0, true);
      keepTop();
      keepRight();
      break;
    case 2:
      SetClientSize(clientWidth, 0, true);
      keepLeft();
      keepTop();
      break;
    case 3:
      SetClientSize(0, clientHeight, true);
      keepLeft();
      keepBottom();
      break;
    case 4:
      SetClientSize(clientWidth, clientHeight, true);
      keepBottom();
      keepRight();
      break;
    case 5:
      SetClientSize(clientWidth, clientHeight, true);
      keepLeft();
      keepBottom();
      break;
    case 6:
      SetClientSize(0, clientHeight, true);
      keepLeft();
      keepTop();
      break;
    case 7:
      SetClientSize(clientWidth, clientHeight, true);
      keepTop();
      keepRight();
      break;
    case 8:
      SetClientSize(clientWidth, clientHeight, true);
      keepLeft();
      keepTop();
      break;
    default:
      break;
  }
}

void DisplayManager::RenderLcd(QPainter* painter, PixelBufferView pixels, bool blank) {
  if (painter == nullptr) return;
  targetPainter_ = painter;
  // The indicators are painted from `pixels` itself, before any blanking is applied.
  LcdGeometry::PaintStatusIndicators(
      pixels.data(), false, 0,
      [this](int i, bool lit, const IndicatorRect& rect) { IndicatorBlit(i, lit, rect, false); });
  targetPainter_ = nullptr;

  const Snapshot snapshot = TakeSnapshot(pixels, blank);
  const QSize area = DotAreaSize();
  const QPoint origin = LcdOrigin();
  // Smoothed scaling serves the face at every scale and a display window below scale 2; at 2 or
  // more, a display window enlarges each dot without smoothing.
  if (!displayOnly_ || sx_ < 2.0) {
    // Scaled for the device's pixels, so that a high-density screen gets sharp dots too.
    const double ratio = painter->device()->devicePixelRatioF();
    const QSize scaledSize(static_cast<int>(std::lround(area.width() * ratio)),
                           static_cast<int>(std::lround(area.height() * ratio)));
    // The dots are scaled again only when the target size, the device pixel ratio or the dots
    // themselves differ from the cached ones.
    if (scaledDots_.isNull() || scaledDots_.size() != scaledSize || scaledDots_.devicePixelRatio() != ratio ||
        scaledSource_ != snapshot) {
      QImage picture = DotBackgroundPicture(false);
      LcdDotsToBitmap(snapshot.data(), picture);
      scaledDots_ = platform::ScaleBitmapWic(scaledSize.width(), scaledSize.height(), picture);
      scaledDots_.setDevicePixelRatio(ratio);
      scaledSource_ = snapshot;
    }
    // A failed scaling draws no dots, and the null picture makes the next call scale again.
    if (scaledDots_.isNull()) return;
    painter->drawImage(origin, scaledDots_);
  } else {
    QImage picture = DotBackgroundPicture(false);
    LcdDotsToBitmap(snapshot.data(), picture);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(QRect(origin, area), picture);
    painter->restore();
  }
}

QRect DisplayManager::LcdChangedRect(PixelBufferView before, bool blankBefore, PixelBufferView after,
                                     bool blankAfter) const {
  QRect changed;
  for (int i = 0; i < kIndicatorCount; ++i) {
    // An indicator counts as changed when its lit state (its pixel byte being zero or not)
    // differs, whatever the blank flags say.
    const IndicatorRect& rect = IndicatorRectTable[i][2];
    if (!rect.empty() && (before[IndicatorPixelX(i)] != 0) != (after[IndicatorPixelX(i)] != 0))
      changed |= IndicatorScreenRect(rect);
  }
  // The dots: the rows and columns that differ once blanking is applied.
  int top = kLcdDotRows + 1;
  // Starting bounds that no changed dot can keep; right stays -1 when no dot changed.
  int bottom = 0;
  int left = kLcdDotColumns;
  int right = -1;
  for (int row = 1; row <= kLcdDotRows; ++row) {
    const std::uint8_t* a = before.data() + row * kPixelBufferStride;
    const std::uint8_t* b = after.data() + row * kPixelBufferStride;
    for (int column = 0; column < kLcdDotColumns; ++column) {
      const std::uint8_t shownBefore = blankBefore ? 0 : a[column];
      const std::uint8_t shownAfter = blankAfter ? 0 : b[column];
      if (shownBefore == shownAfter) continue;
      top = std::min(top, row);
      bottom = std::max(bottom, row);
      left = std::min(left, column);
      right = std::max(right, column);
    }
  }
  // With no changed dot, only the indicators' rectangles are returned, and that is empty when none
  // changed.
  if (right < 0) return changed;
  const QPoint origin = LcdOrigin();
  const QSize area = DotAreaSize();
  const double dotWidth = static_cast<double>(area.width()) / kLcdDotColumns;
  const double dotHeight = static_cast<double>(area.height()) / kLcdDotRows;
  // Smoothing mixes a window pixel from the dots up to two away; one pixel more for rounding.
  const int marginX = static_cast<int>(std::ceil(2 * dotWidth)) + 1;
  const int marginY = static_cast<int>(std::ceil(2 * dotHeight)) + 1;
  // Dot row r starts (r - 1) dot heights down, because row 1 is the picture's first line. E.g.
  // with dots 2.5 pixels wide and the area at x 40, a change in column 10 alone spans from 40 + 25
  // - 6 = 59 to 40 + 28 + 6 = 74.
  const QRect dots(QPoint(origin.x() + static_cast<int>(left * dotWidth) - marginX,
                          origin.y() + static_cast<int>((top - 1) * dotHeight) - marginY),
                   QPoint(origin.x() + static_cast<int>(std::ceil((right + 1) * dotWidth)) + marginX,
                          origin.y() + static_cast<int>(std::ceil(bottom * dotHeight)) + marginY));
  return changed | (dots & QRect(origin, area));
}

QImage DisplayManager::CaptureLcdPicture(PixelBufferView pixels, int zoom, bool frame, bool blank) {
  // E.g. a zoom of 5 or 0 becomes 1.
  if (zoom < 1 || zoom > 3) zoom = 1;
  captureZoom_ = zoom;
  const int indicatorHeight = LcdGeometry::IndicatorRowHeight(zoom, true);
  int width = 0;
  int height = 0;
  LcdGeometry::LcdPixelSize(zoom, indicatorHeight, width, height);
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::white);

  QPainter painter(&picture);
  capturePainter_ = &painter;
  LcdGeometry::PaintStatusIndicators(
      pixels.data(), true, zoom,
      [this](int i, bool lit, const IndicatorRect& rect) { IndicatorBlit(i, lit, rect, true); });
  capturePainter_ = nullptr;

  const Snapshot snapshot = TakeSnapshot(pixels, blank);
  QImage dots = DotBackgroundPicture(true);
  LcdDotsToBitmap(snapshot.data(), dots);
  const QPoint origin(LcdGeometry::LayoutMetric(zoom, true, indicatorHeight, kCaptureLayout),
                      LcdGeometry::LayoutMetric(zoom, false, indicatorHeight, kCaptureLayout));
  // Whole-pixel copies of each dot: a capture shows the display as it is.
  painter.drawImage(QRect(origin, QSize(kLcdDotColumns * zoom, kLcdDotRows * zoom)), dots);
  if (frame) {
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // With a one-pixel pen, this rectangle covers the outermost row and column of pixels.
    painter.drawRect(0, 0, width - 1, height - 1);
  }
  return picture;
}

void DisplayManager::CaptureLcd(PixelBufferView pixels, int zoom, bool frame, bool blank) {
  platform::CopyImageToClipboard(CaptureLcdPicture(pixels, zoom, frame, blank));
}

bool DisplayManager::LcdDotsToBitmap(const std::uint8_t* snapshot, QImage& picture) {
  const int bytesPerPixel = picture.depth() / 8;
  // Depths under 8 bits give 0 bytes per pixel and are refused.
  if (bytesPerPixel < 1) return false;
  static constexpr std::uint8_t kGrey[4] = {0, 0xAA, 0x55, 0x00};
  for (int row = 1; row <= kLcdDotRows; ++row) {
    std::uint8_t* line = picture.scanLine(row - 1);
    for (int column = 0; column < kLcdDotColumns; ++column) {
      // Only the low two bits count: the byte 0x06 gives level 2, which is grey 0x55.
      const std::uint8_t level = snapshot[row * kPixelBufferStride + column] & 3;
      if (level == 0) continue;
      std::uint8_t* pixel = line + column * bytesPerPixel;
      if (picture.depth() == 32) {
        // Qt's 32-bit pictures keep an opaque alpha byte; the grey goes into the colours.
        reinterpret_cast<QRgb*>(line)[column] = qRgb(kGrey[level], kGrey[level], kGrey[level]);
      } else {
        // At other depths, every byte of the pixel is set to the grey.
        std::fill_n(pixel, bytesPerPixel, kGrey[level]);
      }
    }
  }
  return true;
}

void DisplayManager::IndicatorBlit(int indicator, bool lit, const IndicatorRect& rect, bool capture) {
  if (capture) {
    IndicatorBlitCapture(indicator, lit, rect);
  } else {
    IndicatorBlitScreen(indicator, lit, rect);
  }
}

void DisplayManager::IndicatorBlitCapture(int indicator, bool lit, const IndicatorRect& rect) {
  if (capturePainter_ == nullptr) return;
  // The rectangle moves one pixel right and one pixel down; its size is right - left by bottom -
  // top.
  const QRect target(rect.left + 1, rect.top + 1, rect.right - rect.left, rect.bottom - rect.top);
  PaintIndicatorPicture(*capturePainter_, indicator, lit, target);
}

void DisplayManager::IndicatorBlitScreen(int indicator, bool lit, const IndicatorRect& rect) {
  // This is set even without a painter, so a display window's BaseSize and LcdOrigin change after
  // the first screen paint.
  indicatorHeight_ = kScreenIndicatorRowHeight;
  if (targetPainter_ == nullptr) return;
  PaintIndicatorPicture(*targetPainter_, indicator, lit, IndicatorScreenRect(rect));
}

QRect DisplayManager::IndicatorScreenRect(const IndicatorRect& rect) const {
  // The screen row picture is drawn at two thirds of its size into the face (which is
  // itself twice the display's size) and at a third into a display window.
  const double f = displayOnly_ ? sx_ / 3 : sx_ * 2 / 3;
  const double g = displayOnly_ ? sy_ / 3 : sy_ * 2 / 3;
  const QPoint row = IndicatorRowOrigin();
  return {row.x() + Truncate(rect.left * f), row.y() + Truncate(rect.top * g),
          Truncate((rect.right - rect.left) * f), Truncate((rect.bottom - rect.top) * g)};
}

void DisplayManager::RefreshMonitorList() {
  monitors.clear();
  for (const QScreen* screen : QGuiApplication::screens()) {
    monitors.push_back({screen->geometry(), screen->availableGeometry()});
  }
}

bool DisplayManager::WorkAreaAt(QRect& workArea, int x, int y) {
  // With no monitors, workArea is left as it was.
  if (monitors.empty()) return false;
  // E.g. (-20, 300) is looked up as (0, 300).
  const QPoint point(std::max(x, 0), std::max(y, 0));
  for (const MonitorInfo& info : monitors) {
    if (info.monitor.contains(point)) {
      workArea = info.workArea;
      return true;
    }
  }
  // When no monitor holds the point, the first monitor's work area is still written, but the
  // result is false.
  workArea = monitors.front().workArea;
  return false;
}
