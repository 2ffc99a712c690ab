/*
 * Draws the graph into the first VRAM page and prepares what that drawing needs. PlotGraph works
 * from the plot kind. Kinds that may change the window first recompute it, along with the scale
 * marks in grid_x and grid_y and the axis positions in graph_y_axis and graph_x_axis. Drawing
 * kinds then clear the page and draw the grid, axis labels, axes with ticks, and each shown curve
 * in that order, so later layers overdraw earlier ones. Only visible plots show the status
 * indicators and copy the page to the LCD.
 */
#include <algorithm>
#include <cstring>

#include "firmware/apps/graph/function_columns.h"
#include "firmware/apps/graph/graph_numbers.h"
#include "firmware/apps/graph/graph_plot.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/apps/graph/view_window.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/busy_indicator.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/line_drawing.h"
#include "firmware/system/display/pixel_drawing.h"
#include "firmware/system/display/status_indicators.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/errors.h"
#include "runtime/bcd_bridges.h"
#include "runtime/firmware_wait.h"

namespace fw {
namespace {

using graph::Load;
using graph::Relation;

constexpr BcdNumber Zero{};
constexpr BcdNumber One = BcdLiteral("1");

// A denser grid is not drawn at all.
constexpr int MostGridRows = 8;
constexpr int MostGridColumns = 24;
// Values of graph_grid_on: 2 draws lines, and any other nonzero value draws dots.
constexpr uint8_t GridOfDots = 1;
constexpr uint8_t GridOfLines = 2;
constexpr uint8_t GridGrey = 1;
constexpr uint8_t CurveGrey = 3;

constexpr uint16_t LetterX = 0x10;
constexpr uint16_t LetterY = 0x11;
constexpr uint16_t LetterO = 'o';
constexpr int LabelWidth = 7;
constexpr int LabelHeight = 10;

bool IsZero(const BcdNumber& number) {
  return Relation(number, Zero) == BcdEqual;
}

bool RowOnScreen(int32_t row) {
  return row >= GraphFirstRow && row <= GraphLastRow;
}

bool ColumnInWindow(int32_t column) {
  return column >= GraphFirstColumn && column <= GraphLastColumn;
}

int CountMarks(const emu::RamArea& marks, int first, int last) {
  int count = 0;
  for (int i = first; i <= last; ++i) count += marks[static_cast<std::size_t>(i)] != 0;
  return count;
}

// Line grids draw a line along each marked row and each marked column. The dot grid puts a pixel
// at each crossing of a marked column and a marked row. The counter reset before each line
// restarts its style pattern.
void DrawGrid() {
  if (CountMarks(grid_y, GraphFirstRow, GraphLastRow) > MostGridRows) return;
  if (CountMarks(grid_x, GraphFirstColumn, GraphLastColumn) > MostGridColumns) return;
  if (graph_grid_on == GridOfLines) {
    for (int r = 0; r < static_cast<int>(grid_y.Size()); ++r) {
      if (grid_y[static_cast<std::size_t>(r)] == 0) continue;
      graph_lineCount = 0;
      DrawStyledLine(GraphFirstColumn, r, GraphLastColumn, r, LineStyleThin, GridGrey);
    }
    for (int c = GraphFirstColumn; c <= GraphLastColumn; ++c) {
      if (grid_x[static_cast<std::size_t>(c)] == 0) continue;
      graph_lineCount = 0;
      DrawStyledLine(c, GraphFirstRow, c, GraphLastRow, LineStyleThin, GridGrey);
    }
    return;
  }
  for (int c = 0; c < static_cast<int>(grid_x.Size()); ++c) {
    if (grid_x[static_cast<std::size_t>(c)] == 0) continue;
    for (int r = 0; r < static_cast<int>(grid_y.Size()); ++r)
      if (grid_y[static_cast<std::size_t>(r)] != 0) PlotPixel(c, r, GridGrey);
  }
}

void DrawAxes() {
  const auto column = graph_y_axis.Get();
  const auto row = graph_x_axis.Get();
  if (ColumnInWindow(column)) DrawLineInGrey(column, GraphFirstRow, column, GraphLastRow, CurveGrey);
  if (RowOnScreen(row)) DrawLineInGrey(GraphFirstColumn, row, GraphLastColumn, row, CurveGrey);
  DrawXAxisTicks();
  DrawYAxisTicks();
}

// The plot request's first step: the window, its scale marks and where its axes lie.
uint8_t PrepareWindowAndAxes() {
  if (const uint8_t status = PrepareViewWindow(); status != 0) return status;
  ShowBusyIndicator();
  if (const uint8_t status = ComputeScaleMarks(AxisX); status != 0) return status;
  if (const uint8_t status = ComputeScaleMarks(AxisY); status != 0) return status;
  // -1 remains when XToColumn fails with any status but 0 or MapOffScreen, and that status is
  // returned. An off-screen x = 0 is stored as 192 when the reported column is GraphLastColumn,
  // and as 0 otherwise.
  graph_y_axis = -1;
  int column = 0;
  const uint8_t column_status = XToColumn(Zero, column);
  if (column_status == 0) {
    graph_y_axis = column;
  } else if (column_status == MapOffScreen) {
    graph_y_axis = column == GraphLastColumn ? 192 : 0;
  } else {
    return column_status;
  }
  int32_t row = 0;
  const uint8_t row_status = YToRow(Zero, row);
  if (row_status != 0 && row_status != MapOffScreen) return row_status;
  graph_x_axis = row;
  return 0;
}

// Hidden redraws stop after the curves, leaving out the status indicators and the LCD copy.
uint8_t DrawPlot(uint16_t kind) {
  IsWriteVRAM = 1;
  ClearVram(ClearFirstPage);
  if (graph_grid_on != 0) DrawGrid();
  if (graph_label_on != 0) DrawAxisLabels();
  if (graph_axis_on != 0) DrawAxes();
  if (const uint8_t status = PrepareGraphColumns(kind); status != 0) return status;
  for (uint8_t function : {GraphF, GraphG}) {
    if ((function == GraphF ? graph_show_fx : graph_show_gx) == 0) continue;
    graph_lineCount = 0;
    if (const uint8_t status = DrawFunctionCurve(function, kind, CurveGrey); status != 0) return status;
  }
  if (kind != PlotRedrawHidden) {
    DrawStatusIndicators();
    VramToLcd(0);
  }
  return 0;
}

}  // namespace

// Marks nothing when the scale is not positive, and every entry when a dot is at least one scale
// step. Otherwise it starts from the smallest multiple of the scale not below the minimum and
// steps up until a value no longer maps with status 0. For example, xmin = -7.5 and scale 2 give
// -3.75, then -2.75 floored to -3, so marks fall at -6, -4, -2 and on.
uint8_t ComputeScaleMarks(uint8_t axis) {
  const bool x = axis == AxisX;
  const emu::RamArea& marks = x ? grid_x : grid_y;
  std::memset(marks.Data(), 0, marks.Size());
  const BcdNumber scale = Load(x ? graph_scale_x : graph_scale_y);
  const BcdNumber dot = Load(x ? graph_dotx : graph_doty);
  const BcdNumber min = Load(x ? graph_xmin : graph_ymin);
  if (Relation(scale, Zero) != BcdGreater) return 0;
  if ((Relation(dot, scale) & (BcdGreater | BcdEqual)) != 0) {
    std::memset(marks.Data(), 1, marks.Size());
    return 0;
  }
  BcdNumber q = graph::Quotient(min, scale);
  BcdNumber fraction = q;
  emu::CallBcdFracPart(fraction.data());
  if (!IsZero(fraction)) {
    q = graph::Sum(q, One);
    emu::CallBcdFloor(q.data());
  }
  BcdNumber v = graph::Product(q, scale);
  for (;;) {
    // A break ends the walk with BreakError, keeping the marks set so far.
    if (emu::CheckBreakKey() != 0) return BreakError;
    if (x) {
      int column = 0;
      if (XToColumn(v, column) != 0) return 0;
      marks[static_cast<std::size_t>(column)] = 1;
    } else {
      int32_t row = 0;
      if (YToRow(v, row) != 0) return 0;
      marks[static_cast<std::size_t>(row)] = 1;
    }
    v = graph::Sum(v, scale);
  }
}

// Ticks go on two rows. An axis at rows 1 to 61 puts them just below it, so axis row 30 gives rows
// 31 and 32. An axis at 63 uses 61 and 62, and one at 62 uses 62 and 63. A window wholly below y =
// 0 uses rows 1 and 2, one wholly above uses 62 and 63, and any other position gets no ticks.
void DrawXAxisTicks() {
  const BcdNumber scale = Load(graph_scale_x);
  if (IsZero(scale)) return;
  const auto axis = graph_x_axis.Get();
  int row;
  if (axis >= 1 && axis <= 61) {
    row = axis + 1;
  } else if (axis == 63) {
    row = 61;
  } else if (axis == 62) {
    row = 62;
  } else if (Relation(Load(graph_ymax), Zero) == BcdLess) {
    row = 1;
  } else if (Relation(Load(graph_ymin), Zero) == BcdGreater) {
    row = 62;
  } else {
    return;
  }
  // When a dot is at least one scale step, every column is marked, so both rows are drawn as full
  // lines.
  if ((Relation(Load(graph_dotx), scale) & (BcdGreater | BcdEqual)) != 0) {
    DrawLineInGrey(GraphFirstColumn, row, GraphLastColumn, row, CurveGrey);
    DrawLineInGrey(GraphFirstColumn, row + 1, GraphLastColumn, row + 1, CurveGrey);
    return;
  }
  for (int c = GraphFirstColumn; c <= GraphLastColumn; ++c) {
    if (grid_x[static_cast<std::size_t>(c)] == 0) continue;
    PlotPixel(c, row, GradationType);
    PlotPixel(c, row + 1, GradationType);
  }
}

// Uses the same scheme on two columns. An axis at column c from 3 to 191 uses c - 1 and c - 2. An
// axis at 1 uses 3 and 2, and one at 2 uses 2 and 1. A window wholly right of x = 0 uses 2 and 1,
// and one wholly left uses 191 and 190.
void DrawYAxisTicks() {
  const BcdNumber scale = Load(graph_scale_y);
  if (IsZero(scale)) return;
  const auto axis = graph_y_axis.Get();
  int column;
  if (axis >= 3 && axis <= 191) {
    column = axis - 1;
  } else if (axis == 1) {
    column = 3;
  } else if (axis == 2) {
    column = 2;
  } else if (Relation(Load(graph_xmin), Zero) == BcdGreater) {
    column = 2;
  } else if (Relation(Load(graph_xmax), Zero) == BcdLess) {
    column = 191;
  } else {
    return;
  }
  if ((Relation(Load(graph_doty), scale) & (BcdGreater | BcdEqual)) != 0) {
    DrawLineInGrey(column, GraphFirstRow, column, GraphLastRow, CurveGrey);
    DrawLineInGrey(column - 1, GraphFirstRow, column - 1, GraphLastRow, CurveGrey);
    return;
  }
  for (int r = GraphFirstRow; r <= GraphLastRow; ++r) {
    if (grid_y[static_cast<std::size_t>(r)] == 0) continue;
    PlotPixel(column, r, GradationType);
    PlotPixel(column - 1, r, GradationType);
  }
}

// The x label sits at column 185, 11 rows above the x axis, or at row 52 when the axis is below
// the screen. The y label sits on row 1, two columns right of the y axis but at column 3 at least.
// Both are skipped when the x axis is above the screen or the y axis is past the right side, and
// each alone when its box would not fit. For example, axes at column 96 and row 32 place x at
// (185, 21), y at (98, 1) and the origin mark at (88, 33).
void DrawAxisLabels() {
  bFontSize = kFontSmall9;
  const auto column = graph_y_axis.Get();
  const auto row = graph_x_axis.Get();
  const bool x_axis_below = row > GraphLastRow;
  const bool x_axis_above = row < GraphFirstRow;
  const bool y_axis_right = column > GraphLastColumn;
  const int x_label_column = 185;
  const int x_label_row = x_axis_below ? 52 : row - 11;
  const int y_label_column = std::max(column + 2, 3);
  const int y_label_row = 1;
  if (!x_axis_above && !y_axis_right) {
    const bool x_label = x_label_row >= 1;
    const bool y_label = y_label_column + 6 <= GraphLastColumn;
    if (x_label) FillRect(x_label_column, x_label_row, LabelWidth, LabelHeight, 0);
    if (y_label) FillRect(y_label_column, y_label_row, LabelWidth, LabelHeight, 0);
    bWriteType = 1;
    GradationType = CurveGrey;
    if (x_label) DrawGlyph(x_label_column, x_label_row, LetterX);
    if (y_label) DrawGlyph(y_label_column, y_label_row, LetterY);
  }
  // The origin mark goes below and left of the axes' crossing, and only when the crossing is on
  // screen and its whole box fits.
  const int origin_column = column - 8;
  const int origin_row = row + 1;
  if (ColumnInWindow(column) && RowOnScreen(row) && origin_row >= 1 && row + 10 <= GraphLastRow &&
      origin_column >= 3 && column - 2 <= GraphLastColumn) {
    FillRect(origin_column, origin_row, LabelWidth, LabelHeight, 0);
    bWriteType = 1;
    GradationType = CurveGrey;
    DrawGlyph(origin_column, origin_row, LetterO);
  }
  bWriteType = 0;
}

// Kinds above PlotNothing are ignored and return 0. Full, pan and compute-only kinds recompute the
// window and axes first, while redraws reuse them. A failure clears graph_all_cal. On success a
// full or compute-only plot sets it, a left or right pan clears it, and other kinds leave it as it
// was.
uint8_t PlotGraph(uint16_t kind) {
  if (kind > PlotNothing) return 0;
  uint8_t status = 0;
  const bool window_may_change = kind <= PlotPanDown || kind == PlotComputeOnly;
  if (window_may_change) status = PrepareWindowAndAxes();
  // Kinds up to PlotRedrawHidden draw, PlotComputeOnly prepares the columns without drawing, and
  // PlotNothing does neither.
  if (status == 0 && kind <= PlotRedrawHidden) status = DrawPlot(kind);
  if (status == 0 && kind == PlotComputeOnly) status = PrepareGraphColumns(PlotComputeOnly);
  if (status != 0) {
    graph_all_cal = 0;
    return status;
  }
  if (kind == PlotFull || kind == PlotComputeOnly) graph_all_cal = 1;
  if (kind == PlotPanRight || kind == PlotPanLeft) graph_all_cal = 0;
  return 0;
}

}  // namespace fw
