/*
 * Converts between graph coordinates and screen positions using the window held in graph work
 * memory (`graph_xmin`, `graph_xmax`, `graph_dotx`, `graph_ymin`, `graph_doty`). XToColumn and
 * YToRow count whole pixel steps up from the window minimum, hand back a special value's kind as
 * the status, and clamp points off the screen while returning MapOffScreen. ColumnToX maps a
 * column back to x. Rows run from GraphLastRow upward, so a larger y gives a smaller row.
 */
#include <algorithm>

#include "firmware/apps/graph/graph_numbers.h"
#include "firmware/apps/graph/graph_plot.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/number/bcd_number.h"

namespace fw {
namespace {

using graph::FromInt;
using graph::Load;
using graph::Relation;

constexpr BcdNumber Zero{};

// The nearest whole number of steps from `min` to `value`.
BcdNumber StepsFrom(const BcdNumber& value, const BcdNumber& min, const BcdNumber& dot) {
  // Rounds (value - min) / dot to a whole step; for example xmin = -10, dotx = 0.2, x = -9.35
  // gives 0.65 / 0.2 = 3.25, which becomes 3.
  return graph::Nearest(graph::Quotient(graph::Difference(value, min), dot));
}

uint8_t FailedKind(const BcdNumber& number) {
  const uint8_t kind = graph::SpecialKind(number);
  // A special value of kind 0 still reports BcdKindInvalid, so a failed computation never comes
  // back as status 0.
  return kind != 0 ? kind : BcdKindInvalid;
}

}  // namespace

uint8_t XToColumn(const BcdNumber& x, int& column) {
  const BcdNumber t = StepsFrom(x, Load(graph_xmin), Load(graph_dotx));
  if (graph::IsSpecial(t)) return FailedKind(t);
  if (Relation(t, Zero) == BcdLess) {
    column = GraphFirstColumn;
    return MapOffScreen;
  }
  // t counts steps from the first column, so the last column is GraphLastColumn - GraphFirstColumn
  // steps away.
  if (Relation(t, FromInt(GraphLastColumn - GraphFirstColumn)) == BcdGreater) {
    column = GraphLastColumn;
    return MapOffScreen;
  }
  column = graph::WholeValue(t) + GraphFirstColumn;
  return 0;
}

uint8_t YToRow(const BcdNumber& y, int32_t& row) {
  const BcdNumber t = StepsFrom(y, Load(graph_ymin), Load(graph_doty));
  if (graph::IsSpecial(t)) return FailedKind(t);
  const BcdNumber d = graph::Difference(FromInt(GraphLastRow), t);
  if (graph::IsSpecial(d)) return FailedKind(d);
  // Past ±999 rows the value is not converted to an integer; the row takes the clamp value on that
  // side.
  if (Relation(d, FromInt(-999)) == BcdLess) {
    row = RowClampAbove;
    return MapOffScreen;
  }
  if (Relation(d, FromInt(999)) == BcdGreater) {
    row = RowClampBelow;
    return MapOffScreen;
  }
  const int value = graph::WholeValue(d);
  if (value >= GraphFirstRow && value <= GraphLastRow) {
    row = value;
    return 0;
  }
  // Off screen but within ±999: the row is bounded by the two clamp rows.
  row = std::clamp<int32_t>(value, RowClampAbove, RowClampBelow);
  return MapOffScreen;
}

uint8_t ColumnToX(int column, BcdNumber& x) {
  if (column < GraphFirstColumn || column > GraphLastColumn) return MapNoColumn;
  // The two edge columns give the stored xmin and xmax exactly, instead of xmin + n·dotx, whose
  // rounding could miss xmax.
  if (column == GraphFirstColumn) {
    x = Load(graph_xmin);
  } else if (column == GraphLastColumn) {
    x = Load(graph_xmax);
  } else {
    x = graph::Sum(Load(graph_xmin), graph::Product(FromInt(column - GraphFirstColumn), Load(graph_dotx)));
  }
  return 0;
}

}  // namespace fw
