// Straight lines in the drawing page.
#pragma once

#include <cstdint>

namespace fw {

// A line from (x0, y0) to (x1, y1), both end points included, in GradationType and under
// bWriteType. The longer axis (x on a tie) steps one pixel at a time, so a line has
// max(|dx|, |dy|) + 1 points; points off the page are skipped.
void DrawLine(int x0, int y0, int x1, int y1);
// The same in a given grey level; GradationType is 3 afterwards.
void DrawLineInGrey(int x0, int y0, int x1, int y1, uint8_t level);

}  // namespace fw
