#include "firmware/system/input/line_editor_linear_rows.h"

#include <algorithm>
#include <array>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/line_editor_buffer.h"
#include "firmware/system/input/token_classes.h"

namespace fw {
namespace {

constexpr std::size_t kMaxRows = 200;

// Characters in a row of the linear line; at least one, whatever the margin says.
int RowWidth() {
  const int cell = bFontSize == 10 ? 6 : 11;
  return std::max(1, (192 - static_cast<int>(bDispLocateX)) / cell);
}

struct LineRows {
  std::array<std::size_t, kMaxRows + 1> start{};  // start[count] is the line's end
  std::size_t count = 0;
};

// The rows from TopPos on: a token that does not fit starts the next row, and so does
// the token after a statement separator.
LineRows RowsFromTop(const TokenLine& line) {
  LineRows rows;
  const int width = RowWidth();
  std::size_t at = std::min<std::size_t>(TopPos, line.Size());
  int column = -static_cast<int>(std::min<uint8_t>(TopPosChr, 200));
  rows.start[rows.count++] = at;
  while (at < line.Size() && rows.count < kMaxRows) {
    const int cells = TokenCells(line, at);
    if (column > 0 && column + cells > width) {
      rows.start[rows.count++] = at;
      column = 0;
    }
    column += cells;
    const bool separator = line[at] == TokenStatementSeparator;
    at = line.Next(at);
    if (separator && at < line.Size() && rows.count < kMaxRows) {
      rows.start[rows.count++] = at;
      column = 0;
    }
  }
  rows.start[rows.count] = line.Size();
  return rows;
}

int ColumnsBetween(const TokenLine& line, std::size_t from, std::size_t to) {
  int columns = 0;
  for (std::size_t at = from; at < to; at = line.Next(at)) columns += TokenCells(line, at);
  return columns;
}

// The cursor to column `column` of row `row`, or that row's last place.
void PlaceInRow(const TokenLine& line, const LineRows& rows, std::size_t row, int column) {
  const std::size_t start = rows.start[row];
  const std::size_t next = rows.start[row + 1];
  std::size_t at = start;
  int reached = 0;
  while (at < next && reached < column) {
    reached += TokenCells(line, at);
    at = line.Next(at);
  }
  // The place after a row's last token is the next row's first: stay on the last token.
  if (at == next && next != line.Size()) at = std::max(start, line.Previous(next).value_or(start));
  bCursolPos = static_cast<uint8_t>(at);
}

uint8_t MoveRow(bool up) {
  const TokenLine line = EditedLine();
  const LineRows rows = RowsFromTop(line);
  const std::size_t cursor = ClampedCursor();
  if (cursor < rows.start[0]) return 1;
  std::size_t row = 0;
  while (row + 1 < rows.count && rows.start[row + 1] <= cursor) ++row;
  if (up ? row == 0 : row + 1 >= rows.count) return 1;
  const int column = ColumnsBetween(line, rows.start[row], cursor);
  PlaceInRow(line, rows, up ? row - 1 : row + 1, column);
  return 0;
}

}  // namespace

uint8_t LineCursorUp() {
  return MoveRow(true);
}

uint8_t LineCursorDown() {
  return MoveRow(false);
}

void LineScrollLeft() {
  const TokenLine line = EditedLine();
  const int width = RowWidth();
  std::size_t at = std::min<std::size_t>(TopPos, line.Size());
  int column = 0;
  for (std::optional<std::size_t> before = line.Previous(at); before; before = line.Previous(at)) {
    if (line[*before] == TokenStatementSeparator && column > 0) break;
    const int cells = TokenCells(line, *before);
    if (column > 0 && column + cells > width) break;
    column += cells;
    at = *before;
  }
  TopPos = static_cast<uint8_t>(at);
  TopPosChr = 0;
}

}  // namespace fw
