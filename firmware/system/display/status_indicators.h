// The status indicator row: byte k of row 0 is indicator k, lit when bit 0 is set in both
// planes.
#pragma once

namespace fw {

// Lights indicator k (0-23) in row 0 of the first page.
void LightIndicator(int k);

// Rebuilds row 0 of the first page from the system variables and copies it to the LCD.
void DrawStatusIndicators();

}  // namespace fw
