/*
 * Copies the firmware's page planes and its indicator row into LcdArea and the mailbox plane. Each
 * write takes emu::LcdPlanesMutex(), so a reader holding the same lock sees both planes change
 * together.
 */
#include "firmware/system/display/lcd_planes.h"

#include <cstring>
#include <mutex>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/status_indicators.h"
#include "runtime/emu_memory.h"
#include "runtime/host_mailbox.h"

namespace fw {

void ClearLcdPlanes() {
  std::lock_guard lock(emu::LcdPlanesMutex());
  emu::LcdArea.fill(0);
  emu::HostMailbox.LcdPlane2.fill(0);
}

void CopyPlanesToLcd(const uint8_t* plane1, const uint8_t* plane2) {
  std::lock_guard lock(emu::LcdPlanesMutex());
  for (int row = 0; row < kPageRows; ++row) {
    // Page rows are kPageRowBytes long but LCD rows are emu::LcdRowBytes apart, so each row is
    // copied on its own; the LCD bytes past each page row keep what they held.
    std::memcpy(&emu::LcdArea[row * emu::LcdRowBytes], plane1 + row * kPageRowBytes, kPageRowBytes);
    std::memcpy(&emu::HostMailbox.LcdPlane2[row * emu::LcdRowBytes], plane2 + row * kPageRowBytes,
                kPageRowBytes);
  }
}

void CopyIndicatorRowToLcd(const uint8_t* row) {
  std::lock_guard lock(emu::LcdPlanesMutex());
  std::memcpy(emu::LcdArea.data(), row, kPageRowBytes);
  std::memcpy(emu::HostMailbox.LcdPlane2.data(), row, kPageRowBytes);
}

bool BatteryIndicatorLit() {
  return (BatteryState & 1) != 0 && StateMain != 2 && StateMain != 4;
}

void ApplyBatteryIndicatorToLcd() {
  // This only ever sets the battery byte; when the indicator is dark, the byte keeps whatever the
  // last copy left there.
  if (!BatteryIndicatorLit()) return;
  std::lock_guard lock(emu::LcdPlanesMutex());
  emu::LcdArea[IndicatorBattery] = 1;
  emu::HostMailbox.LcdPlane2[IndicatorBattery] = 1;
}

}  // namespace fw
