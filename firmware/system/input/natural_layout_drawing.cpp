/*
 * Layout-space drawing primitives: each shifts its coordinates by LayoutScrollX and LayoutScrollY,
 * keeps to columns bDispLocateX-191 and rows 0-63, and draws only in the draw pass. DrawLayoutText
 * still returns its width in every pass, so the measuring and drawing code can share the same
 * calls. Lines are cut against the columns first and then the rows, with rounded interpolation.
 * The root, absolute-value, sum-sign and sized-bracket shapes are built from these lines and
 * pixels.
 */
#include "firmware/system/input/natural_layout_drawing.h"

#include <array>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/line_drawing.h"
#include "firmware/system/display/pixel_drawing.h"
#include "firmware/system/display/styled_string.h"
#include "firmware/system/display/token_text_drawing.h"
#include "firmware/system/text/charset.h"

namespace fw {
namespace {

constexpr int kLastColumn = 191;
constexpr int kLastRow = 63;
// A text whose top row lies this far above the page still reaches into it.
constexpr int kTallestGlyph = 14;
constexpr int kNarrowSpaceAdvance = 4;
constexpr int kNarrowCellSaving = 2;

bool Drawing() {
  return LayoutPass == LayoutPassDraw;
}

int ShownColumn(int x) {
  return x - LayoutScrollX;
}
int ShownRow(int y) {
  return y - LayoutScrollY;
}

// a / d rounded to nearest, halves upward, for any signs.
int RoundedQuotient(int numerator, int divisor) {
  if (divisor < 0) {
    numerator = -numerator;
    divisor = -divisor;
  }
  // This computes floor(n/d + 1/2) as floor((2n + d) / 2d). The negative branch rounds toward
  // minus infinity because C++ division truncates: 7/2 gives 16/4 = 4, and -7/2 gives -(15/4) =
  // -3.
  const int twice = 2 * numerator + divisor;
  const int step = 2 * divisor;
  return twice >= 0 ? twice / step : -((-twice + step - 1) / step);
}

// Cuts the segment where it leaves lo..hi along a; false when it lies wholly outside.
bool ClipAlong(int& a0, int& b0, int& a1, int& b1, int lo, int hi) {
  if ((a0 < lo && a1 < lo) || (a0 > hi && a1 > hi)) return false;
  // The original ends are kept so that the second cut interpolates along the same full segment
  // after the first end has moved.
  const int sa0 = a0, sb0 = b0, sa1 = a1, sb1 = b1;
  const auto cut = [&](int& a, int& b) {
    const int bound = a < lo ? lo : a > hi ? hi : a;
    if (bound == a) return;
    b = ClipInterpolate(sa0, sb0, sa1, sb1, bound);
    a = bound;
  };
  cut(a0, b0);
  cut(a1, b1);
  return true;
}

}  // namespace

int LayoutTextHeight() {
  return bFontSize == kFontSmall9 ? 10 : 14;
}
int LayoutTextDescent() {
  return LayoutTextHeight() / 2;
}
int LayoutCellWidth() {
  return bFontSize == kFontSmall9 ? 6 : 11;
}
LayoutBox LayoutTextBox(int width) {
  return LayoutBox{width, LayoutTextHeight(), LayoutTextDescent()};
}

int DrawLayoutText(std::string_view text, int x, int y, uint8_t level) {
  const int width = TextPixelWidth(text);
  if (!Drawing()) return width;
  const int top = ShownRow(y - LayoutTextDescent());
  // Text lying wholly above or below the page is skipped, but its width is still returned so the
  // layout keeps advancing.
  if (top < -kTallestGlyph || top > kLastRow) return width;
  const int cell = LayoutCellWidth();
  const int first_shown = LayoutScrollX + bDispLocateX;
  std::size_t at = 0;
  int column = x;
  // Characters that start left of the first shown column are skipped by their advance. A narrow
  // space moves 4 pixels. A narrow cell is two bytes and two pixels short of a cell. Bytes 0xF0
  // and above begin a two-byte character.
  while (at < text.size() && text[at] != 0 && column < first_shown) {
    const auto byte = static_cast<uint8_t>(text[at]);
    if (byte == kCharNarrowSpace) {
      column += kNarrowSpaceAdvance;
      at += 1;
    } else if (byte == kCharNarrowCell) {
      column += cell - kNarrowCellSaving;
      at += 2;
    } else {
      column += cell;
      at += byte >= 0xF0 ? 2 : 1;
    }
  }
  // Nothing is drawn when the text ran out or its first remaining character starts past column
  // 191.
  if (at >= text.size() || ShownColumn(column) > kLastColumn) return width;
  DrawStringStyled(ShownColumn(column), top, text.substr(at), level);
  return width;
}

int DrawTokenNameInLayout(uint16_t code, int x, int y, uint8_t level) {
  std::array<char, 36> text{};
  CharCodeToText(code, text);
  std::string_view name(text.data());
  // The name's last character is the opening bracket that the layout draws to size.
  if (!name.empty()) name.remove_suffix(1);
  return DrawLayoutText(name, x, y, level);
}

int ClipInterpolate(int a0, int b0, int a1, int b1, int a) {
  // A segment with no extent along a has one value of b; returning it avoids dividing by zero.
  if (a1 == a0) return b0;
  return b0 + RoundedQuotient((b1 - b0) * (a - a0), a1 - a0);
}

void DrawLayoutLine(int x0, int y0, int x1, int y1, uint8_t level) {
  if (!Drawing()) return;
  x0 = ShownColumn(x0);
  x1 = ShownColumn(x1);
  y0 = ShownRow(y0);
  y1 = ShownRow(y1);
  if (!ClipAlong(x0, y0, x1, y1, bDispLocateX, kLastColumn)) return;
  // The same clip is applied with the coordinates swapped, cutting against the rows.
  if (!ClipAlong(y0, x0, y1, x1, 0, kLastRow)) return;
  DrawLineInGrey(x0, y0, x1, y1, level);
}

void DrawLayoutHLine(int x0, int x1, int y, uint8_t level) {
  DrawLayoutLine(x0, y, x1, y, level);
}

void DrawLayoutVLine(int x, int y0, int y1, uint8_t level) {
  DrawLayoutLine(x, y0, x, y1, level);
}

void PlotLayoutPixel(int x, int y, uint8_t level) {
  if (!Drawing()) return;
  x = ShownColumn(x);
  y = ShownRow(y);
  if (x < bDispLocateX || x > kLastColumn || y < 0 || y > kLastRow) return;
  PlotPixel(x, y, level);
}

void DrawRootOrAbs(RootOrAbs shape, int x, int y, const LayoutBox& box, uint8_t level) {
  const int bottom = box.Bottom(y);
  const int top = box.Top(y);
  if (shape == RootOrAbs::Abs) {
    // Two bars two pixels wide, one at each side, stopping two rows above the bottom.
    for (const int column : {x + 2, x + 3, x + box.width - 3, x + box.width - 2})
      DrawLayoutVLine(column, top, bottom - 2, level);
    return;
  }
  // The tick rises, then falls to 3 rows above the bottom. A pixel marks the tip, then the long
  // stroke climbs to the top and the bar runs to 3 columns short of the box's right edge.
  DrawLayoutLine(x + 3, bottom - 8, x + 4, bottom - 10, level);
  DrawLayoutLine(x + 4, bottom - 10, x + 6, bottom - 3, level);
  PlotLayoutPixel(x + 6, bottom - 2, level);
  DrawLayoutLine(x + 6, bottom - 3, x + 8, top, level);
  DrawLayoutHLine(x + 8, x + box.width - 3, top, level);
}

void DrawSumSignHalf(int x, int edge_row, int middle_row, uint8_t level) {
  // With +1 for the top half and -1 for the bottom half, the diagonal starts one row inside the
  // bar and runs toward the middle.
  const int inward = middle_row > edge_row ? 1 : -1;
  DrawLayoutHLine(x, x + kSumSignWidth - 1, edge_row, level);
  DrawLayoutLine(x + 1, edge_row + inward, x + kSumSignWidth / 2, middle_row, level);
}

void DrawSumSign(int x, int top, int bottom, uint8_t level) {
  // Integer midpoint, for example top 100 and bottom 111 give row 105.
  const int middle = (top + bottom) / 2;
  DrawSumSignHalf(x, top, middle, level);
  DrawSumSignHalf(x, bottom, middle, level);
}

void DrawSizedBracket(int x, int y, const LayoutBox& content, bool opening, uint8_t level) {
  // Content no taller than a line of text takes the bracket glyph itself.
  if (content.height <= LayoutTextHeight()) {
    DrawLayoutText(opening ? "(" : ")", x, y, level);
    return;
  }
  const int top = content.Top(y);
  const int bottom = content.Bottom(y);
  // The stroke stands mid-cell, with serifs 2 pixels toward the content. In a cell 11 wide the
  // stroke is at x + 5, and an opening bracket's serifs reach x + 7.
  const int stroke = x + LayoutCellWidth() / 2;
  const int end = opening ? stroke + 2 : stroke - 2;
  DrawLayoutVLine(stroke, top + 1, bottom - 1, level);
  DrawLayoutHLine(stroke, end, top, level);
  DrawLayoutHLine(stroke, end, bottom, level);
}

}  // namespace fw
