/*
 * Changes the stored view window from the graph screen. Each function builds new bounds from the
 * stored ones and checks them with the strict dot-size check. It stores the bounds and dot size
 * only when that check passes, and sets graph_operation to tell the plotter how to redraw; a
 * failing zoom or rescale asks for PlotRedraw. Zoom works about the stored centres, not the
 * midpoints of the ranges, and nothing here updates those centres.
 */
#include "firmware/apps/graph/zoom_pan.h"

#include "firmware/apps/graph/graph_numbers.h"
#include "firmware/apps/graph/graph_plot.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/apps/graph/view_window.h"
#include "firmware/system/keys/key_reading.h"

namespace fw {
namespace {

using graph::Difference;
using graph::FromInt;
using graph::Load;
using graph::Product;
using graph::Quotient;
using graph::Store;
using graph::Sum;

constexpr int PanDots = 12;
// Vertical pans shift the stored rows only this far; further, the graph is plotted afresh.
constexpr int32_t MostShiftedRows = 756;

struct Range {
  BcdNumber min;
  BcdNumber max;
};

// Example: the range -10 to 10 about centre 0 with factor 2 has half-width 10, giving -5 to 5 when
// zooming in or -20 to 20 when zooming out.
Range Zoomed(const Range& range, const BcdNumber& centre, const BcdNumber& factor, bool in) {
  BcdNumber half = Quotient(Difference(range.max, range.min), FromInt(2));
  half = in ? Quotient(half, factor) : Product(half, factor);
  return {Difference(centre, half), Sum(centre, half)};
}

}  // namespace

uint8_t ZoomViewWindow(uint16_t key) {
  // Any stored factor other than 2 or 3 zooms by 10.
  const int factor = graph_zoom_factor == 2 ? 2 : graph_zoom_factor == 3 ? 3 : 10;
  Range x{Load(graph_xmin), Load(graph_xmax)};
  Range y{Load(graph_ymin), Load(graph_ymax)};
  // Any other key keeps the bounds but still rechecks them and plots afresh.
  if (key == ZoomInKey || key == ZoomOutKey) {
    x = Zoomed(x, Load(graph_center), FromInt(factor), key == ZoomInKey);
    y = Zoomed(y, Load(graph_center_y), FromInt(factor), key == ZoomInKey);
  }
  BcdNumber xdot{}, ydot{};
  uint8_t status = ComputeDotSize(AxisX, x.min, x.max, true, &xdot);
  if (status == 0) status = ComputeDotSize(AxisY, y.min, y.max, true, &ydot);
  if (status != 0) {
    graph_operation = PlotRedraw;
    return status;
  }
  Store(graph_xmin, x.min);
  Store(graph_xmax, x.max);
  Store(graph_dotx, xdot);
  Store(graph_ymin, y.min);
  Store(graph_ymax, y.max);
  Store(graph_doty, ydot);
  graph_operation = PlotFull;
  return 0;
}

uint8_t PanViewWindow(uint16_t key) {
  if (key == KeyCodeRight || key == KeyCodeLeft) {
    // A pan moves both bounds by 12 dots; with a dot of 0.1 that is 1.2. The dot size is then
    // recomputed from the new bounds.
    const BcdNumber d = Product(FromInt(PanDots), Load(graph_dotx));
    const bool right = key == KeyCodeRight;
    const BcdNumber min = right ? Sum(Load(graph_xmin), d) : Difference(Load(graph_xmin), d);
    const BcdNumber max = right ? Sum(Load(graph_xmax), d) : Difference(Load(graph_xmax), d);
    BcdNumber dot{};
    if (const uint8_t status = ComputeDotSize(AxisX, min, max, true, &dot); status != 0) return status;
    Store(graph_xmin, min);
    Store(graph_xmax, max);
    Store(graph_dotx, dot);
    graph_operation = right ? PlotPanRight : PlotPanLeft;
    return 0;
  }
  if (key == KeyCodeUp || key == KeyCodeDown) {
    const BcdNumber d = Product(FromInt(PanDots), Load(graph_doty));
    const bool up = key == KeyCodeUp;
    const BcdNumber min = up ? Sum(Load(graph_ymin), d) : Difference(Load(graph_ymin), d);
    const BcdNumber max = up ? Sum(Load(graph_ymax), d) : Difference(Load(graph_ymax), d);
    BcdNumber dot{};
    if (const uint8_t status = ComputeDotSize(AxisY, min, max, true, &dot); status != 0) return status;
    Store(graph_ymin, min);
    Store(graph_ymax, max);
    Store(graph_doty, dot);
    // A count read from RAM may be anything; it wraps instead of overflowing.
    const auto rows = static_cast<int32_t>(static_cast<uint32_t>(graph_pan_y.Get()) +
                                           static_cast<uint32_t>(up ? PanDots : -PanDots));
    // graph_pan_y is the running total of rows shifted by vertical pans and is not reset here.
    // Example: 63 up-pans total 756 and shift the stored rows; the 64th reaches 768 and plots
    // afresh.
    graph_pan_y = rows;
    if (up) {
      graph_operation = rows <= MostShiftedRows ? PlotPanUp : PlotFull;
    } else {
      graph_operation = rows >= -MostShiftedRows ? PlotPanDown : PlotFull;
    }
    return 0;
  }
  // Keys other than the four arrows leave the window unchanged and ask for no plot.
  graph_operation = PlotNothing;
  return 0;
}

uint8_t RescaleViewWindow() {
  BcdNumber min = Load(graph_ymin);
  BcdNumber max = Load(graph_ymax);
  const BcdNumber low = Load(graph_autozoom_ymin);
  const BcdNumber high = Load(graph_autozoom_ymax);
  // A special low value leaves the y range as it is, only rechecked and plotted afresh. Equal low
  // and high keep the current height centred on that value: -3.1 to 3.1 with both at 5 becomes 1.9
  // to 8.1.
  if (!graph::IsSpecial(low)) {
    if (graph::Relation(high, low) == BcdEqual) {
      const BcdNumber half = Quotient(Difference(max, min), FromInt(2));
      max = Sum(low, half);
      min = Difference(low, half);
    } else {
      min = low;
      max = high;
    }
  }
  BcdNumber dot{};
  if (const uint8_t status = ComputeDotSize(AxisY, min, max, true, &dot); status != 0) {
    graph_operation = PlotRedraw;
    return status;
  }
  Store(graph_ymin, min);
  Store(graph_ymax, max);
  Store(graph_doty, dot);
  graph_operation = PlotFull;
  return 0;
}

}  // namespace fw
