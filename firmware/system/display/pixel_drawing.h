// Single pixels: the plain dot and the dot in a graph line style.
#pragma once

#include <cstdint>

namespace fw {

// Sets pixel (x, y) of the drawing page to a grey level (0 and any value above 3 clear it),
// in both planes, whatever bWriteType is. Nothing unless x <= 191 and 1 <= y <= 63.
void PlotPixel(int x, int y, uint8_t level);

// Graph line styles.
inline constexpr uint8_t LineStyleThin = 0;
inline constexpr uint8_t LineStyleThick = 1;
inline constexpr uint8_t LineStyleBroken = 2;
inline constexpr uint8_t LineStyleDotted = 3;

// One point of a curve in a line style: thick draws the 2 x 2 block up and left of (x, y)
// (as far as it stays off column 0 and row 0), broken draws that block on every fourth
// point, dotted the dot on every second; any other style the dot. Points inside
// 1 <= x <= 191, 1 <= y <= 63 advance graph_lineCount, the others are ignored.
void PlotStyledPixel(int x, int y, uint8_t style, uint8_t level);

}  // namespace fw
