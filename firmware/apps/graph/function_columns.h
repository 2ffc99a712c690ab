// The column store of f(x) and g(x): the screen row and status of each function in every
// column, how it is filled, shifted on a pan and drawn as a curve.
#pragma once

#include <cstdint>

#include "firmware/number/bcd_number.h"
#include "firmware/system/errors.h"

namespace fw {

inline constexpr uint8_t GraphF = 0;
inline constexpr uint8_t GraphG = 1;

// Statuses of a column (err_fx, err_gx); element 0 tells how far the store is filled.
inline constexpr uint8_t ColumnOnScreen = 0;
inline constexpr uint8_t ColumnOffScreen = 4;
inline constexpr uint8_t ColumnNoValue = 3;
inline constexpr uint8_t StoreFresh = 0;
inline constexpr uint8_t StoreOddColumns = 1;
inline constexpr uint8_t StoreAllColumns = 2;

// The stack guard: the evaluator needs this much of the emulated stack above its floor
// (emu::StackFloor).
inline constexpr uint16_t EvaluationStackReserve = 0x6A4;

// A function's row (signed) and status in `column` (0-191).
int32_t PlottedRow(uint8_t function, int column);
uint8_t PlottedStatus(uint8_t function, int column);

uint8_t PrepareGraphColumns(uint16_t kind);
uint8_t UpdateFunctionColumns(uint8_t function, uint16_t kind);
// KeyCodeUp moves every stored row 12 down the screen (rows + 12), KeyCodeDown 12 up.
void ShiftPlottedRows(uint8_t function, uint16_t key);
uint8_t ComputeFunctionColumns(uint8_t function, int first, int last);
// y = the function at x: 0, 1 (break), 14 (stack), the evaluation's status, or the special
// kind of x or of the result.
uint8_t EvaluateForPlot(uint8_t function, const BcdNumber& x, BcdNumber& y);
void UpdateYRange(const BcdNumber& y);
// 0, or 1 after a break.
uint8_t DrawFunctionCurve(uint8_t function, uint16_t kind, uint8_t grey);
void DrawStyledLine(int x1, int y1, int x2, int y2, uint8_t style, uint8_t grey);

}  // namespace fw
