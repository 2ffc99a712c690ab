// Plotting the graph screen, and the mapping between the plane and the screen that every
// graph screen uses: column 1 is Xmin and 191 Xmax, row 63 is Ymin and row 1 Ymax.
#pragma once

#include <cstdint>

#include "firmware/apps/graph/graph_work.h"
#include "firmware/number/bcd_number.h"

namespace fw {

inline constexpr int GraphFirstColumn = 1;
inline constexpr int GraphLastColumn = 191;
inline constexpr int GraphFirstRow = 1;
inline constexpr int GraphLastRow = 63;
// Rows of points off the screen are clamped to these.
inline constexpr int32_t RowClampAbove = -818;
inline constexpr int32_t RowClampBelow = 882;

// Statuses of the mapping: 0 on the screen, 4 off it, 3 no number, 8 no such column.
inline constexpr uint8_t MapOffScreen = 4;
inline constexpr uint8_t MapNoColumn = 8;

uint8_t XToColumn(const BcdNumber& x, int& column);
uint8_t YToRow(const BcdNumber& y, int32_t& row);
uint8_t ColumnToX(int column, BcdNumber& x);

// Axis 0 fills grid_x, 1 grid_y; 0, or 1 after a break.
uint8_t ComputeScaleMarks(uint8_t axis);
void DrawAxisLabels();
void DrawXAxisTicks();
void DrawYAxisTicks();

// One plot request of the graph screen: 0 or the status of the first failure (view window
// 4, break 1, the evaluation's errors).
uint8_t PlotGraph(uint16_t kind);

}  // namespace fw
