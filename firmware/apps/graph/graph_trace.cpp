/*
 * Runs the trace and tangent tools over the graph. Each pass of TraceGraph redraws the graph
 * unseen into the first page and evaluates y and the numeric slope at the cursor's x. It then
 * overlays the kept tangents, the coordinates, the slope or tangent equation and the cross cursor,
 * copies the page to the LCD, and reads keys until one calls for another pass. TraceStep moves the
 * cursor one column and, for trace, pans the window. DrawTangentLine clips y = m*x + b to the
 * window and leaves its equation in Y_Keep through FormatTangentEquation.
 */
#include "firmware/apps/graph/graph_trace.h"

#include <array>
#include <cstring>
#include <vector>

#include "firmware/apps/graph/function_columns.h"
#include "firmware/apps/graph/graph_numbers.h"
#include "firmware/apps/graph/graph_overlay.h"
#include "firmware/apps/graph/graph_plot.h"
#include "firmware/apps/graph/graph_solve.h"
#include "firmware/apps/graph/graph_tools.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/apps/graph/linear_definition_text.h"
#include "firmware/apps/graph/solve_search.h"
#include "firmware/apps/graph/zoom_pan.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/display/busy_indicator.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/pixel_drawing.h"
#include "firmware/system/errors.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/menu_codes.h"
#include "firmware/system/screens/menu_values.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/bcd_bridges.h"

