// Where things lie on the face picture and in the indicator row. Plain data, no Qt.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The face picture and what it frames, in face-picture pixels before scaling.
inline constexpr int kFaceWidth = 500;
inline constexpr int kFaceHeight = 1011;
inline constexpr int kFaceIndicatorRowX = 58;  // drawn at two thirds of the screen row picture
inline constexpr int kFaceIndicatorRowY = 144;
inline constexpr int kFaceDotAreaX = 58;  // the dots at twice the display's size
inline constexpr int kFaceDotAreaY = 196;
inline constexpr int kFaceKeypadTop = 378;

// The display: 192 x 63 dots below a row of 24 status indicators.
inline constexpr int kLcdDotColumns = 192;
inline constexpr int kLcdDotRows = 63;
inline constexpr int kIndicatorCount = 24;

// Heights of the indicator-row pictures: the screen row (also used by the pop-up display)
// and the capture rows at zoom 1 to 3.
inline constexpr int kScreenIndicatorRowWidth = 576;
inline constexpr int kScreenIndicatorRowHeight = 75;
inline constexpr int kCaptureIndicatorRowHeightPerZoom = 25;

// Right and bottom are exclusive; an empty rectangle means the model has no such indicator.
struct IndicatorRect {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
  constexpr bool empty() const { return right <= left || bottom <= top; }
};

// [indicator][zoom - 1]: each indicator's place inside the indicator-row picture of a zoom.
extern const std::array<std::array<IndicatorRect, 3>, kIndicatorCount> IndicatorRectTable;

// Indicator i is lit when pixel 8 i + 7 of display row 0 is not 0.
inline constexpr int IndicatorPixelX(int indicator) {
  return 8 * indicator + 7;
}
