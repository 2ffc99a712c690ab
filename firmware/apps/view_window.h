// The graph's view window, as the system layer uses it.
#pragma once

#include <cstdint>

namespace fw {

inline constexpr uint16_t ViewWindowInitial = 0xED1A;
inline constexpr uint16_t ViewWindowTrigonometric = 0xED1B;
inline constexpr uint16_t ViewWindowStandard = 0xED1C;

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

}  // namespace fw
