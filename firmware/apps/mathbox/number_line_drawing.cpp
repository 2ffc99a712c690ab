// The number line's view: the graduated axis with its labels, and each defined line above it
// as a ray, a point or a segment with open or filled end marks.
#include <array>
#include <cstring>
#include <string_view>

#include "firmware/apps/mathbox/mathbox_steps.h"
#include "firmware/apps/mathbox/number_line.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/bitmap_blits.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/line_drawing.h"
#include "firmware/system/display/pixel_drawing.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/screens/menu_values.h"

namespace fw {
namespace {

// The glyph codes DrawGlyph draws for the left and right arrows at the axis ends and on rays.
constexpr uint16_t LeftArrow = 0x9F;
constexpr uint16_t RightArrow = 0x9E;
constexpr int AxisRow = 32;
// Ticks run every 10 columns from 13 to 173, 17 ticks and 16 graduations, with 93 in the middle;
// columns 11 and 180 stand for values beyond either end.
constexpr int FirstTick = 13;
constexpr int LastTick = 173;
constexpr int LeftOutside = 11;
constexpr int RightOutside = 180;
constexpr int LabelRow = 38;
constexpr int CaptionRow = 50;
constexpr uint8_t LabelDigits = 6;

// Text art of a picture row, '#' for a set pixel, as the bytes of one plane.
template <std::size_t Rows>
constexpr std::array<uint8_t, Rows> PictureRows(const std::array<std::string_view, Rows>& art) {
  // Only the first eight characters of a row count. Column c sets bit 0x80 >> c, so the leftmost
  // character is the high bit, and "##   " becomes 0xC0.
  std::array<uint8_t, Rows> bytes{};
  for (std::size_t r = 0; r < Rows; ++r)
    for (std::size_t c = 0; c < art[r].size() && c < 8; ++c)
      if (art[r][c] == '#') bytes[r] |= static_cast<uint8_t>(0x80 >> c);
  return bytes;
}

// The right end of the axis, centred on the axis row.
constexpr auto Arrowhead = PictureRows<7>({
    "#    ",
    "##   ",
    "###  ",
    "#####",
    "###  ",
    "##   ",
    "#    ",
});

// Where a bound falls relative to the ticks. Gone marks a segment whose two bounds both lie past
// the same end, so nothing of it can be seen.
enum Class { Gone = 0, Inside = 1, Left = 2, Right = 3 };

uint16_t TypeOf(const emu::RamArea& line) {
  return NumberLineTypeOf(line);
}

BcdNumber Bound(const emu::RamArea& line, uint16_t offset) {
  BcdNumber value;
  std::memcpy(value.data(), line.Data() + offset, BcdBytes);
  return value;
}

// x_of_width turns the label's character count into its left column, so each caller picks its own
// alignment.
void DrawLabel(const BcdNumber& value, int x_of_width(int)) {
  std::array<char, 50> text{};
  FormatMenuItemValue(text, value, 0, LabelDigits);
  const int width = static_cast<int>(std::strlen(text.data()));
  DrawString(x_of_width(width), LabelRow, text.data());
}

// Draws the axis, with its end arrows, ticks and the three labels for min, centre and max. The
// arrowhead is blitted from row 29, which puts its fourth row, the widest, on row 32, the axis
// row.
void DrawAxis(const NumberLineWindow& window) {
  bFontSize = kFontLarge;
  GradationType = 2;
  DrawGlyph(0, 26, LeftArrow);
  DrawGlyph(181, 26, RightArrow);
  GradationType = 3;
  BlitBitmapMasked(176, 29, 5, 7, Arrowhead.data(), Arrowhead.data());
  DrawLine(LeftOutside, AxisRow, 178, AxisRow);
  // Every tick is one pixel below the axis; 13, 93 and 173, the columns of min, centre and max,
  // get two pixels more.
  for (int x = FirstTick; x <= LastTick; x += 10) PlotPixel(x, AxisRow + 1, 3);
  for (int x : {FirstTick, 93, LastTick}) {
    PlotPixel(x, AxisRow + 2, 3);
    PlotPixel(x, AxisRow + 3, 3);
  }
  bFontSize = kFontSmall9;
  const uint8_t disp_type = bSetDispType;
  // The display type is set to 0 while the labels are formatted and is put back afterwards.
  bSetDispType = 0;
  DrawLabel(window.min, [](int) { return 12; });
  // The centre label is centred on column 93, and the max label ends at column 174, assuming
  // 6-pixel characters.
  DrawLabel(window.center, [](int w) { return 93 - 3 * w; });
  DrawLabel(window.max, [](int w) { return 174 - 6 * w; });
  bSetDispType = disp_type;
}

// The drawing reads the window as RunNumberLineView last stored it and not the one it is working
// on.
NumberLineWindow ViewWindow() {
  NumberLineWindow window;
  std::memcpy(window.zoom.data(), line_result_data.zoomScale.Data(), BcdBytes);
  std::memcpy(window.center.data(), line_result_data.center.Data(), BcdBytes);
  std::memcpy(window.min.data(), line_result_data.min.Data(), BcdBytes);
  std::memcpy(window.max.data(), line_result_data.max.Data(), BcdBytes);
  std::memcpy(window.scale.data(), line_result_data.scaleSize.Data(), BcdBytes);
  return window;
}

}  // namespace

// kind 0 and 1 draw a 5-pixel mark and kind 2 and 3 a 7-pixel one; the odd kinds clear their
// inside and show an open end. Any kind above 3 draws nothing, and the grey level returns to 3
// afterwards.
void DrawEndMark(int x, int y, uint8_t kind, uint8_t level) {
  if (kind > 3) return;
  const int size = kind < 2 ? 5 : 7;
  GradationType = level;
  // The round shape: a full middle block and shorter strokes towards the sides.
  const int edge = size == 5 ? 1 : 2;
  DrawLine(x, y + edge, x, y + size - 1 - edge);
  DrawLine(x + size - 1, y + edge, x + size - 1, y + size - 1 - edge);
  if (size == 7) {
    DrawLine(x + 1, y + 1, x + 1, y + 5);
    DrawLine(x + 5, y + 1, x + 5, y + 5);
    FillRect(x + 2, y, 3, 7, 1);
  } else {
    FillRect(x + 1, y, 3, 5, 1);
  }
  if (kind == 1) {
    // The 5-pixel open mark clears the 3×3 block inside its outline.
    for (int dy = 1; dy <= 3; ++dy)
      for (int dx = 1; dx <= 3; ++dx) PlotPixel(x + dx, y + dy, 0);
  } else if (kind == 3) {
    // The 7-pixel open mark clears a plus of five pixels around its middle at (3, 3).
    for (const auto& [dx, dy] : {std::pair{3, 2}, std::pair{3, 4}, std::pair{2, 3}, std::pair{3, 3}, std::pair{4, 3}})
      PlotPixel(x + dx, y + dy, 0);
  }
  GradationType = 3;
}

// Draws one record at row y; an error from mapping a bound is returned, with the font put back on
// every return.
uint8_t DrawLineOnView(const emu::RamArea& line, int y, const NumberLineWindow& window, bool selected) {
  const uint16_t type = TypeOf(line);
  if (type > LastNumberLineType) return 0;
  const uint8_t font = bFontSize;
  bFontSize = kFontSmall9;
  int xa = 0;
  if (const uint8_t error = MapValueToPixel(xa, Bound(line, LineObcdAOffset), window); error != 0) {
    bFontSize = font;
    return error;
  }
  // MapValueToPixel gives 0 below min and 191 above max. Any column outside 13 to 173 is snapped
  // to 11 or 180 and classed as Left or Right.
  Class a = Inside;
  if (xa < FirstTick) {
    a = Left;
    xa = LeftOutside;
  } else if (xa > LastTick) {
    a = Right;
    xa = RightOutside;
  }
  int xb = 0;
  Class b = Inside;
  if (type >= FirstTwoBoundLineType) {
    if (const uint8_t error = MapValueToPixel(xb, Bound(line, LineObcdBOffset), window); error != 0) {
      bFontSize = font;
      return error;
    }
    if (xb > LastTick) {
      // Both bounds past the right end gives Gone, and so does both past the left.
      b = a == Right ? Gone : Right;
      xb = RightOutside;
    } else if (xb < FirstTick) {
      b = a == Left ? Gone : Left;
      xb = LeftOutside;
    }
  }
  // The selected line uses full grey and a stroke three rows thick; the others use grey 2 and a
  // single row.
  const uint8_t g = selected ? 3 : 2;
  const auto stroke = [&](int x1, int x2) {
    DrawLineInGrey(x1, y, x2, y, g);
    if (selected) {
      DrawLineInGrey(x1, y - 1, x2, y - 1, g);
      DrawLineInGrey(x1, y + 1, x2, y + 1, g);
    }
  };
  const auto mark = [&](int x, bool closed) {
    const uint8_t kind = static_cast<uint8_t>((selected ? 2 : 0) + (closed ? 0 : 1));
    // Offsetting by g centres the mark on x. A selected 7-pixel mark starts 3 to the left, so x−3
    // to x+3; an unselected 5-pixel mark spans x−2 to x+2.
    DrawEndMark(x - g, y - g, kind, g);
  };
  const auto arrow = [&](int x, uint16_t code) {
    GradationType = g;
    DrawGlyph(x, y - 4, code);
    GradationType = 3;
  };
  switch (type) {
    case 0:
    case 1:
      // Types 0 and 1 are rays to the left. A bound past the right end still draws the whole
      // stroke but no mark, and type 1 gets a filled mark and type 0 an open one.
      if (a == Inside || a == Right) {
        if (xa > FirstTick) arrow(10, LeftArrow);
        stroke(15, xa);
        if (a == Inside) mark(xa, type == 1);
      }
      break;
    case 2:
      // Type 2 is a single point and only shows when it is inside.
      if (a == Inside) mark(xa, true);
      break;
    case 3:
    case 4:
      // Types 3 and 4 are rays to the right, drawn up to column 177 under the arrow; type 4's mark
      // is filled.
      if (a == Inside || a == Left) {
        arrow(175, RightArrow);
        stroke(xa, 177);
        if (a == Inside) mark(xa, type == 4);
      }
      break;
    default:
      // The two-bound types draw a segment only while A is not right of B. End A is filled for
      // types 6 and 8 and end B for types 7 and 8.
      if (b != Gone && xa <= xb) {
        stroke(xa, xb);
        if (a == Inside) mark(xa, type == 6 || type == 8);
        if (b == Inside) mark(xb, type == 7 || type == 8);
      }
      break;
  }
  bFontSize = font;
  return 0;
}

// Draws the view for the line at index selected, which must be 0 to 2; its caption is drawn on row
// 50.
uint8_t DrawNumberLineView(uint8_t selected) {
  if (selected > 2) return NumberLineNoLine;
  const uint8_t font = bFontSize;
  const NumberLineWindow window = ViewWindow();
  constexpr std::array<std::string_view, 3> names = {"A:", "B:", "C:"};
  int y = 23;
  // Lines go from C to A, so the last defined index sits on row 23 next to the axis and each one
  // drawn before it is 9 rows higher; with all three, A is on row 5.
  for (int index = 2; index >= 0; --index) {
    const emu::RamArea* line = ViewLine(index);
    if (line == nullptr) continue;
    const bool chosen = index == selected;
    if (chosen) {
      bFontSize = kFontLarge;
      DrawString(0, CaptionRow, names[static_cast<std::size_t>(index)]);
      DrawLineCaption(*line, CaptionRow);
    }
    DrawLineOnView(*line, y, window, chosen);
    y -= 9;
  }
  DrawAxis(window);
  // The grey rule on row 47 separates the view from the caption below it.
  DrawLineInGrey(0, 47, 191, 47, 2);
  bFontSize = font;
  return 0;
}

}  // namespace fw
