// The template handlers of LayoutHandlerTable: where each template puts its parts and what
// it draws around them. x and y are the element's left column and base row.

#include <algorithm>
#include <array>
#include <string_view>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/result_display.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/input/natural_layout.h"
#include "firmware/system/input/natural_layout_drawing.h"
#include "firmware/system/input/natural_layout_parts.h"
#include "firmware/system/input/token_classes.h"
#include "firmware/system/text/charset.h"
#include "firmware/system/text/token_codes.h"

namespace fw {
namespace {

// Header bytes before the first part: T 1A, T 1D 1A, 18 1F 1D 1A.
constexpr int kOpenHeader = 2;
// These header sizes are offsets from the template token to its first part: the fraction and
// indexed root skip 3 bytes, the mixed fraction 4, and the other templates 2.
constexpr int kGroupHeader = 3;
constexpr int kMixedHeader = 4;

// The fraction's width is its wider part plus 4 columns. For example, parts 10 and 6 wide give 14,
// with the numerator at x + 2 and the denominator at x + 4.
constexpr int kFractionMargin = 4;
// The root adds 14 columns and 3 rows above its radicand, which sits 10 columns in and leaves 4
// columns to its right. The absolute value adds 12 columns, one row above and one below, with its
// part 6 columns in.
constexpr int kRootGrowth = 14;
constexpr int kRootRows = 3;
constexpr int kRadicandOffset = 10;
constexpr int kAbsGrowth = 12;
constexpr int kAbsOffset = 6;
// The mixed fraction puts 2 columns before its whole number and 2 between it and the fraction.
constexpr int kPowerGap = 2;
constexpr int kMixedGap = 2;

// The small font's text run, whatever the current font is.
constexpr int kSmallCell = 6;
constexpr int kSmallHeight = 10;
constexpr int kSmallDescent = 5;

// Each string has an explicit length of 2 bytes. kVariableEquals is drawn small as the label
// before a derivative point or a lower sum value; kDifferentialX is drawn small under the
// derivative bar and at full size after an integrand.
const std::string_view kVariableEquals{"\x10=", 2};
const std::string_view kDifferentialX{"d\x10", 2};

// The offset after a template whose last part ended at `end` (0x1B, then 0x1E for the
// stacked shapes); -1 when the bytes are not there.
int TemplateEnd(const TokenLine& line, int end, bool stacked) {
  // For example, if the last part ends at 20 with the close there, the result is 21, or 22 for a
  // stacked shape when byte 21 is the template close.
  if (line[end] != PartClose) return -1;
  if (!stacked) return end + 1;
  return line[end + 1] == TemplateClose ? end + 2 : -1;
}

// Measures `count` consecutive parts from `first`, each in the small font when asked.
bool MeasureParts(const TokenLine& line, int record, int first, std::initializer_list<bool> small_fonts,
                  HighlightRange highlight, uint8_t flags, LayoutRecord* parts) {
  // After the first part, each part starts where NextPartStart finds one after the previous part's
  // end. On the first failure the function returns false, and the later entries of `parts` stay
  // unmeasured; `parts` must hold one record per entry of small_fonts.
  int start = first;
  int i = 0;
  for (const bool small : small_fonts) {
    if (i > 0) start = NextPartStart(line, parts[i - 1].end);
    if (start < 0 || !MeasurePart(line, record, start, small, highlight, flags, parts[i])) return false;
    ++i;
  }
  return true;
}

// Switches bFontSize to the small font only for this text, restores the previous font and returns
// the width DrawLayoutText reports.
int DrawSmallText(std::string_view text, int x, int y, uint8_t level) {
  const uint8_t font = bFontSize;
  bFontSize = kFontSmall9;
  const int width = DrawLayoutText(text, x, y, level);
  bFontSize = font;
  return width;
}

// A box spanning rows top..bottom around base row y.
LayoutBox RowsBox(int width, int y, int top, int bottom) {
  // For example, y = 20, top = 10 and bottom = 25 give height 16 and descent 6, so Top(20) is 10
  // and Bottom(20) is 25 again.
  return LayoutBox{width, bottom - top + 1, bottom - y + 1};
}

// Numerator centred over the bar on row y - 1, denominator centred below it.
bool PlaceFraction(const TokenLine& line, const LayoutRecord& numerator, const LayoutRecord& denominator,
                   int x, int y, HighlightRange highlight, uint8_t flags, uint8_t level, LayoutBox& box) {
  const LayoutBox& n = numerator.box;
  const LayoutBox& d = denominator.box;
  const int width = std::max(n.width, d.width) + kFractionMargin;
  // The numerator's last row is y - 2 and the bar is on y - 1. Row y stays empty, the denominator
  // starts at y + 1, and one spare row follows it. That makes n.height + d.height + 3 rows.
  box = LayoutBox{width, n.height + d.height + 3, d.height + 2};
  if (!PlacePart(line, numerator, false, x + (width - n.width) / 2, y - 1 - n.descent, highlight, flags))
    return false;
  if (!PlacePart(line, denominator, false, x + (width - d.width) / 2, y + 1 + d.Ascent(), highlight, flags))
    return false;
  DrawLayoutHLine(x + 1, x + width - 1, y - 1, level);
  return true;
}

int FractionHandler(const TokenLine& line, int at, LayoutBox& box, int x, int y, HighlightRange highlight,
                    uint8_t flags) {
  // Both parts are measured and the template's closing bytes are checked before anything is placed
  // or drawn. FinishLayoutRecord then stores the box and end, and the return value is the offset
  // after the template.
  const int record = TakeLayoutRecord(at, x);
  LayoutRecord parts[2];
  if (record < 0 || !MeasureParts(line, record, at + kGroupHeader, {false, false}, highlight, flags, parts))
    return kLayoutFailed;
  const int end = TemplateEnd(line, parts[1].end, true);
  if (end < 0) return kLayoutFailed;
  const uint8_t level = LayoutLevel(at, highlight, flags);
  if (!PlaceFraction(line, parts[0], parts[1], x, y, highlight, flags, level, box)) return kLayoutFailed;
  FinishLayoutRecord(record, box, end);
  return end;
}

// Signs, then digits, narrow spaces or the placeholder, up to the part's close.
bool IsPlainNumberPart(const TokenLine& line, int at) {
  while (line[at] == TokenNegativeSign || line[at] == TokenPlus || line[at] == TokenMinus) ++at;
  // Stops only at PartClose. For example, "-12" passes; any other byte, such as a letter, refuses
  // the mixed-fraction layout.
  for (uint8_t b = line[at]; b != PartClose; b = line[++at]) {
    const bool digit = b >= '0' && b <= '9';
    if (!digit && b != kCharNarrowSpace && b != EmptyPartPlaceholder) return false;
  }
  return true;
}

int MixedFractionHandler(const TokenLine& line, int at, LayoutBox& box, int x, int y,
                         HighlightRange highlight, uint8_t flags) {
  const int record = TakeLayoutRecord(at, x);
  if (record < 0 || !IsPlainNumberPart(line, at + kMixedHeader)) return kLayoutFailed;
  LayoutRecord whole;
  // LayoutPlainOnly is set only around measuring and placing the whole number and is cleared
  // before the result is checked, so the numerator and denominator are handled with it at 0.
  LayoutPlainOnly = 1;
  const bool whole_measured = MeasurePart(line, record, at + kMixedHeader, false, highlight, flags, whole);
  LayoutPlainOnly = 0;
  LayoutRecord parts[2];
  if (!whole_measured ||
      !MeasureParts(line, record, NextPartStart(line, whole.end), {false, false}, highlight, flags, parts))
    return kLayoutFailed;
  const int end = TemplateEnd(line, parts[1].end, true);
  if (end < 0) return kLayoutFailed;
  LayoutPlainOnly = 1;
  const bool whole_placed = PlacePart(line, whole, false, x + kMixedGap, y, highlight, flags);
  LayoutPlainOnly = 0;
  // For example, a whole number 6 wide at x = 0 is placed at column 2 and the fraction at column
  // 10.
  const int fraction_x = x + kMixedGap + whole.box.width + kMixedGap;
  LayoutBox fraction;
  if (!whole_placed || !PlaceFraction(line, parts[0], parts[1], fraction_x, y, highlight, flags,
                                      LayoutLevel(at, highlight, flags), fraction))
    return kLayoutFailed;
  // The box keeps the whole number's rows and reaches to the fraction's right edge, for example 10
  // + 14 = 24 columns. It then grows by the fraction's rows.
  box = whole.box;
  box.width = fraction_x - x + fraction.width;
  MergeLayoutBox(box, fraction);
  FinishLayoutRecord(record, box, end);
  return end;
}

// Square root and absolute value: one part inside a drawn frame.
int FramedHandler(RootOrAbs shape, TokenLine line, int at, LayoutBox& box, int x, int y,
                  HighlightRange highlight, uint8_t flags) {
  const int record = TakeLayoutRecord(at, x);
  LayoutRecord inside;
  if (record < 0 || !MeasureParts(line, record, at + kOpenHeader, {false}, highlight, flags, &inside))
    return kLayoutFailed;
  const int end = TemplateEnd(line, inside.end, false);
  if (end < 0) return kLayoutFailed;
  const LayoutBox& c = inside.box;
  const bool root = shape == RootOrAbs::Root;
  // The root keeps the part's descent and adds all 3 rows above it. The absolute value adds one
  // row at each end. The frame is drawn before the part is placed.
  box = root ? LayoutBox{c.width + kRootGrowth, c.height + kRootRows, c.descent}
             : LayoutBox{c.width + kAbsGrowth, c.height + 2, c.descent + 1};
  DrawRootOrAbs(shape, x, y, box, LayoutLevel(at, highlight, flags));
  if (!PlacePart(line, inside, false, x + (root ? kRadicandOffset : kAbsOffset), y, highlight, flags))
    return kLayoutFailed;
  FinishLayoutRecord(record, box, end);
  return end;
}

int SquareRootHandler(const TokenLine& line, int at, LayoutBox& box, int x, int y, HighlightRange highlight,
                      uint8_t flags) {
  return FramedHandler(RootOrAbs::Root, line, at, box, x, y, highlight, flags);
}

int AbsHandler(const TokenLine& line, int at, LayoutBox& box, int x, int y, HighlightRange highlight,
               uint8_t flags) {
  return FramedHandler(RootOrAbs::Abs, line, at, box, x, y, highlight, flags);
}

// 0xC9 raises its exponent after the operand before it (given in `box`); 0x72 and 0x73
// draw their base first. The exponent, in the small font, ends above the base row by the
// operand's height less 6 rows.
int PowerHandler(const TokenLine& line, int at, LayoutBox& box, int x, int y, HighlightRange highlight,
                 uint8_t flags) {
  const int record = TakeLayoutRecord(at, x);
  LayoutRecord exponent;
  if (record < 0 || !MeasureParts(line, record, at + kOpenHeader, {true}, highlight, flags, &exponent))
    return kLayoutFailed;
  const int end = TemplateEnd(line, exponent.end, false);
  if (end < 0) return kLayoutFailed;
  const uint8_t level = LayoutLevel(at, highlight, flags);
  const uint8_t token = line[at];
  // For 0xC9 the caller's box is the operand already laid out. For 0x72 and 0x73 the base
  // character is drawn here, and its text box becomes the operand.
  LayoutBox operand = box;
  int base_width = 0;
  if (token != TokenPower) {
    const char base = static_cast<char>(token == TokenPowerOfE ? kCharBaseE : kCharBaseTen);
    base_width = DrawLayoutText(std::string_view(&base, 1), x, y, level);
    operand = LayoutTextBox(base_width);
  }
  const LayoutBox& e = exponent.box;
  // For example, an operand 16 rows high puts the exponent's last row at y - 10. With an exponent
  // descent of 5, its base row is y - 14, since Bottom(y - 14) = y - 10.
  const int exponent_bottom = y - (operand.height - 6);
  const int exponent_base = exponent_bottom - e.descent + 1;
  if (!PlacePart(line, exponent, true, x + base_width + 1, exponent_base, highlight, flags))
    return kLayoutFailed;
  const int rise = y - e.Top(exponent_base);
  // Descent 0 means the box covers only the exponent's rows above the base row. A drawn base adds
  // its own text rows through the merge.
  box = LayoutBox{base_width + e.width + kPowerGap, rise, 0};
  if (base_width > 0) MergeLayoutBox(box, LayoutTextBox(base_width));
  FinishLayoutRecord(record, box, end);
  return end;
}

// "log", the base as a subscript, then the argument in brackets sized to it.
int LogBaseHandler(const TokenLine& line, int at, LayoutBox& box, int x, int y, HighlightRange highlight,
                   uint8_t flags) {
  const int record = TakeLayoutRecord(at, x);
  LayoutRecord parts[2];
  if (record < 0 || !MeasureParts(line, record, at + kOpenHeader, {true, false}, highlight, flags, parts))
    return kLayoutFailed;
  const int end = TemplateEnd(line, parts[1].end, false);
  if (end < 0) return kLayoutFailed;
  const uint8_t level = LayoutLevel(at, highlight, flags);
  const LayoutBox& base = parts[0].box;
  const LayoutBox& argument = parts[1].box;
  const int name = DrawTokenNameInLayout(TokenLogarithm, x, y, level);
  // A one-run base hangs 3 rows (small font) or 7 rows (large) below the text.
  const int growth = bFontSize == kFontSmall9 ? 3 : 7;
  // For a one-run base of 10 small rows, base_top = text_bottom + growth - 9, so the base's last
  // row lies `growth` rows below the text's last row.
  const int text_bottom = y + LayoutTextDescent() - 1;
  const int base_top = text_bottom + growth - (kSmallHeight - 1);
  const int base_row = base_top + base.Ascent();
  if (!PlacePart(line, parts[0], true, x + name, base_row, highlight, flags)) return kLayoutFailed;
  const int cell = LayoutCellWidth();
  // The open bracket follows the base, the argument starts one cell later and the close bracket
  // follows the argument. The width therefore adds two cells.
  const int open_x = x + name + base.width;
  DrawSizedBracket(open_x, y, argument, true, level);
  if (!PlacePart(line, parts[1], false, open_x + cell, y, highlight, flags)) return kLayoutFailed;
  DrawSizedBracket(open_x + cell + argument.width, y, argument, false, level);
  box = LayoutTextBox(name + base.width + cell + argument.width + cell);
  MergeLayoutBox(box, argument);
  // A zero-width box adds only the base's rows from base_top to its last row, so the subscript's
  // depth is counted without changing the width.
  MergeLayoutBox(box, RowsBox(0, y, base_top, base.Bottom(base_row)));
  FinishLayoutRecord(record, box, end);
  return end;
}

// The index raised small at x + 2, the radical sign from its right edge.
int IndexRootHandler(const TokenLine& line, int at, LayoutBox& box, int x, int y, HighlightRange highlight,
                     uint8_t flags) {
  const int record = TakeLayoutRecord(at, x);
  LayoutRecord parts[2];
  if (record < 0 || !MeasureParts(line, record, at + kGroupHeader, {true, false}, highlight, flags, parts))
    return kLayoutFailed;
  const int end = TemplateEnd(line, parts[1].end, true);
  if (end < 0) return kLayoutFailed;
  const LayoutBox& index = parts[0].box;
  const LayoutBox& radicand = parts[1].box;
  const LayoutBox root{radicand.width + kRootGrowth, radicand.height + kRootRows, radicand.descent};
  // The index ends 6 rows below its own height above the root. For example, an index 10 rows high
  // raises the box by 4 rows, and index_base puts the index's top on the box's top row.
  const int raise = index.height - 6;
  box = LayoutBox{root.width + index.width - 2, root.height + raise, root.descent};
  const int index_base = box.Top(y) + index.Ascent();
  if (!PlacePart(line, parts[0], true, x + 2, index_base, highlight, flags)) return kLayoutFailed;
  const int sign_x = x + index.width;
  DrawRootOrAbs(RootOrAbs::Root, sign_x, y, root, LayoutLevel(at, highlight, flags));
  if (!PlacePart(line, parts[1], false, sign_x + kRadicandOffset, y, highlight, flags)) return kLayoutFailed;
  FinishLayoutRecord(record, box, end);
  return end;
}

// d/dx over a bar, the expression in sized brackets, a bar and "x=" with the point small.
int DerivativeHandler(const TokenLine& line, int at, LayoutBox& box, int x, int y, HighlightRange highlight,
                      uint8_t flags) {
  const int record = TakeLayoutRecord(at, x);
  LayoutRecord parts[2];
  if (record < 0 || !MeasureParts(line, record, at + kOpenHeader, {false, true}, highlight, flags, parts))
    return kLayoutFailed;
  const int end = TemplateEnd(line, parts[1].end, false);
  if (end < 0) return kLayoutFailed;
  const uint8_t level = LayoutLevel(at, highlight, flags);
  const LayoutBox& expression = parts[0].box;
  const LayoutBox& point = parts[1].box;
  const int cell = LayoutCellWidth();

  // The d/dx column is 14 columns wide. "d" starts at x + 4, the bar runs from x + 1 to x + 13 on
  // row y - 1, and "dx" sits on base row y + 6. The rows run from y - 11 to y + 10.
  const int column = 2 * kSmallCell + 2;
  DrawSmallText("d", x + (column - kSmallCell) / 2, y - 1 - kSmallDescent, level);
  DrawLayoutHLine(x + 1, x + column - 1, y - 1, level);
  DrawSmallText(kDifferentialX, x + 1, y + 1 + (kSmallHeight - kSmallDescent), level);
  box = RowsBox(column, y, y - 1 - kSmallHeight, y + kSmallHeight);

  const int open_x = x + column + 1;
  DrawSizedBracket(open_x, y, expression, true, level);
  if (!PlacePart(line, parts[0], false, open_x + cell, y, highlight, flags)) return kLayoutFailed;
  DrawSizedBracket(open_x + cell + expression.width, y, expression, false, level);
  MergeLayoutBox(box, expression);

  const int bar_x = open_x + 2 * cell + expression.width + 1;
  // The point sits on the row just below the text's descent. Its label is 2 small cells wide, and
  // the point starts after that label.
  const int point_row = y + LayoutTextDescent();
  const int label_x = bar_x + 2;
  DrawSmallText(kVariableEquals, label_x, point_row, level);
  if (!PlacePart(line, parts[1], true, label_x + 2 * kSmallCell, point_row, highlight, flags))
    return kLayoutFailed;
  MergeLayoutBox(box, RowsBox(0, y, point.Top(point_row), point.Bottom(point_row)));
  box.width = label_x + 2 * kSmallCell + point.width - x;
  // The vertical bar is drawn last so it spans every row merged into the box, including the
  // brackets and the point.
  DrawLayoutVLine(bar_x, box.Top(y), box.Bottom(y), level);
  FinishLayoutRecord(record, box, end);
  return end;
}

// The parts of the three-part templates: the expression, then the lower and upper values.
enum ThreePart { Expression, Lower, Upper };

// The integral sign, 6 rows longer than the integrand at each end, the bounds centred
// above and below it, then the integrand and "dx".
int IntegralHandler(const TokenLine& line, int at, LayoutBox& box, int x, int y, HighlightRange highlight,
                    uint8_t flags) {
  const int record = TakeLayoutRecord(at, x);
  LayoutRecord parts[3];
  if (record < 0 ||
      !MeasureParts(line, record, at + kOpenHeader, {false, true, true}, highlight, flags, parts))
    return kLayoutFailed;
  const int end = TemplateEnd(line, parts[Upper].end, false);
  if (end < 0) return kLayoutFailed;
  const uint8_t level = LayoutLevel(at, highlight, flags);
  const LayoutBox& integrand = parts[Expression].box;
  const LayoutBox& lower = parts[Lower].box;
  const LayoutBox& upper = parts[Upper].box;

  // The column is at least 9 wide. For example, bounds 5 and 12 wide give 14, with the stroke at x
  // + 7. The hooks reach 2 columns right at the top and 2 left at the bottom.
  const int column = std::max({7, lower.width, upper.width}) + 2;
  const int stroke = x + column / 2;
  const int sign_top = integrand.Top(y) - 6;
  const int sign_bottom = integrand.Bottom(y) + 6;
  DrawLayoutVLine(stroke, sign_top + 1, sign_bottom - 1, level);
  DrawLayoutHLine(stroke + 1, stroke + 2, sign_top, level);
  DrawLayoutHLine(stroke - 2, stroke - 1, sign_bottom, level);
  // The upper bound's last row is sign_top - 1 and the lower bound's first row is sign_bottom + 1.
  // The box's row span follows from these.
  const int upper_row = sign_top - upper.descent;
  const int lower_row = sign_bottom + 1 + lower.Ascent();
  if (!PlacePart(line, parts[Expression], false, x + column + 1, y, highlight, flags) ||
      !PlacePart(line, parts[Lower], true, x + (column - lower.width) / 2, lower_row, highlight, flags) ||
      !PlacePart(line, parts[Upper], true, x + (column - upper.width) / 2, upper_row, highlight, flags))
    return kLayoutFailed;
  const int d_x = x + column + 1 + integrand.width;
  const int d_width = DrawLayoutText(kDifferentialX, d_x, y, level);
  box = RowsBox(d_x + d_width - x, y, sign_top - upper.height, sign_bottom + lower.height);
  FinishLayoutRecord(record, box, end);
  return end;
}

// A symbol column (the sum sign, or the token's own symbol) with the upper value above and
// "x=" and the lower value below, then the operand in sized brackets.
int SumTypeHandler(const TokenLine& line, int at, LayoutBox& box, int x, int y, HighlightRange highlight,
                   uint8_t flags) {
  const int record = TakeLayoutRecord(at, x);
  LayoutRecord parts[3];
  if (record < 0 ||
      !MeasureParts(line, record, at + kOpenHeader, {false, true, true}, highlight, flags, parts))
    return kLayoutFailed;
  const int end = TemplateEnd(line, parts[Upper].end, false);
  if (end < 0) return kLayoutFailed;
  const uint8_t level = LayoutLevel(at, highlight, flags);
  const LayoutBox& operand = parts[Expression].box;
  const LayoutBox& lower = parts[Lower].box;
  const LayoutBox& upper = parts[Upper].box;
  const int cell = LayoutCellWidth();
  const int label = 2 * kSmallCell;

  // The column is the widest of the sum sign, the upper value, and "x=" plus the lower value. The
  // sign reaches 7 rows past the operand at each end; any token other than the summation instead
  // draws its own name, centred one cell wide on row y.
  const int column = std::max({kSumSignWidth, upper.width, label + lower.width});
  const int sign_top = operand.Top(y) - 7;
  const int sign_bottom = operand.Bottom(y) + 7;
  if (line[at] == TokenSummation) {
    DrawSumSign(x + (column - kSumSignWidth) / 2, sign_top, sign_bottom, level);
  } else {
    DrawTokenNameInLayout(line[at], x + (column - cell) / 2, y, level);
  }
  const int upper_row = sign_top - upper.descent;
  const int lower_row = sign_bottom + 1 + lower.Ascent();
  // Centres the label and lower value together. The value is placed right after the 2-cell label.
  const int lower_x = x + (column - label - lower.width) / 2;
  DrawSmallText(kVariableEquals, lower_x, lower_row, level);
  const int open_x = x + column + 3;
  DrawSizedBracket(open_x, y, operand, true, level);
  if (!PlacePart(line, parts[Expression], false, open_x + cell, y, highlight, flags) ||
      !PlacePart(line, parts[Lower], true, lower_x + label, lower_row, highlight, flags) ||
      !PlacePart(line, parts[Upper], true, x + (column - upper.width) / 2, upper_row, highlight, flags))
    return kLayoutFailed;
  DrawSizedBracket(open_x + cell + operand.width, y, operand, false, level);
  // The width is the column, 3 columns of gap, the operand and the two bracket cells. The rows run
  // from the upper value's top to the lower value's bottom.
  box =
      RowsBox(column + 3 + 2 * cell + operand.width, y, sign_top - upper.height, sign_bottom + lower.height);
  FinishLayoutRecord(record, box, end);
  return end;
}

}  // namespace

// Entries are in ascending token order, as the comments show. SumTypeHandler serves 0x50 and 0x53,
// and PowerHandler serves 0x72, 0x73 and 0xC9.
const std::array<LayoutHandler, 14> LayoutHandlerTable = {
    MixedFractionHandler,  // 0x18
    LayoutRecurringMark,   // 0x2F
    SumTypeHandler,        // 0x50
    IntegralHandler,       // 0x51
    DerivativeHandler,     // 0x52
    SumTypeHandler,        // 0x53
    AbsHandler,            // 0x68
    PowerHandler,          // 0x72
    PowerHandler,          // 0x73
    SquareRootHandler,     // 0x74
    LogBaseHandler,        // 0x7D
    FractionHandler,       // 0xC8
    PowerHandler,          // 0xC9
    IndexRootHandler,      // 0xCA
};

}  // namespace fw
