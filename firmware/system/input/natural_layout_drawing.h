// Drawing in layout space: the primitives subtract LayoutScrollX and LayoutScrollY, keep
// to columns bDispLocateX-191 and rows 0-63, and draw only in the draw pass. Each takes
// its grey level and leaves GradationType at 3.
#pragma once

#include <cstdint>
#include <string_view>

#include "firmware/system/input/natural_layout_state.h"

namespace fw {

// Rows and cells of a text run in the current font: 14 rows (descent 7) and 11 pixels in
// the large font, 10 rows (descent 5) and 6 pixels in the small one.
int LayoutTextHeight();
int LayoutTextDescent();
int LayoutCellWidth();
LayoutBox LayoutTextBox(int width);

// A text whose base row is y; answers its width. Characters left of the shown columns are
// skipped a cell at a time.
int DrawLayoutText(std::string_view text, int x, int y, uint8_t level);
// The name of a function token without its final opening bracket; answers its width.
int DrawTokenNameInLayout(uint16_t code, int x, int y, uint8_t level);

// The other coordinate of the point at `a` on the segment (a0, b0)-(a1, b1), rounded to
// nearest; b0 when the segment has no extent along a.
int ClipInterpolate(int a0, int b0, int a1, int b1, int a);

void DrawLayoutLine(int x0, int y0, int x1, int y1, uint8_t level);
void DrawLayoutHLine(int x0, int x1, int y, uint8_t level);
void DrawLayoutVLine(int x, int y0, int y1, uint8_t level);
void PlotLayoutPixel(int x, int y, uint8_t level);

// The radical sign of a square root, or the two bars of an absolute value, around the box
// of the whole element at (x, base row y).
enum class RootOrAbs { Root, Abs };
void DrawRootOrAbs(RootOrAbs shape, int x, int y, const LayoutBox& box, uint8_t level);

// The sum sign, 13 pixels wide, from row `top` to row `bottom`: two halves, each a bar on
// its edge row and a diagonal to the middle.
inline constexpr int kSumSignWidth = 13;
void DrawSumSign(int x, int top, int bottom, uint8_t level);
void DrawSumSignHalf(int x, int edge_row, int middle_row, uint8_t level);

// A bracket as high as `content` (whose base row is y), one cell wide: the character itself
// for a content no taller than a text run, else a stroke with short ends.
void DrawSizedBracket(int x, int y, const LayoutBox& content, bool opening, uint8_t level);

}  // namespace fw
