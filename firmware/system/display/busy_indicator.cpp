/*
 * Draws the busy symbol straight into the LCD planes, leaving the display pages alone. It places
 * the symbol half a byte into byte 10 of rows 21-44. It then sets bCalculating, so a later call
 * returns early until VramToLcd clears the flag. The host is asked to redraw, followed by a short
 * wait.
 */
#include "firmware/system/display/busy_indicator.h"

#include <array>
#include <cstdint>
#include <mutex>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/text/firmware_pictures.h"
#include "firmware/system/display/status_indicators.h"
#include "runtime/emu_memory.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"

namespace fw {
namespace {

constexpr int kSymbolRows = 24;
constexpr int kSymbolRowBytes = 3;
constexpr int kTopRow = 21;
// From byte 10 shifted right by half a byte: x 84-107.
constexpr int kFirstByte = 10;
constexpr int kShift = 4;

void DrawSymbolInto(uint8_t* lcd_plane, const std::array<uint8_t, 72>& symbol) {
  for (int r = 0; r < kSymbolRows; ++r) {
    // Each symbol row starts at byte 10 of LCD row 21 + r.
    uint8_t* row = lcd_plane + (kTopRow + r) * emu::LcdRowBytes + kFirstByte;
    unsigned carried = 0;
    for (int b = 0; b < kSymbolRowBytes; ++b) {
      const unsigned byte = symbol[r * kSymbolRowBytes + b];
      // Each written byte takes the previous source byte's low nibble and this byte's high nibble.
      row[b] |= static_cast<uint8_t>((carried << (8 - kShift) | byte >> kShift) & 0xFF);
      carried = byte;
    }
    // The last byte's low nibble spills into a fourth byte, so every row touches 4 LCD bytes.
    row[kSymbolRowBytes] |= static_cast<uint8_t>((carried << (8 - kShift)) & 0xFF);
  }
}

}  // namespace

void ShowBusyIndicator() {
  if (bCalculating != 0) return;
  {
    // Both planes are cleared and drawn while the LCD plane mutex is held.
    std::lock_guard lock(emu::LcdPlanesMutex());
    emu::LcdArea.fill(0);
    emu::HostMailbox.LcdPlane2.fill(0);
    DrawSymbolInto(emu::LcdArea.data(), BusySymbolPlane1);
    DrawSymbolInto(emu::HostMailbox.LcdPlane2.data(), BusySymbolPlane2);
  }
  DrawStatusIndicators();
  // The flag is set only after drawing; the check at the top reads it.
  bCalculating = 1;
  *emu::MailboxRefs.Request = emu::RequestRedraw;
  emu::WaitTicks(4, 0.125);
}

}  // namespace fw
