/*
 * Plots single pixels straight into both planes of the drawing page, without the byte writers or
 * bWriteType. The graph line styles are built on top of PlotPixel, with graph_lineCount as a
 * running point counter.
 */
#include "firmware/system/display/pixel_drawing.h"

#include "firmware/apps/graph/graph_work.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/page_writers.h"

namespace fw {
namespace {

void PlotBlock(int x, int y, uint8_t level) {
  PlotPixel(x, y, level);
  // For example, a block at (1, 5) draws only (1, 5) and (1, 4).
  if (y > 1) PlotPixel(x, y - 1, level);
  if (x > 1) {
    PlotPixel(x - 1, y, level);
    if (y > 1) PlotPixel(x - 1, y - 1, level);
  }
}

}  // namespace

void PlotPixel(int x, int y, uint8_t level) {
  // Row 0 is refused on every page here, while the byte writers refuse it only in the first page.
  if (x < 0 || x >= kPageWidth || y < 1 || y >= kPageRows) return;
  const PagePlanes page = DrawingPage();
  const int at = y * kPageRowBytes + x / 8;
  const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
  const GreySources grey = GreyLevelPlanes(level);
  // Each plane's bit is set where the grey level has that plane and cleared where it lacks it, so
  // level 2 clears plane 1 and sets plane 2.
  page.plane1[at] = static_cast<uint8_t>(grey.plane1 ? page.plane1[at] | bit : page.plane1[at] & ~bit);
  page.plane2[at] = static_cast<uint8_t>(grey.plane2 ? page.plane2[at] | bit : page.plane2[at] & ~bit);
}

void PlotStyledPixel(int x, int y, uint8_t style, uint8_t level) {
  if (x < 1 || x >= kPageWidth || y < 1 || y >= kPageRows) return;
  // The counter advances for every accepted point, drawn or not, so the broken and dotted patterns
  // keep their phase along the curve.
  const uint32_t count = graph_lineCount;
  graph_lineCount = count + 1;
  switch (style) {
    case LineStyleThick:
      PlotBlock(x, y, level);
      return;
    case LineStyleBroken:
      if (count % 4 == 0) PlotBlock(x, y, level);
      return;
    case LineStyleDotted:
      if (count % 2 == 0) PlotPixel(x, y, level);
      return;
    default:
      PlotPixel(x, y, level);
      return;
  }
}

}  // namespace fw
