// Straight lines in the drawing page.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace fw {

// The points of the line from (x0, y0) to (x1, y1) after the first, in order: the longer
// axis (x on a tie) steps one pixel at a time and the other follows the doubled error term,
// so the walk gives max(|dx|, |dy|) points. Each goes to point(x, y).
template <typename Point>
void WalkLine(int x0, int y0, int x1, int y1, Point point) {
  const int dx = x1 - x0;
  const int dy = y1 - y0;
  const bool y_major = std::abs(dx) < std::abs(dy);
  int major = y_major ? y0 : x0;
  int minor = y_major ? x0 : y0;
  const int major_step = (y_major ? dy : dx) < 0 ? -1 : 1;
  const int minor_step = (y_major ? dx : dy) < 0 ? -1 : 1;
  const int steps = std::abs(y_major ? dy : dx);
  const int minor_length = std::abs(y_major ? dx : dy);
  int error = steps;
  for (int i = 0; i < steps; ++i) {
    major += major_step;
    error -= 2 * minor_length;
    if (error < 0) {
      minor += minor_step;
      error += 2 * steps;
    }
    if (y_major) {
      point(minor, major);
    } else {
      point(major, minor);
    }
  }
}

// A line from (x0, y0) to (x1, y1), both end points included, in GradationType and under
// bWriteType. The longer axis (x on a tie) steps one pixel at a time, so a line has
// max(|dx|, |dy|) + 1 points; points off the page are skipped.
void DrawLine(int x0, int y0, int x1, int y1);
// The same in a given grey level; GradationType is 3 afterwards.
void DrawLineInGrey(int x0, int y0, int x1, int y1, uint8_t level);

}  // namespace fw
