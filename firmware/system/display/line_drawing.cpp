/*
 * Draws lines as single page pixels: DrawLine plots the start point itself, and WalkLine hands
 * every later point to LinePoint.
 */
#include "firmware/system/display/line_drawing.h"

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/page_writers.h"

namespace fw {
namespace {

void LinePoint(int x, int y) {
  // A negative x would round to byte column 0 and give a negative shift, so it is dropped here;
  // WriteGreyByte drops the other off-page points.
  if (x < 0) return;
  WriteGreyByte(y, x / 8, 0xFF, static_cast<uint8_t>(0x80 >> (x % 8)));
}

}  // namespace

void DrawLine(int x0, int y0, int x1, int y1) {
  LinePoint(x0, y0);
  WalkLine(x0, y0, x1, y1, LinePoint);
}

void DrawLineInGrey(int x0, int y0, int x1, int y1, uint8_t level) {
  GradationType = level;
  DrawLine(x0, y0, x1, y1);
  GradationType = 3;
}

}  // namespace fw
