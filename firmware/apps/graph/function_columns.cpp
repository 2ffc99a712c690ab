/*
 * Keeps, for f and g, a row and a status for every screen column. Rows are stored as four
 * little-endian bytes in loc_y_fx or loc_y_gx, and statuses as one byte each in err_fx or err_gx;
 * status element 0 doubles as a marker of how far the store is filled. ComputeFunctionColumns
 * fills columns in an odd pass and then, in some cases, an even pass. It turns each x into a row
 * and widens the autozoom y range as it goes. A horizontal pan moves the stored columns by 12 and
 * computes only the columns it brings in, while a vertical pan shifts the stored rows by 12.
 * DrawFunctionCurve walks the store and joins neighbouring points; when the plot is not a redraw,
 * it pushes each drawn step to the display.
 */
#include "firmware/apps/graph/function_columns.h"

#include <array>

#include "firmware/apps/graph/graph_numbers.h"
#include "firmware/apps/graph/graph_plot.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/apps/graph/view_window.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/line_drawing.h"
#include "firmware/system/display/pixel_drawing.h"
#include "firmware/system/display/status_indicators.h"
#include "firmware/system/errors.h"
#include "firmware/system/keys/key_reading.h"
#include "runtime/bcd_bridges.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "runtime/register_file.h"

