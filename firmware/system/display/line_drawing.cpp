#include "firmware/system/display/line_drawing.h"

#include <cstdlib>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/page_writers.h"

namespace fw {
namespace {

void LinePoint(int x, int y) {
  if (x < 0) return;
  WriteGreyByte(y, x / 8, 0xFF, static_cast<uint8_t>(0x80 >> (x % 8)));
}

}  // namespace

void DrawLine(int x0, int y0, int x1, int y1) {
  const int dx = x1 - x0;
  const int dy = y1 - y0;
  const bool y_major = std::abs(dx) < std::abs(dy);
  int major = y_major ? y0 : x0;
  int minor = y_major ? x0 : y0;
  const int major_step = (y_major ? dy : dx) < 0 ? -1 : 1;
  const int minor_step = (y_major ? dx : dy) < 0 ? -1 : 1;
  const int steps = std::abs(y_major ? dy : dx);
  const int minor_length = std::abs(y_major ? dx : dy);

  LinePoint(x0, y0);
  int error = steps;
  for (int i = 0; i < steps; ++i) {
    major += major_step;
    error -= 2 * minor_length;
    if (error < 0) {
      minor += minor_step;
      error += 2 * steps;
    }
    if (y_major) {
      LinePoint(minor, major);
    } else {
      LinePoint(major, minor);
    }
  }
}

void DrawLineInGrey(int x0, int y0, int x1, int y1, uint8_t level) {
  GradationType = level;
  DrawLine(x0, y0, x1, y1);
  GradationType = 3;
}

}  // namespace fw
