// The whole layout of a line: measure, place (margin, scroll, rows), draw, decorate; and
// the failures that put the saved copy of the input back.

#include <algorithm>
#include <array>
#include <cstring>

#include "firmware/apps/graph/graph_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/display/token_text_drawing.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/input/natural_layout.h"
#include "firmware/system/input/natural_layout_drawing.h"
#include "firmware/system/input/natural_layout_parts.h"
#include "firmware/system/input/token_classes.h"
#include "firmware/system/input/token_strings.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/nested_line_label.h"
#include "firmware/system/screens/value_editors.h"
#include "firmware/system/text/charset.h"
#include "firmware/system/text/token_texts.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

constexpr int kScrollStep = 8;
constexpr int kLastRow = 63;
constexpr int kPageColumns = 192;
// A margin this far right still leaves the scroll loop a positive width.
constexpr int kWidestMargin = 180;
// Offsets kept in the records are bytes: a longer string ends there.
constexpr std::size_t kLongestLine = 255;
constexpr std::size_t kInputBytes = 200;
constexpr uint8_t kLinearOutputSub = 0x20;
// A field's row as the editors mark it.
constexpr int kFieldRowWidth = 188;
constexpr int kFieldRowHeight = 15;

constexpr int kEngMarkColumnSmall = 186;
constexpr int kEngMarkColumnLarge = 181;
constexpr int kUpArrowColumn = 94;
constexpr int kUpArrowRow = 1;
constexpr int kDownArrowRow = 57;
constexpr uint8_t kUpArrow = 0xEA;
constexpr uint8_t kDownArrow = 0xEB;
// The hollow arrows mark a line whose part is active, the solid ones any other line.
constexpr uint8_t kRightArrowActive = kCharScrollRight;
constexpr uint8_t kRightArrow = kCharInsertCursor;

TokenLine Bounded(TokenLine line) {
  return TokenLine(line.Bytes().first(std::min(line.Size(), kLongestLine)));
}

int RightEdgeColumn() {
  return bFontSize == kFontSmall9 ? kEngMarkColumnSmall : kEngMarkColumnLarge;
}

// The cell the engineering mark takes from the line's width, as right-aligned results
// leave it.
int EngineeringCell() {
  if (IsENGFormat == 0) return 0;
  return bFontSize == kFontSmall9 ? 6 : 10;
}

bool MeasureLine(const TokenLine& line, bool result_font, LayoutBox& box) {
  ResetLayoutState(LayoutPassMeasure, result_font);
  const int end = LayoutSequence(line, box, 0, kLayoutFirstColumn, kLayoutBaseRow, {}, 0);
  if (end == kLayoutFailed || box.height > kLayoutMaxHeight) return false;
  natCountMax = LayoutRecordCount;
  return true;
}

// A locate pass over the measured line that finds the point of the element at `at`.
LayoutPoint LocateElement(const TokenLine& line, int at) {
  const uint8_t font = bFontSize;
  ResetLayoutState(LayoutPassLocate);
  bFontSize = font;
  LocateFrom = 1;
  LocateTo = 0;
  LocateResult = LocateNone;
  TrackElement(at);
  LayoutBox box;
  LayoutSequence(line, box, 0, kLayoutFirstColumn, kLayoutBaseRow, {}, 0);
  return TrackedElementPoint();
}

// The string at pExecuteDisp, writable, at most an input line long; empty outside the RAM.
std::span<uint8_t> EditedString() {
  const uint32_t address = pExecuteDisp;
  if (address < emu::RamStart || address >= emu::RamEnd) return {};
  const std::size_t room = std::min<std::size_t>(kInputBytes, emu::RamEnd - address);
  return std::span<uint8_t>(&emu::EmuRam[address - emu::RamStart], room);
}

void EmptyEdit() {
  const std::span<uint8_t> line = EditedString();
  if (!line.empty()) line[0] = 0;
  bCursolPos = 0;
}

// The edit is undone: the saved copy comes back with the cursor from before the edit (kept
// inside the copy); a mode that keeps no copy is left with an empty line.
void RevertEdit() {
  const std::span<uint8_t> line = EditedString();
  const std::span<uint8_t> copy = ExecuteCopyBuffer();
  if (line.empty() || copy.empty()) {
    EmptyEdit();
    return;
  }
  CopyTokenString(line, copy);
  const auto length = std::find(line.begin(), line.end(), 0) - line.begin();
  bCursolPos = static_cast<uint8_t>(std::min<std::ptrdiff_t>(bCursolPosLast, length));
}

// Width of what stands under the cursor: a template its cells, a token its text, the end
// of the line one cell.
int WidthUnderCursor(TokenLine line) {
  const uint8_t lead = line[bCursolPos];
  const int cell = LayoutCellWidth();
  if (TokenClassGroup(line, bCursolPos) == ClassTemplate)
    return TemplateCellWidthTable[TemplateTokenIndex(lead)] * cell;
  std::array<char, 36> text{};
  if (lead == 0 || CharCodeToText(line.TokenAt(bCursolPos), text) == 0) return cell;
  return TextPixelWidth(text.data());
}