namespace fw {
namespace {

// PlottedRow and PlottedStatus answer -1 and ColumnNoValue for columns outside 0 to 191.
constexpr int Columns = 192;
// Rows a stored point may have: the clamped rows moved by at most 756 rows of pans.
constexpr int LowestLineRow = -1574;
// DrawStyledLine skips any line that has an endpoint outside this row range.
constexpr int HighestLineRow = 1638;
// Columns a horizontal pan brings in.
constexpr int PanColumns = 12;
constexpr int32_t PanRows = 12;

// Any function value other than GraphF selects g's areas. The same holds in Statuses, Shown and
// LineStyle.
const emu::RamArea& Rows(uint8_t function) {
  return function == GraphF ? loc_y_fx : loc_y_gx;
}
const emu::RamArea& Statuses(uint8_t function) {
  return function == GraphF ? err_fx : err_gx;
}

// Column c takes bytes 4c to 4c+3, lowest byte first. For example, a row of -1 is stored in column
// 5 as FF FF FF FF at bytes 20 to 23.
void SetRow(uint8_t function, int column, int32_t row) {
  const auto value = static_cast<uint32_t>(row);
  uint8_t* at = Rows(function).Data() + 4 * column;
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void SetStatus(uint8_t function, int column, uint8_t status) {
  Statuses(function)[static_cast<std::size_t>(column)] = status;
}

bool Shown(uint8_t function) {
  return (function == GraphF ? graph_show_fx : graph_show_gx) != 0;
}

uint8_t LineStyle(uint8_t function) {
  return static_cast<uint8_t>(function == GraphF ? graph_line_type_fx : graph_line_type_gx);
}

// 1 when every column is stored, else 2: a store of any other fill counts as not full.
int ColumnStep(uint8_t function) {
  return PlottedStatus(function, 0) == StoreAllColumns ? 1 : 2;
}

bool OnScreen(int32_t row) {
  return row >= GraphFirstRow && row <= GraphLastRow;
}

// One pass over every second column from `start`: 0, or the first failure.
struct PassResult {
  uint8_t status = 0;
  bool evaluated = false;
};

// The start value selects the parity, and columns before first are skipped. For example, start 1
// with first 181 and last 192 visits 181, 183, ..., 191. A ColumnNoValue answer from ColumnToX or
// the evaluation just skips that column. Any other nonzero status ends the pass with that status,
// and a break key ends it with BreakError.
PassResult ComputePass(uint8_t function, int start, int first, int last) {
  PassResult result;
  for (int c = start; c <= last; c += 2) {
    if (c < first) continue;
    if (emu::CheckBreakKey() != 0) {
      result.status = BreakError;
      return result;
    }
    // Marking the column as having no value first means a column that fails keeps no stale row.
    SetStatus(function, c, ColumnNoValue);
    BcdNumber x{};
    if (const uint8_t status = ColumnToX(c, x); status != 0) {
      if (status == ColumnNoValue) continue;
      result.status = status;
      return result;
    }
    BcdNumber y{};
    if (const uint8_t status = EvaluateForPlot(function, x, y); status != 0) {
      if (status == ColumnNoValue) continue;
      result.status = status;
      return result;
    }
    result.evaluated = true;
    int32_t row = -1;
    const uint8_t status = YToRow(y, row);
    SetStatus(function, c, status);
    SetRow(function, c, row);
    // Only values that received a row widen the autozoom range.
    if (status == ColumnOnScreen || status == ColumnOffScreen) UpdateYRange(y);
  }
  return result;
}

// The curve grows on the display: a redraw, then a pause of 5 ms.
void ShowGrowingCurve() {
  *emu::MailboxRefs.Request = emu::RequestRedraw;
  emu::WaitTicks(4);
  *emu::MailboxRefs.Request = emu::RequestPlainWait;
  emu::WaitTicks(40);
  DrawStatusIndicators();
  VramToLcd(0);
}

}  // namespace

// Reads back the four bytes that SetRow wrote. at[3] is widened before the shift by 24. For
// example, F4 FF FF FF reads as -12.
int32_t PlottedRow(uint8_t function, int column) {
  if (column < 0 || column >= Columns) return -1;
  const uint8_t* at = Rows(function).Data() + 4 * column;
  const uint32_t value = at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
  return static_cast<int32_t>(value);
}

uint8_t PlottedStatus(uint8_t function, int column) {
  if (column < 0 || column >= Columns) return ColumnNoValue;
  return Statuses(function)[static_cast<std::size_t>(column)];
}

// A full or compute-only plot resets both autozoom limits to invalid, so that UpdateYRange takes
// the first value as both limits. Hidden functions are skipped. The first nonzero status returns
// at once, so g is not updated after f fails.
uint8_t PrepareGraphColumns(uint16_t kind) {
  if (kind == PlotFull || kind == PlotComputeOnly) {
    graph::Store(graph_autozoom_ymin, BcdInvalidValue);
    graph::Store(graph_autozoom_ymax, BcdInvalidValue);
    graph_pan_y = 0;
  }
  for (uint8_t function : {GraphF, GraphG}) {
    if (!Shown(function)) continue;
    graph_lineCount = 0;
    if (const uint8_t status = UpdateFunctionColumns(function, kind); status != 0) return status;
  }
  return 0;
}

// A full plot marks the store fresh and computes every column. Pans reuse the stored columns and
// compute only the 12 new ones, or just shift rows with no evaluation.
uint8_t UpdateFunctionColumns(uint8_t function, uint16_t kind) {
  switch (kind) {
    case PlotFull:
    case PlotComputeOnly:
      SetStatus(function, 0, StoreFresh);
      return ComputeFunctionColumns(function, GraphFirstColumn, GraphLastColumn);
    case PlotPanRight:
      // Going upwards reads each column c+12 before it is overwritten. The descending loop below
      // keeps the same order for a left pan.
      for (int c = GraphFirstColumn; c <= GraphLastColumn - PanColumns; ++c) {
        SetRow(function, c, PlottedRow(function, c + PanColumns));
        SetStatus(function, c, PlottedStatus(function, c + PanColumns));
      }
      return ComputeFunctionColumns(function, GraphLastColumn - PanColumns + 1, GraphLastColumn);
    case PlotPanLeft:
      for (int c = GraphLastColumn; c >= GraphFirstColumn + PanColumns; --c) {
        SetRow(function, c, PlottedRow(function, c - PanColumns));
        SetStatus(function, c, PlottedStatus(function, c - PanColumns));
      }
      return ComputeFunctionColumns(function, GraphFirstColumn, GraphFirstColumn + PanColumns - 1);
    case PlotPanUp:
      ShiftPlottedRows(function, KeyCodeUp);
      return 0;
    case PlotPanDown:
      ShiftPlottedRows(function, KeyCodeDown);
      return 0;
    default:
      return 0;
  }
}

void ShiftPlottedRows(uint8_t function, uint16_t key) {
  // KeyCodeUp adds 12 to every row, and any other key subtracts 12.
  const int32_t shift = key == KeyCodeUp ? PanRows : -PanRows;
  const int step = ColumnStep(function);
  for (int c = GraphFirstColumn; c <= GraphLastColumn; c += step) {
    // Columns without a value keep their row and status. The others get a new status from the
    // shifted row.
    if (PlottedStatus(function, c) == ColumnNoValue) continue;
    // Rows stay far inside int32 for any store a plot wrote; a corrupted one must not overflow.
    const auto row =
        static_cast<int32_t>(static_cast<uint32_t>(PlottedRow(function, c)) + static_cast<uint32_t>(shift));
    SetRow(function, c, row);
    SetStatus(function, c, OnScreen(row) ? ColumnOnScreen : ColumnOffScreen);
  }
}

// Worked cases by the status in element 0. If it is StoreFresh and the odd pass evaluated
// something, it becomes StoreOddColumns and returns after the odd pass alone, so ColumnStep gives
// 2. If it is StoreFresh and nothing was evaluated, the even pass also runs and the marker becomes
// StoreAllColumns. If it is StoreAllColumns, both passes run.
uint8_t ComputeFunctionColumns(uint8_t function, int first, int last) {
  const PassResult odd = ComputePass(function, 1, first, last);
  // A break ends the computation: a second pass would start afresh and lose it.
  if (odd.status == BreakError) return odd.status;
  const uint8_t fill = PlottedStatus(function, 0);
  if (odd.evaluated && fill == StoreFresh) {
    SetStatus(function, 0, StoreOddColumns);
    return odd.status;
  }
  // With only odd columns stored, the even pass runs only when the odd pass neither evaluated nor
  // failed.
  if (fill == StoreOddColumns && (odd.evaluated || odd.status != 0)) return odd.status;
  const PassResult even = ComputePass(function, 2, first, last);
  if (PlottedStatus(function, 0) == StoreFresh) SetStatus(function, 0, StoreAllColumns);
  return even.status;
}

// A break is checked before anything else, and a special x is passed through as y. The stack guard
// measures SP above StackFloor in 16 bits. x is placed at the start of a buffer twice its size,
// PrepareFunctionText gets 1 for f or 2 for g, and y is read back from the same first BcdBytes and
// normalised.
uint8_t EvaluateForPlot(uint8_t function, const BcdNumber& x, BcdNumber& y) {
  if (emu::CheckBreakKey() != 0) return BreakError;
  if (graph::IsSpecial(x)) {
    y = x;
    return graph::SpecialKind(x);
  }
  if (static_cast<uint16_t>(emu::Regs.SP - emu::StackFloor) < EvaluationStackReserve) return MemoryError;
  std::array<uint8_t, 2 * BcdBytes> record{};
  std::copy(x.begin(), x.end(), record.begin());
  if (const uint8_t status = PrepareFunctionText(record.data(), function == GraphF ? 1 : 2); status != 0)
    return status;
  std::copy(record.begin(), record.begin() + BcdBytes, y.begin());
  emu::CallBcdClearFlagNormalize(y.data());
  return graph::IsSpecial(y) ? graph::SpecialKind(y) : 0;
}

// Values that fail CheckViewValue are ignored. An invalid max means no value has been seen yet.
// For example, the values 3, -2 and 5 give min = max = 3, then min -2, then max 5.
void UpdateYRange(const BcdNumber& y) {
  if (CheckViewValue(y) != 0) return;
  const BcdNumber max = graph::Load(graph_autozoom_ymax);
  if (graph::IsSpecial(max)) {
    graph::Store(graph_autozoom_ymin, y);
    graph::Store(graph_autozoom_ymax, y);
    return;
  }
  if ((graph::Relation(y, max) & (BcdGreater | BcdEqual)) != 0) {
    graph::Store(graph_autozoom_ymax, y);
  } else if (graph::IsLess(y, graph::Load(graph_autozoom_ymin))) {
    graph::Store(graph_autozoom_ymin, y);
  }
}

// previous starts as BreakError, which is neither on-screen nor off-screen, so the first column is
// never joined to anything. With a step of 2, only the stored odd columns are visited.
uint8_t DrawFunctionCurve(uint8_t function, uint16_t kind, uint8_t grey) {
  const bool growing = kind != PlotRedraw && kind != PlotRedrawHidden;
  const uint8_t style = LineStyle(function);
  const int step = ColumnStep(function);
  uint8_t previous = BreakError;  // no previous point
  int previous_column = 0;
  int32_t previous_row = 0;
  for (int c = GraphFirstColumn; c <= GraphLastColumn; c += step) {
    if (growing && emu::CheckBreakKey() != 0) return BreakError;
    const uint8_t status = PlottedStatus(function, c);
    const int32_t row = PlottedRow(function, c);
    const bool joined = previous_column >= GraphFirstColumn;
    bool drawn = false;
    // An on-screen point joins a previous point that had a row. Otherwise it is drawn alone, and
    // graph_lineCount is reset; DrawStyledLine reads that count to decide whether to plot a line's
    // first pixel.
    if (status == ColumnOnScreen) {
      if ((previous == ColumnOnScreen || previous == ColumnOffScreen) && joined) {
        DrawStyledLine(previous_column, previous_row, c, row, style, grey);
      } else {
        graph_lineCount = 0;
        PlotStyledPixel(c, row, style, grey);
      }
      drawn = true;
    } else if (status == ColumnOffScreen && previous == ColumnOnScreen && joined) {
      DrawStyledLine(previous_column, previous_row, c, row, style, grey);
      drawn = true;
    }
    if (drawn && growing) ShowGrowingCurve();
    previous = status;
    previous_column = c;
    previous_row = row;
  }
  return 0;
}

// A line is skipped when it starts right of the graph or ends outside its columns, or when either
// endpoint lies outside LowestLineRow to HighestLineRow. Every other pixel is clipped one by one
// to the graph area.
void DrawStyledLine(int x1, int y1, int x2, int y2, uint8_t style, uint8_t grey) {
  if (x1 > GraphLastColumn || x2 < GraphFirstColumn || x2 > GraphLastColumn) return;
  if (y1 < LowestLineRow || y1 > HighestLineRow || y2 < LowestLineRow || y2 > HighestLineRow) return;
  if (graph_lineCount == 0 && OnScreen(y1)) PlotStyledPixel(x1, y1, style, grey);
  WalkLine(x1, y1, x2, y2, [&](int x, int y) {
    if (x >= GraphFirstColumn && x <= GraphLastColumn && OnScreen(y)) PlotStyledPixel(x, y, style, grey);
  });
}

}  // namespace fw
