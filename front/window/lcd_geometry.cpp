/*
 * Computes the pixel sizes of the indicator row and of a captured display picture, and hands each
 * status indicator, with its lit state and rectangle, to a painter the caller supplies. Every
 * method is static and keeps no state.
 */
#include "front/window/lcd_geometry.h"

int LcdGeometry::IndicatorRowHeight(int index, bool capture) {
  int zoom = 0;  // the screen row
  if (capture) zoom = (index >= 1 && index <= 3) ? index : (index == 0 ? 1 : 0);
  return zoom == 0 ? kScreenIndicatorRowHeight : kCaptureIndicatorRowHeightPerZoom * zoom;
}

void LcdGeometry::PaintStatusIndicators(const std::uint8_t* row0, bool capture, int zoom,
                                        const IndicatorPainter& paint) {
  if (zoom < 1 || zoom > 3) zoom = 2;
  // On screen the zoom-3 rectangles are used whatever `zoom` says.
  const int rectZoom = capture ? zoom : 3;
  for (int i = 0; i < kIndicatorCount; ++i) {
    const IndicatorRect& rect = IndicatorRectTable[i][rectZoom - 1];
    if (rect.empty()) continue;
    paint(i, row0[IndicatorPixelX(i)] != 0, rect);
  }
}

int LcdGeometry::LcdPixelSize(int zoom, int indicatorHeight, int& width, int& height) {
  // Example: zoom 2 with a 50-pixel indicator row gives width 192·2+2 = 386 and height 63·2+50+4+2
  // = 182, and the return value is 56.
  width = kLcdDotColumns * zoom + 2;
  height = kLcdDotRows * zoom + indicatorHeight + 2 * zoom + 2;
  return indicatorHeight + 2 * zoom + 2;
}

int LcdGeometry::LayoutMetric(int index, bool horizontal, int extra, int layout) {
  switch (layout) {
    case 0:
      return horizontal ? index : extra + 3;
    case 2:
      return horizontal ? 1 : 2 * index + extra + 1;
    default:
      return horizontal ? kFaceDotAreaX : extra + kFaceDotAreaY;
  }
}