void ClearPageRows(int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, kLastRow);
  if (first > last) return;
  const PagePlanes page = DrawingPage();
  const std::size_t offset = static_cast<std::size_t>(first) * kPageRowBytes;
  const std::size_t bytes = static_cast<std::size_t>(last - first + 1) * kPageRowBytes;
  std::memset(page.plane1 + offset, 0, bytes);
  std::memset(page.plane2 + offset, 0, bytes);
}

// A value typed into an editor takes only the editor's entry area, so the editor stays on
// the page: a field's row (as wide as the field's mark, so the scroll bar stays) or the
// bottom rows under a grid, from the margin on, and at least the rows the line takes.
void ClearLineArea(int shown_rows) {
  if (!IsInputPending()) {
    ClearPageRows(1, kLastRow);
    return;
  }
  const bool field_row = IsValueEntryState();
  const int top = bDispLocateY;
  const int first = std::max(field_row ? top - 1 : top, 1);
  const int last =
      std::min(std::max(field_row ? top + kFieldRowHeight - 2 : kLastRow, top + shown_rows - 1), kLastRow);
  const int right = field_row ? kFieldRowWidth - 1 : kPageColumns - 1;
  const int left = std::min<int>(bDispLocateX, right);
  if (first > last) return;
  const uint8_t gradation = GradationType;
  const uint8_t write_type = bWriteType;
  GradationType = 3;
  bWriteType = 0;
  FillRect(left, first, right - left + 1, last - first + 1, 0);
  GradationType = gradation;
  bWriteType = write_type;
}

// The input line's part that holds the cursor is black and the rest grey in the result and
// verify states; a result has no cursor, and a line without one is all black.
void DrawLine(const TokenLine& line, bool result) {
  const bool highlight_state = (StateDisp == DispSolver || StateDisp == DispAssignmentEntry) &&
                               (StateDispSub == 2 || StateInput == InputTyping);
  HighlightRange range;
  const bool highlight = highlight_state && !result && CursorPartRange(range);
  ResetLayoutState(LayoutPassDraw, result);
  LayoutBox box;
  LayoutSequence(line, box, 0, kLayoutFirstColumn, kLayoutBaseRow, range,
                 highlight ? LayoutFlagHighlight : 0);
}

// The row where a text on the line's base row has its top, kept on the page.
int ArrowRow() {
  const int row = kLayoutBaseRow - LayoutTextDescent() - static_cast<int>(LayoutScrollY);
  return std::clamp(row, 1, kLastRow - LayoutTextHeight() + 1);
}

// The engineering mark and the horizontal scroll arrows of a line `width` wide.
void DrawSideMarks(int width, int shown_width) {
  const int row = ArrowRow();
  GradationType = 3;
  if (IsENGFormat != 0) DrawValueCursorMark(row);
  const int shift = LayoutScrollX - (kLayoutFirstColumn - bDispLocateX);
  if (shift > 0) {
    DrawGlyph(bDispLocateX, row, ActivePart != 0 ? kCharScrollLeftActive : kCharScrollLeft);
    bYArrowLeft = static_cast<uint8_t>(row);
  } else {
    bYArrowLeft = 0;
  }
  if (width - shift > shown_width) {
    DrawGlyph(RightEdgeColumn(), row, ActivePart != 0 ? kRightArrowActive : kRightArrow);
    bYArrowRight = static_cast<uint8_t>(row);
  } else {
    bYArrowRight = 0;
  }
}

void DrawRowArrows(bool scrolled_down, bool goes_below) {
  if (StateInput != InputTyping || (StateDisp == DispSolver && StateDispSub == kLinearOutputSub)) return;
  const uint8_t font = bFontSize;
  bFontSize = kFontSmall9;
  if (scrolled_down) DrawGlyph(kUpArrowColumn, kUpArrowRow, kUpArrow);
  if (goes_below) DrawGlyph(kUpArrowColumn, kDownArrowRow, kDownArrow);
  bFontSize = font;
}

