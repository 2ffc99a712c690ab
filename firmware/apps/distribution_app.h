// The distribution application (mode 0x0C): its type list, parameter screen and result
// screen. The mode loop itself is RunDistributionMode (mode_handlers.h).
#pragma once

#include <cstdint>

namespace fw {

// The parameter screen's row kinds besides the parameters 1-9 (distr_work.h).
inline constexpr uint8_t DistrExecuteRow = 10;

// Draws the parameter screen of MODE_sub from row bDispTop with the cursor on line
// bCurGyou; answers the cursor's row index (0-4), or DistrExecuteRow on the execute row.
uint8_t DrawDistributionScreen();
// Runs the calculation of the current type and shows its result (or error); answers 0
// when the result screen was left with HOME, else 1.
uint8_t RunDistributionCalc();

}  // namespace fw
