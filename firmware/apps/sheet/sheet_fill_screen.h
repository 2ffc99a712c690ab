// The fill form: the formula or value expression, the range, and the row that runs it.
#pragma once

#include <cstdint>

namespace fw {

// The form's key loop: 1 to run the fill (StateDisp back to the sheet's), 0 when left
// (NowKeyCode HOME after HOME).
uint8_t RunFillScreen();
void DrawFillScreen();

}  // namespace fw
