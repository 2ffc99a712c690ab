// The two display pages of the firmware and their copy to the LCD.
#pragma once

#include <cstdint>

namespace fw {

// Copies a display page to the LCD: plane 1 into LcdArea, plane 2 into the mailbox.
void VramToLcd(uint8_t page);

}  // namespace fw
