// The model data of this calculator: the sizes of its display pictures and the painting
// of its status indicators, for the DisplayManager it works for.
#pragma once

#include <cstdint>

class DisplayManager;

class LcdGeometry {
 public:
  explicit LcdGeometry(DisplayManager& owner) : owner_(owner) {}

  // Height of an indicator-row picture: the screen row (75) without capture; with capture
  // the row of zoom `index` 1 to 3 (25, 50, 75), index 0 counting as zoom 1 and any other
  // index as the screen row.
  static int IndicatorRowHeight(int index, bool capture);

  // Paints the 24 indicators from display row 0 (indicator i lit when pixel 8 i + 7 is not
  // 0) through the owner's indicator blit: with capture the rectangles of `zoom` (outside
  // 1 to 3 counting as 2), on screen those of zoom 3. Indicators without a rectangle
  // (0, 2, 20, 23) are never painted.
  void PaintStatusIndicators(const std::uint8_t* row0, bool capture, int zoom);

  // Size of a captured picture: a one-pixel frame, the indicator row and the dots.
  // Returns the height's increment over the dots.
  static int LcdPixelSize(int zoom, int indicatorHeight, int& width, int& height);

  // One coordinate of the dot area's origin for a layout: 0 display window, 2 capture,
  // any other the face.
  static int LayoutMetric(int index, bool horizontal, int extra, int layout);

 private:
  DisplayManager& owner_;
};
