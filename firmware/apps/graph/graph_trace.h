// Trace and tangent: the cursor steps along f(x) or g(x) column by column; the tangent at
// the cursor is drawn and up to ten are kept while the tool runs.
#pragma once

#include <cstdint>

#include "firmware/number/bcd_number.h"

namespace fw {

inline constexpr uint8_t TraceNoMove = 0xFF;
inline constexpr uint8_t TangentOffScreen = 4;
inline constexpr uint8_t TangentNoRow = 3;
inline constexpr std::size_t TangentTextLimit = 45;

// Moves the trace cursor one column by key: 0 moved, TraceNoMove, or a pan's failure.
uint8_t TraceStep(uint16_t key, int& column, BcdNumber& x, uint16_t item);
// Draws the tangent through (x0, y0) of slope m and writes its equation into Y_Keep.
uint8_t DrawTangentLine(const BcdNumber& x0, const BcdNumber& y0, const BcdNumber& m);
void FormatTangentEquation(const BcdNumber& m, const BcdNumber& b, bool with_slope);

}  // namespace fw