// Kind 1: the line's top row at bDispLocateY, scrolled in steps to keep the cursor shown.
void PlaceAndDrawInput(const TokenLine& line, const LayoutBox& box, uint8_t margin) {
  if (margin != LayoutKeepMargin) bDispLocateX = margin;
  const int left = std::min<int>(bDispLocateX, kWidestMargin);
  LayoutPoint cursor = LocateElement(line, bCursolPos);
  if (!cursor.found) cursor = LayoutPoint{true, kLayoutFirstColumn + box.width, kLayoutBaseRow};

  const int shown_width = kPageColumns - left - EngineeringCell();
  const int cursor_right = cursor.x - kLayoutFirstColumn + WidthUnderCursor(line);
  int shift = 0;
  while (cursor_right - shift > shown_width) shift += kScrollStep;
  LayoutScrollX = static_cast<uint16_t>(kLayoutFirstColumn - left + shift);

  const int top = box.Top(kLayoutBaseRow);
  const int cursor_bottom = cursor.y + LayoutTextDescent() - 1;
  int drop = 0;
  while (cursor_bottom - (top - bDispLocateY) - drop > kLastRow) drop += kScrollStep;
  const int scroll_y = std::max(0, top - bDispLocateY + drop);
  LayoutScrollY = static_cast<uint8_t>(std::min(scroll_y, 255));
  const int shown_rows = std::min(box.height - drop, kLastRow + 1 - bDispLocateY);
  ExpYsize = static_cast<uint8_t>(std::clamp(bDispLocateY + shown_rows, 0, 255));

  ClearLineArea(shown_rows);
  DrawLine(line, false);
  DrawSideMarks(box.width, shown_width);
  DrawNestedLineLabel(ArrowRow());
  DrawRowArrows(drop > 0, box.Bottom(kLayoutBaseRow) - scroll_y > kLastRow);
}

}  // namespace

bool LayoutExpression(uint8_t kind, uint8_t margin) {
  if (kind != LayoutKindInput) {
    if (margin != LayoutKeepMargin) bDispLocateX = margin;
    return DrawResultLayout(CurrentTokenLine(), 0) != ResultLayout::Failed;
  }
  LayoutBox box;
  if (!MeasureLine(Bounded(CurrentTokenLine()), false, box)) {
    RevertEdit();
    if (!MeasureLine(Bounded(CurrentTokenLine()), false, box)) {
      EmptyEdit();
      if (!MeasureLine(Bounded(CurrentTokenLine()), false, box)) return false;
    }
  }
  PlaceAndDrawInput(Bounded(CurrentTokenLine()), box, margin);
  return true;
}

ResultLayout DrawResultLayout(const TokenLine& whole, uint8_t scroll) {
  const TokenLine line = Bounded(whole);
  LayoutBox box;
  if (!MeasureLine(line, true, box)) return ResultLayout::Failed;
  const uint8_t margin = bDispLocateX;
  bDispLocateX = 0;
  const int shown_width = kPageColumns - EngineeringCell();
  const bool wider = box.width > shown_width;
  int shift = 0;
  if (wider) {
    const int overhang = box.width - shown_width;
    const int widest_shift = (overhang + kScrollStep - 1) / kScrollStep * kScrollStep;
    shift = std::min(kScrollStep * scroll, widest_shift);
  }
  const int first_column = wider ? 0 : shown_width - box.width;
  LayoutScrollX = static_cast<uint16_t>(kLayoutFirstColumn - first_column + shift);
  LayoutScrollY = static_cast<uint8_t>(box.Bottom(kLayoutBaseRow) - kLastRow);
  ClearPageRows(kLastRow - box.height + 1, kLastRow);
  DrawLine(line, true);
  DrawSideMarks(box.width, shown_width);
  bDispLocateX = margin;
  return wider ? ResultLayout::Wider : ResultLayout::Fits;
}

LayoutMeasure MeasureLayoutText(const TokenLine& line, bool result_font) {
  LayoutBox box;
  if (!MeasureLine(Bounded(line), result_font, box)) return LayoutMeasure{};
  const bool fits = box.width <= 0xBF && box.height <= 0x7E;
  return LayoutMeasure{fits, box.width, box.height, box.descent};
}

LayoutPoint ElementPoint(const TokenLine& whole, int at) {
  const TokenLine line = Bounded(whole);
  LayoutBox box;
  if (!MeasureLine(line, false, box)) return LayoutPoint{};
  return LocateElement(line, at);
}

int LocateNearest(const TokenLine& whole, int from, int to, int x, int y) {
  const TokenLine line = Bounded(whole);
  LayoutBox box;
  if (!MeasureLine(line, false, box)) return from;
  ResetLayoutState(LayoutPassLocate);
  LocateFrom = static_cast<uint32_t>(from);
  LocateTo = static_cast<uint32_t>(to);
  LocateTargetX = static_cast<uint16_t>(std::clamp(x, 0, 0xFFFF));
  LocateTargetY = static_cast<uint8_t>(std::clamp(y, 0, 255));
  LocateResult = LocateNone;
  TrackElement(-1);
  LayoutSequence(line, box, 0, kLayoutFirstColumn, kLayoutBaseRow, {}, 0);
  return LocateResult == LocateNone ? from : static_cast<int>(LocateResult);
}

bool NeedsFullLayout(const TokenLine& line, int at) {
  const uint8_t group = TokenClassGroup(line, at);
  const uint16_t code = line.TokenAt(at);
  return (group >= ClassTemplate && group <= ClassBracketFunction) || code >> 8 == 0xFE || code >> 8 == 0xFA;
}

}  // namespace fw
