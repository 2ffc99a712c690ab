#include "firmware/system/input/linear_layout.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/display/token_text_drawing.h"
#include "firmware/system/input/line_editor.h"
#include "firmware/system/input/linear_layout_rows.h"
#include "firmware/system/input/token_line.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/nested_line_label.h"

namespace fw {
namespace {

constexpr int kRowClearHeight = 14;
// Base-n mode keeps the rows above this for its own display.
constexpr int kBaseNFirstRow = 15;
constexpr int kBaseNTopMargin = 15;
constexpr int kTopMargin = 1;

// The input's first column: after the recall prompt, after the table's "f(x)=", or where
// the caller put it.
int StartX(uint8_t font) {
  const bool small = font == kFontSmall9;
  if (gRclStrSW != 0) return small ? 12 : 22;
  if ((MODE_Main == ModeFunctionTable && StateDisp == DispCalculation) || TableCursor != 0)
    return small ? 30 : 55;
  return bDispLocateX;
}

// The row's 14 pixel rows, as far as they lie on the page.
void ClearRow(int y) {
  if (y < 0 || y >= kPageRows) return;
  FillRect(0, y, kPageWidth, std::min(kRowClearHeight, kPageRows - y), 0);
}

// Sets characters in rows of cells from (x, first row) and draws the rows, following the
// page as it scrolls; keeps the first row's y and the cursor's cell up to date.
class RowSetter {
 public:
  RowSetter(int x, int per_row, bool draw, uint8_t first_y)
      : x_(x), per_row_(per_row), draw_(draw), first_y_(first_y), state_{first_y, first_y, 0, false} {}

  // False when no further row can be reached.
  bool Put(std::string_view character) {
    if (!ReachCell()) return false;
    row_.Append(character);
    ++count_;
    if (!cursor_placed_) state_.row = state_.y;
    return true;
  }

  // The cursor takes the cell the next character would take.
  bool PlaceCursor() {
    if (cursor_placed_) return true;
    if (!ReachCell()) return false;
    cursor_x_ = x_ + count_ * FontCellWidth();
    state_.row = state_.y;
    cursor_placed_ = true;
    return true;
  }

  // Draws the row in progress; after a stop the last row reached is already drawn.
  void Finish() {
    if (!stopped_) DrawRow();
  }

  bool CursorPlaced() const { return cursor_placed_; }
  int CursorX() const { return cursor_x_; }
  int CursorY() const { return state_.row; }
  int FirstRowY() const { return first_y_; }
  int RowY() const { return state_.y; }

 private:
  bool ReachCell() {
    if (stopped_) return false;
    if (count_ < per_row_) return true;
    DrawRow();
    row_.Clear();
    count_ = 0;
    const int old_y = state_.y;
    if (AdvanceInputRow(state_, x_ + per_row_ * FontCellWidth(), false) == 0) {
      stopped_ = true;
      return false;
    }
    if (state_.scrolled) first_y_ -= old_y + bFontSize - state_.y;
    return true;
  }

  void DrawRow() {
    if (!draw_ || state_.y + bFontSize >= kInputScreenLimit) return;
    ClearRow(state_.y);
    DrawString(x_, state_.y, row_.Text());
  }

