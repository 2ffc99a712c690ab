// The firmware's writes to the two LCD planes: LcdArea (plane 1) and the mailbox plane
// (plane 2). The service thread decodes them and the UI reads them, so every write here
// holds emu::LcdPlanesMutex(), and none of these ever waits for the host.
#pragma once

#include <cstdint>

namespace fw {

void ClearLcdPlanes();
// Copies the 64 rows of 24 bytes of both planes into the first 24 bytes of each LCD row.
void CopyPlanesToLcd(const uint8_t* plane1, const uint8_t* plane2);
// Copies one 24-byte row into row 0 of both LCD planes.
void CopyIndicatorRowToLcd(const uint8_t* row);
// Lights the battery indicator on the LCD while BatteryState says so, unless StateMain is 2
// or 4, which keep it dark.
void ApplyBatteryIndicatorToLcd();
bool BatteryIndicatorLit();

}  // namespace fw
