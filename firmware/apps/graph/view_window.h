// The graph's view window: its checks, the derived dot sizes and centres, the presets, the
// check of every number typed on a graph screen, and the editor of its seven numbers.
#pragma once

#include <cstdint>

#include "firmware/number/bcd_number.h"
#include "firmware/system/errors.h"

namespace fw {

// Where a preset goes; a null xdot or ydot is not written.
struct ViewWindowTargets {
  uint8_t* xmin;
  uint8_t* xmax;
  uint8_t* xscale;
  uint8_t* xdot;
  uint8_t* ymin;
  uint8_t* ymax;
  uint8_t* yscale;
  uint8_t* ydot;
};

// Writes preset `item` (one of the three above; any other item writes nothing), with the
// dot sizes that follow from it.
void SetViewWindowPreset(uint16_t item, const ViewWindowTargets& targets);

// Statuses of the checks besides the range error.
inline constexpr uint8_t ViewOutsideWindow = 8;

// graph_last_err: which check ran last, plus its status.
inline constexpr uint16_t LastCheckValue = 0x100;
inline constexpr uint16_t LastCheckDotSize = 0x200;
inline constexpr uint16_t LastCheckRangeWidth = 0x300;

// 0 for an ordinary number strictly between -1E98 and 1E98, the kind of a special value,
// else 4.
uint8_t CheckViewValue(const BcdNumber& value);

inline constexpr uint8_t AxisX = 0;
inline constexpr uint8_t AxisY = 1;
// (max - min) / 190 for x, / 62 for y, written to `out` (when given) on status 0. A strict
// check also refuses a size that is 0 or negative.
uint8_t ComputeDotSize(uint8_t axis, const BcdNumber& min, const BcdNumber& max, bool strict, BcdNumber* out);
// 4 when the range is narrower than 12 decimal orders below both of its bounds.
uint8_t CheckRangeWidth(const BcdNumber& min, const BcdNumber& max);
// Recomputes the centres and dot sizes of the stored window and checks it.
uint8_t PrepareViewWindow();
// out = xmin + 190 x dot when that is a valid bound.
uint8_t SetXmaxFromDot(const BcdNumber& xmin, const BcdNumber& dot, BcdNumber* out);
// The check of a number confirmed on a graph entry line, by graph_view_id and the editor's
// cursor row: 0 valid (status 0), 1 invalid (status 4 or 8).
uint8_t CheckGraphEntry(const BcdNumber& value, uint8_t& status);

}  // namespace fw
