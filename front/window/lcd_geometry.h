// The model data of this calculator: the sizes of its display pictures and where its
// status indicators go. It knows nothing of windows: whoever paints passes the painting in.
#pragma once

#include <cstdint>
#include <functional>

#include "front/face/face_layout.h"

class LcdGeometry {
 public:
  // Paints indicator `indicator`, lit or not, at its rectangle of the row picture.
  using IndicatorPainter = std::function<void(int indicator, bool lit, const IndicatorRect& rect)>;

  // Height of an indicator-row picture: the screen row (75) without capture; with capture
  // the row of zoom `index` 1 to 3 (25, 50, 75), index 0 counting as zoom 1 and any other
  // index as the screen row.
  static int IndicatorRowHeight(int index, bool capture);

  // Hands the 24 indicators from display row 0 (indicator i lit when pixel 8 i + 7 is not
  // 0) to `paint`: with capture the rectangles of `zoom` (outside 1 to 3 counting as 2), on
  // screen those of zoom 3. Indicators without a rectangle (0, 2, 20, 23) are never painted.
  static void PaintStatusIndicators(const std::uint8_t* row0, bool capture, int zoom,
                                    const IndicatorPainter& paint);

  // Size of a captured picture: a one-pixel frame, the indicator row and the dots.
  // Returns the height's increment over the dots.
  static int LcdPixelSize(int zoom, int indicatorHeight, int& width, int& height);

  // One coordinate of the dot area's origin for a layout: 0 display window, 2 capture,
  // any other the face.
  static int LayoutMetric(int index, bool horizontal, int extra, int layout);
};