namespace fw {
namespace {

// Tangents kept for redrawing in one run; once this many are held, a new one is drawn in its own
// pass but not kept.
constexpr std::size_t MarkedTangents = 10;
constexpr int PanRightColumn = 180;
constexpr int PanLeftColumn = 12;
constexpr uint8_t TangentGrey = 3;

struct Tangent {
  BcdNumber x, y, slope;
  uint8_t function;
};

bool IsNumber(const BcdNumber& n) {
  return !graph::IsSpecial(n);
}

void StoreInSlot(uint8_t slot, const BcdNumber& value) {
  std::array<uint8_t, ValueRecordBytes> record{};
  std::memcpy(record.data(), value.data(), BcdBytes);
  StoreVariable(slot, record);
}

// A value as the equation shows it: at most 6 characters.
void AppendValue(std::array<char, 64>& text, std::size_t& length, const BcdNumber& value) {
  BcdNumber copy = value;
  emu::CallBcdClearFlagNormalize(copy.data());
  std::array<char, 24> part{};
  FormatMenuItemValue(std::span<char>(part.data(), part.size() - 1), copy, 0, 6);
  for (std::size_t i = 0; part[i] != 0 && length + 1 < text.size(); ++i) text[length++] = part[i];
}

// Column of an offset from xmin counted in dots: the whole dots plus one, so an offset of 2.7 dots
// gives column 3.
int WholeColumn(const BcdNumber& offset_in_dots) {
  BcdNumber whole = offset_in_dots;
  emu::CallBcdIntPart(whole.data());
  return graph::WholeValue(whole) + 1;
}

// A line from (c1, r1) to (c2, r2) as tangents are drawn: the first point on its own, then
// the joined line.
void DrawTangentSegment(int c1, int32_t r1, int c2, int32_t r2) {
  graph_lineCount = 0;
  PlotStyledPixel(c1, static_cast<int>(r1), LineStyleDotted, TangentGrey);
  if (c1 >= 1) DrawStyledLine(c1, static_cast<int>(r1), c2, static_cast<int>(r2), LineStyleThin, TangentGrey);
}

uint8_t RowAt(const BcdNumber& m, const BcdNumber& b, int column, int32_t& row) {
  BcdNumber x{};
  if (ColumnToX(column, x) != 0) return MapNoColumn;
  return YToRow(graph::Sum(graph::Product(m, x), b), row);
}

// Stops key repeat, shows the error and sets graph_operation so the graph is redrawn next. Only
// HOME from the error screen is passed on; any other key becomes 0.
uint16_t EndWithError(uint8_t status) {
  StopKeyRepeat();
  const uint16_t key = ShowError(status);
  graph_operation = PlotRedraw;
  return key == KeyCodeHome ? KeyCodeHome : 0;
}

}  // namespace

// Writes the right side of the equation into a zeroed Y_Keep, keeping its last byte zero. With the
// slope, m = 1 writes no coefficient, m = -1 writes 0x60, and 0x10 follows; b then adds its own
// sign, and b = 0 adds nothing. Without the slope only b is written, 0 included. For example, m =
// 2 and b = -3 give 2, 0x10, -3.
void FormatTangentEquation(const BcdNumber& m, const BcdNumber& b, bool with_slope) {
  std::memset(Y_Keep.Data(), 0, Y_Keep.Size());
  std::array<char, 64> text{};
  std::size_t length = 0;
  if (with_slope) {
    if (graph::Relation(m, graph::FromInt(-1)) == BcdEqual) {
      text[length++] = 0x60;
    } else if (graph::Relation(m, graph::FromInt(1)) != BcdEqual) {
      AppendValue(text, length, m);
    }
    text[length++] = 0x10;
    if (length > TangentTextLimit) length = TangentTextLimit;
  }
  const uint8_t sign = graph::Relation(b, BcdNumber{});
  if (sign == BcdEqual) {
    if (!with_slope) text[length++] = '0';
  } else if (sign == BcdLess) {
    text[length++] = '-';
    BcdNumber magnitude = b;
    emu::CallBcdAbs(magnitude.data());
    AppendValue(text, length, magnitude);
  } else {
    if (with_slope) text[length++] = '+';
    AppendValue(text, length, b);
  }
  length = std::min(length, static_cast<std::size_t>(Y_Keep.Size() - 1));
  std::memcpy(Y_Keep.Data(), text.data(), length);
}

// Returns 0 when the line is drawn or when a crossing is not a number, TangentNoRow when a needed
// row has no value, and TangentOffScreen when the line misses the window.
uint8_t DrawTangentLine(const BcdNumber& x0, const BcdNumber& y0, const BcdNumber& m) {
  static constexpr BcdNumber Flat = BcdLiteral("1e-15");
  const BcdNumber xmin = graph::Load(graph_xmin), xmax = graph::Load(graph_xmax);
  const BcdNumber ymin = graph::Load(graph_ymin), ymax = graph::Load(graph_ymax);
  const BcdNumber dot = graph::Load(graph_dotx);
  BcdNumber spread = graph::Product(m, graph::Difference(xmax, xmin));
  emu::CallBcdAbs(spread.data());
  // A line that changes by less than 1e-15 across the window's width is drawn flat at y0's row
  // over all columns, with y0 alone as its equation.
  if (graph::IsLess(spread, Flat)) {
    FormatTangentEquation(BcdNumber{}, y0, false);
    int32_t row = 0;
    if (YToRow(y0, row) == ColumnNoValue) return TangentNoRow;
    DrawTangentSegment(GraphFirstColumn, row, GraphLastColumn, row);
    return 0;
  }
  const BcdNumber b = graph::Difference(y0, graph::Product(m, x0));
  FormatTangentEquation(m, b, true);
  // xa and xb are where the line crosses ymin and ymax. Once ordered and clamped to the window,
  // clipped records that the line leaves through a side.
  BcdNumber xa = graph::Quotient(graph::Difference(ymin, b), m);
  BcdNumber xb = graph::Quotient(graph::Difference(ymax, b), m);
  if (!IsNumber(xa) || !IsNumber(xb)) return 0;
  if (graph::IsLess(xb, xa)) std::swap(xa, xb);
  bool clipped = false;
  if (graph::IsLess(xa, xmin)) xa = xmin, clipped = true;
  if (graph::IsLess(xmax, xb)) xb = xmax, clipped = true;
  if (graph::IsLess(xb, xa)) return TangentOffScreen;
  int ca = WholeColumn(graph::Quotient(graph::Difference(xa, xmin), dot));
  int cb = WholeColumn(graph::Quotient(graph::Difference(xb, xmin), dot));
  if (!clipped) {
    const BcdNumber width = graph::Difference(xb, xa);
    // Unclipped, the stretch runs from top to bottom. Steep means under a third of a dot wide (dot
    // / width >= 3). Such a line, or one within a single column, is drawn vertically, a steep one
    // at x0's column.
    const bool steep = graph::IsLess(width, dot) &&
                       (graph::Relation(graph::Quotient(dot, width), graph::FromInt(3)) & (BcdGreater | BcdEqual)) != 0;
    if (ca == cb || steep) {
      int column = ca;
      if (steep && XToColumn(x0, column) == ColumnNoValue) return TangentNoRow;
      DrawTangentSegment(column, GraphLastRow, column, GraphFirstRow);
      return 0;
    }
  }
  // End columns are widened to odd ones, with cb at least one past unless it is the last column:
  // ca = 10, cb = 50 become 9 and 51; ca = 11, cb = 51 become 11 and 53.
  if (ca % 2 == 0) --ca;
  if (cb < GraphLastColumn) ++cb;
  if (cb % 2 == 0 && cb < GraphLastColumn) ++cb;
  int32_t ra = 0, rb = 0;
  const uint8_t sa = RowAt(m, b, ca, ra);
  const uint8_t sb = RowAt(m, b, cb, rb);
  // An end column with no x ends quietly with 0, while an end row with no value gives
  // TangentNoRow.
  if (sa == MapNoColumn || sb == MapNoColumn) return 0;
  if (sa == ColumnNoValue || sb == ColumnNoValue) return TangentNoRow;
  DrawTangentSegment(ca, ra, cb, rb);
  return 0;
}

uint8_t TraceStep(uint16_t key, int& column, BcdNumber& x, uint16_t item) {
  const bool tangent = item == GraphToolTangent;
  const bool right = key == KeyCodeRight;
  if (tangent && ((right && column >= GraphLastColumn) || (!right && column <= GraphFirstColumn))) return TraceNoMove;
  BcdNumber xc{};
  ColumnToX(column, xc);
  int next = column + (right ? 1 : -1);
  // A typed x may lie between columns. A press toward this column's x first snaps to it without
  // moving: with column 50 at x = 2 and x = 1.97, RIGHT stays at column 50 and x becomes 2.
  if (graph::Relation(xc, x) == (right ? BcdGreater : BcdLess)) next = column;
  // Leaving the window, tangent clamps to the end column. Trace instead pans by the key, replots
  // with graph_operation and lands at PanRightColumn or PanLeftColumn. A failing pan or plot
  // returns its status with column and x unchanged.
  if (next < GraphFirstColumn || next > GraphLastColumn) {
    if (tangent) {
      next = next < GraphFirstColumn ? GraphFirstColumn : GraphLastColumn;
    } else {
      if (const uint8_t status = PanViewWindow(key); status != 0) return status;
      if (const uint8_t status = PlotGraph(graph_operation); status != 0) return status;
      next = right ? PanRightColumn : PanLeftColumn;
    }
  }
  ColumnToX(next, x);
  column = next;
  return 0;
}

// Starts at column 96, on f if it is shown, else on g. last_key holds the key that began the
// current pass, so in tangent mode a pass begun by the equals key marks the tangent at the cursor.
uint16_t TraceGraph(uint16_t item) {
  const bool tangent = item == GraphToolTangent;
  int column = 96;
  BcdNumber x{};
  ColumnToX(column, x);
  uint8_t function = graph_show_fx != 0 ? GraphF : GraphG;
  std::vector<Tangent> marked;
  uint16_t last_key = 0;
  ShowBusyIndicator();
  for (;;) {
    IsWriteVRAM = 1;
    StateMain = 0;
    StateDisp = DispGraph;
    graph_operation = PlotRedrawHidden;
    graph_view_id = GraphScreenView;
    StateInput = InputResultShown;
    PlotGraph(PlotRedrawHidden);
    BcdNumber y{}, slope{};
    if (EvaluateForSolve(x, y, function) == BreakError) return EndWithError(BreakError);
    const uint8_t derivative = NumericDerivative(slope, x, function);
    if (derivative == BreakError) return EndWithError(BreakError);
    const bool marking = tangent && IsEqualsKey(last_key);
    if (marking) {
      ShowBusyIndicator();
      // Marking needs a derivative without status and numeric y and slope, or MathError ends the
      // tool. A tangent is kept only if this function has none at this x and fewer than
      // MarkedTangents are held.
      if (derivative != 0 || !IsNumber(y) || !IsNumber(slope)) return EndWithError(MathError);
      if (DrawTangentLine(x, y, slope) != 0) return EndWithError(MathError);
      bool known = false;
      for (const Tangent& t : marked) known = known || (t.function == function && graph::Relation(t.x, x) == BcdEqual);
      if (!known && marked.size() < MarkedTangents) marked.push_back({x, y, slope, function});
    } else if (derivative != 0) {
      return EndWithError(derivative);
    }
    BeginOverlayPass();
    if (tangent) {
      // Kept tangents are redrawn on the fresh page each pass. The cursor's own tangent comes
      // last, so Y_Keep then holds its equation.
      for (const Tangent& t : marked) DrawTangentLine(t.x, t.y, t.slope);
      if (IsNumber(x) && IsNumber(y) && IsNumber(slope)) DrawTangentLine(x, y, slope);
    }
    ShowBusyIndicator();
    const ValueText x_text = FormatCoordinate(x);
    const ValueText y_text = FormatCoordinate(y);
    int32_t row = 0;
    const bool y_number = IsNumber(y);
    const uint8_t row_status = y_number ? YToRow(y, row) : ColumnNoValue;
    if (IsNumber(x)) StoreInSlot(7, x);
    if (y_number) StoreInSlot(8, y);
    DrawCoordinates(x_text.data(), y_text.data(), function);
    if (graph_derivative_on != 0) {
      if (marking) {
        // The marking caption is the bytes 0x11 and 0x3D followed by Y_Keep; the rest of the 60
        // bytes stays zero and ends it. The 2D form converts a copy, since
        // MakeLinearDefinitionText reads its source while writing its output.
        std::array<uint8_t, 60> equation{0x11, 0x3D};
        std::memcpy(equation.data() + 2, Y_Keep.Data(), Y_Keep.Size());
        if (IsSetup2D != 0) {
          std::array<uint8_t, 60> source = equation;
          MakeLinearDefinitionText(source, equation);
        }
        DrawBoxedSmallText(1, 42, std::span<const char>(reinterpret_cast<const char*>(equation.data()), equation.size()));
      } else {
        DrawDerivativeValue(x, y, function);
      }
    }
    if (graph_function_on != 0) DrawFunctionDefinition(function);
    // A typed x can place the column outside the window, so the cross needs both the column and
    // y's row on screen.
    if (y_number && row_status == ColumnOnScreen && column >= GraphFirstColumn && column <= GraphLastColumn)
      DrawCrossCursor(column, static_cast<int>(row));
    VramToLcd(1);

    bool next_pass = false;
    while (!next_pass) {
      const uint16_t key = GetKey(KeysNoMenusSettingsPassQr);
      if (key == KeyCodeLeft || key == KeyCodeRight) {
        const uint8_t status = TraceStep(key, column, x, item);
        if (status == TraceNoMove) continue;
        if (status != 0) return EndWithError(status);
        StartKeyRepeat();
        next_pass = true;
      } else if (key == KeyCodeUp || key == KeyCodeDown) {
        if (graph_show_fx == 0 || graph_show_gx != 1) continue;
        function = function == GraphF ? GraphG : GraphF;
        next_pass = true;
      } else if (key == TokenVariableX) {  // the x key
        const uint16_t entry = RunSolveValueEntry(1);
        if (entry == KeyCodeHome) return KeyCodeHome;
        // BACK keeps the cursor where it was. Otherwise the typed x and its column are taken, and
        // the value is evaluated once so that an error ends the tool before the pass.
        if (entry != KeyCodeBack) {
          x = graph::Load(graph_gsolve_input);
          XToColumn(x, column);
          BcdNumber value{};
          if (const uint8_t status = EvaluateForSolve(x, value, function); status != 0) return EndWithError(status);
        }
        NowKeyCode = 0;
        next_pass = true;
      } else if (IsEqualsKey(key)) {
        next_pass = tangent;
      } else if (key == KeyCodeBack || key == KeyCodeAc) {
        EndOverlay();
        return key;
      } else if (key == KeyCodeHome) {
        return KeyCodeHome;
      }
      if (next_pass) last_key = key;
    }
  }
}

}  // namespace fw
