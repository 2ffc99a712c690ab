/*
 * Lights the four arrow indicators from the column stores of the shown functions. Up or down
 * lights when a column stored off screen has its row above the first graph row or below the last
 * one. Left or right lights when the first or last graph column holds any row.
 */
#include "firmware/apps/graph/graph_indicators.h"

#include "firmware/apps/graph/function_columns.h"
#include "firmware/apps/graph/graph_plot.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/system/display/status_indicators.h"

namespace fw {
namespace {

// On-screen and off-screen statuses both count as a value; ColumnNoValue does not.
bool HasValue(uint8_t function, int column) {
  const uint8_t status = PlottedStatus(function, column);
  return status == ColumnOnScreen || status == ColumnOffScreen;
}

}  // namespace

void DrawGraphArrowIndicators() {
  bool up = false, down = false, left = false, right = false;
  for (uint8_t function : {GraphF, GraphG}) {
    if ((function == GraphF ? graph_show_fx : graph_show_gx) == 0) continue;
    // A fresh store holds no point yet, whatever its columns say.
    if (PlottedStatus(function, 0) == StoreFresh) continue;
    // Every column is checked here, so on a store with only odd columns filled, the even columns
    // take part with whatever status they hold.
    for (int c = GraphFirstColumn; c <= GraphLastColumn; ++c) {
      if (PlottedStatus(function, c) != ColumnOffScreen) continue;
      const int32_t row = PlottedRow(function, c);
      up = up || row < GraphFirstRow;
      down = down || row > GraphLastRow;
    }
    left = left || HasValue(function, GraphFirstColumn);
    right = right || HasValue(function, GraphLastColumn);
  }
  if (left) LightIndicator(IndicatorArrowLeft);
  if (down) LightIndicator(IndicatorArrowDown);
  if (up) LightIndicator(IndicatorArrowUp);
  if (right) LightIndicator(IndicatorArrowRight);
}

}  // namespace fw