  int x_;
  int per_row_;
  bool draw_;
  int first_y_;
  InputRowState state_;
  RowText row_;
  int count_ = 0;
  bool cursor_placed_ = false;
  bool stopped_ = false;
  int cursor_x_ = 0;
};

}  // namespace

void LayoutLinearInput(uint8_t redraw) {
  const uint8_t font = bFontSize;
  const int x = StartX(font);
  bDispLocateX = static_cast<uint8_t>(x);
  // A start near the right edge still gives every row one character.
  const int per_row = std::max(1, (kPageWidth - x) / FontCellWidth());

  if (StateInputSub & InputSubRelayoutBit) {
    TopPos = 0;
  } else if (StateInput & InputBrowsingBit) {
    ClearVram(ClearFirstPage);
    bDispLocateY = kTopMargin;
    TopPos = 0;
    if (MODE_Main == ModeBaseN) bDispLocateY = static_cast<uint8_t>(bDispLocateY + font);
  }
  if (bDispLocateY + font >= kInputScreenLimit) {
    ScrollVramUp(font);
    bDispLocateY = static_cast<uint8_t>(std::max(0, bDispLocateY - font));
  }
  if (MODE_Main == ModeBaseN && bDispLocateY < kBaseNFirstRow) bDispLocateY = kBaseNFirstRow;

  const TokenLine line = InputTokenLine();
  const std::size_t end = LineEnd(line);
  const std::size_t cursor = std::min<std::size_t>(bCursolPos, end);
  RowSetter rows(x, per_row, redraw != 0, bDispLocateY);
  bool stopped = false;
  for (std::size_t at = std::min<std::size_t>(TopPos, end); at < end && !stopped; at = line.Next(at)) {
    std::array<char, TokenTextBufferSize> text{};
    CharCodeToText(line.TokenAt(at), text);
    CharacterWalk walk(text.data());
    for (std::string_view character = walk.Next(); !character.empty() && !stopped; character = walk.Next()) {
      // On a token of several characters the cursor takes its first character's cell.
      if (at >= cursor && !rows.PlaceCursor()) stopped = true;
      if (!stopped && !rows.Put(character)) stopped = true;
    }
  }
  if (!stopped) rows.PlaceCursor();
  rows.Finish();
  // The label stands before the line's first row, while that row is on the page.
  if (redraw != 0 && TopPos == 0 && rows.FirstRowY() >= kTopMargin) DrawNestedLineLabel(rows.FirstRowY());

  if (rows.CursorPlaced()) {
    bCursorX = static_cast<uint8_t>(rows.CursorX());
    bCursorY = static_cast<uint8_t>(rows.CursorY());
  }
  cCursorSize = font;
  ExpYsize = static_cast<uint8_t>(std::clamp(rows.RowY() + font, 0, 255));
  // A first row scrolled off the page is taken as on the top row: laid out again from
  // there, the line scrolls to the same picture, and the indicator row is never written.
  bDispLocateY = static_cast<uint8_t>(std::max(kTopMargin, rows.FirstRowY()));
  UpdateCursorShape();
}

uint8_t AdvanceInputRow(InputRowState& state, int x, bool keep) {
  const int f = bFontSize;
  state.scrolled = false;
  if (state.y + 2 * f < kInputScreenLimit) {
    state.y = static_cast<uint8_t>(state.y + f);
    return 1;
  }
  // While editing with part of the text above scrolled away, the page moves only while
  // the text still reaches past the screen.
  if ((StateInput & InputKindMask) == InputTyping && state.top != 0) {
    if (!keep && (state.top + f < kInputScreenLimit || x < kPageWidth)) return 0;
    const int lowest = MODE_Main == ModeBaseN ? f + kBaseNTopMargin : f + kTopMargin;
    if (state.top < lowest) return 0;
    state.top = static_cast<uint8_t>(state.top - f);
  }
  state.scrolled = true;
  int height = f;
  // The cursor row must stay below the indicator row.
  if (MODE_Main != ModeBaseN && TopPos == 0 && state.row <= height) height = std::max(0, state.row - 1);
  int row = state.row - height;
  if (row < 0) row += f;
  state.row = static_cast<uint8_t>(row);
  state.y = static_cast<uint8_t>(state.y + f - height);
  if (height > 0) ScrollVramUp(height);
  return 1;
}

void PlaceResultLine(uint8_t& y) {
  const int f = bFontSize;
  if (f + y > kInputScreenLimit - 1) {
    ScrollVramUp(f);
    y = static_cast<uint8_t>(std::max(0, y - f));
    // As in the layout, a first row pushed off the page counts as on the top row.
    bDispLocateY = static_cast<uint8_t>(std::max(kTopMargin, bDispLocateY - f));
  }
  if (MODE_Main == ModeBaseN && y <= kBaseNFirstRow) y = kBaseNFirstRow;
}

}  // namespace fw
