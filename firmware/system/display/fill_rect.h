// Filled rectangles in the drawing page.
#pragma once

namespace fw {

// Fills width x height pixels from (x, y) with ones (on non-zero) or zeros, in
// GradationType and under bWriteType; a full-width clear (x 0, width 192, on 0) zeroes the
// rows of both planes whatever the write type and grey level. Nothing when the rectangle
// is empty or does not lie inside the 192 x 64 page.
void FillRect(int x, int y, int width, int height, int on);

}  // namespace fw
