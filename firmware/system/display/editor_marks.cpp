/*
 * Draws the grid separator and the editor brace pixel by pixel through PlotPixel, in whatever
 * GradationType holds when each pixel is plotted.
 */
#include "firmware/system/display/editor_marks.h"

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/pixel_drawing.h"

namespace fw {

namespace {

constexpr int kSeparatorTop = 11;

void Plot(int x, int y) {
  PlotPixel(x, y, GradationType);
}

// A 2 x 2 block whose top-left pixel is (x, y).
void Block(int x, int y) {
  Plot(x, y);
  Plot(x + 1, y);
  Plot(x, y + 1);
  Plot(x + 1, y + 1);
}

void Stem(int x, int from, int to) {
  for (int y = from; y <= to; ++y) Plot(x, y);
}

}  // namespace

void DrawGridSeparator(int x, int bottom, uint8_t flags) {
  Stem(x, kSeparatorTop, bottom);
  Stem(x + 1, kSeparatorTop, bottom);
  if (flags & SeparatorTopRight) Block(x + 2, kSeparatorTop);
  // Blocks at x - 2 and x + 2 lie flush against the two-pixel stem at x and x + 1.
  if (flags & SeparatorTopLeft) Block(x - 2, kSeparatorTop);
  // The bottom blocks cover rows bottom - 1 and bottom, level with the stem's end.
  if (flags & SeparatorBottomRight) Block(x + 2, bottom - 1);
  if (flags & SeparatorBottomLeft) Block(x - 2, bottom - 1);
}

void DrawEditorBracket(int top, int x, int bottom, int marked) {
  // Upper curl, stem down to the point, the point, stem on to the lower curl.
  Plot(x + 3, top);
  Plot(x + 2, top + 1);
  // The stem stops one row above `marked`, so the point at column x stands one column left of it.
  Stem(x + 1, top + 2, marked - 1);
  Plot(x, marked);
  Stem(x + 1, marked + 1, bottom - 2);
  Plot(x + 2, bottom - 1);
  Plot(x + 3, bottom);
}

}  // namespace fw
