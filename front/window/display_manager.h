// Turns the decoded display into pictures: inside the face on the main window, alone in
// the display windows, and as a captured picture on the clipboard. It also keeps the
// window geometry those windows share: the scale factors that hold the face's aspect
// while a window is sized, and the list of monitors.
//
// A plain class holding the widget it serves; it paints only through the painter of that
// widget's paint event (or into a capture picture), never onto the window directly.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <array>
#include <cstdint>

#include "front/face/face_layout.h"
#include "front/window/pixel_buffer_view.h"

class QPainter;
class QWidget;

class DisplayManager {
 public:
  // displayOnly: the window shows the display alone (pop-up display, QR window) rather
  // than inside the face.
  explicit DisplayManager(bool displayOnly);

  QWidget* Window() const { return window_; }
  void SetWindow(QWidget* window) { window_ = window; }
  // Window pixels above the face or display: the toolbar's height.
  int VerticalOffset() const { return offset_; }
  void SetVerticalOffset(int offset) { offset_ = offset; }

  double ScaleX() const { return sx_; }
  double ScaleY() const { return sy_; }
  // The scaled drawing size that SetClientSize arrived at.
  QSize Size() const { return {width_, height_}; }
  int CaptureZoom() const { return captureZoom_; }

  // Sets the scale factors from a client size, keeping the face's aspect ratio and a
  // minimum scale (0.5 for the face, 1.0 for a display window). False when a scale hit
  // the minimum.
  bool SetClientSize(int width, int height, bool force);
  // Both scale factors at once (not below the minimum scale), and the drawing size they give.
  void SetScale(double scale);
  // A screen without room for the face at its minimum scale: the face may go down to
  // `scale` from now on.
  void LowerMinimumScale(double scale) { minimumScale_ = std::min(minimumScale_, scale); }
  double MinimumScale() const { return minimumScale_; }

  // Adjusts a window rectangle being sized by one of the Windows sizing edges (1 left,
  // 2 right, 3 top, 4 top-left, 5 top-right, 6 bottom, 7 bottom-left, 8 bottom-right) to
  // the face's aspect; the rectangle's x, y, width and height stand for Windows' left,
  // top, right - left and bottom - top. Other edges leave it alone.
  void SizeRectForEdge(int edge, QRect& rect, int nonClientWidth, int nonClientHeight);

  QSize BaseSize() const;
  QSize DotAreaSize() const;
  QPoint LcdOrigin() const;
  QPoint IndicatorRowOrigin() const;

  // Paints the status indicators and the dots; blank shows only the dots' background.
  void RenderLcd(QPainter* painter, PixelBufferView pixels, bool blank);
  // The part of the window that RenderLcd paints differently for `after` than for `before`
  // (each with its blank flag): the indicators that changed and the band of changed dots,
  // widened by what the smoothing of scaled dots spreads. Empty when nothing changed.
  QRect LcdChangedRect(PixelBufferView before, bool blankBefore, PixelBufferView after, bool blankAfter) const;

  // The display as a picture of 192 z + 2 by 90 z + 2 pixels (zoom z 1 to 3, any other
  // value taken as 1 and kept as the capture zoom): the indicators, the dots copied
  // without smoothing and, with frame, a one-pixel black outline.
  QImage CaptureLcdPicture(PixelBufferView pixels, int zoom, bool frame, bool blank);
  // The same picture, put on the clipboard.
  void CaptureLcd(PixelBufferView pixels, int zoom, bool frame, bool blank);

  // Writes the grey levels of rows 1 to 63 of the snapshot into a 192 x 63 picture:
  // level 0 leaves the background, levels 1, 2, 3 become 0xAA, 0x55, 0x00 in every colour
  // channel. False (and nothing written) for pictures under 8 bits per pixel.
  static bool LcdDotsToBitmap(const std::uint8_t* snapshot, QImage& picture);

  // Draws indicator `indicator`'s lit or unlit picture for its rectangle in the row picture
  // (a capture rectangle of the capture zoom, or a zoom-3 rectangle on screen).
  void IndicatorBlit(int indicator, bool lit, const IndicatorRect& rect, bool capture);

  // The monitors, as the screens were at the last refresh.
  static void RefreshMonitorList();
  // The work area of the first monitor containing (x, y), negative coordinates counting
  // as 0; otherwise monitor 0's work area and false (and nothing without monitors).
  static bool WorkAreaAt(QRect& workArea, int x, int y);

 private:
  void IndicatorBlitScreen(int indicator, bool lit, const IndicatorRect& rect);
  // Where IndicatorBlitScreen draws the indicator of a zoom-3 rectangle.
  QRect IndicatorScreenRect(const IndicatorRect& rect) const;
  void IndicatorBlitCapture(int indicator, bool lit, const IndicatorRect& rect);

  QPainter* targetPainter_ = nullptr;   // only while RenderLcd paints the indicators
  QPainter* capturePainter_ = nullptr;  // only while a capture is painted
  bool displayOnly_;
  QWidget* window_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int captureZoom_ = 1;
  int indicatorHeight_;
  int offset_ = 0;
  double sx_ = 1.0;
  double sy_ = 1.0;
  double minimumScale_;
  // The dots last scaled for the screen and their picture: the display is drawn again far
  // more often than it changes (every exposure, every key wait), so one scaling serves all.
  std::array<std::uint8_t, kPixelBufferSize> scaledSource_{};
  QImage scaledDots_;
};
