// The busy symbol that long calculations show before they start.
#pragma once

namespace fw {

// Blanks the LCD, draws the busy symbol in its middle, refreshes the indicator row and has
// the host redraw. Once shown it stays until the next VramToLcd; a second call meanwhile
// does nothing.
void ShowBusyIndicator();

}  // namespace fw
