// The key wait: the only place where the firmware idles. While it waits, the cursor of the
// input line blinks on the LCD, the battery indicator follows the host's flag and the idle
// time stirs the random seed.
#include <array>
#include <mutex>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/line_drawing.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/screen_states.h"
#include "runtime/emu_memory.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

constexpr uint8_t kBarCursorCode = 0x7C;
constexpr int kTallBarMinHeight = 11;
constexpr int kTallBarWidth = 3;
constexpr int kSavedBytes = 3;
constexpr int kBatteryIndicator = 22;
constexpr uint8_t kHostBatteryFlag = 0x10;
constexpr unsigned kKeyWaitTicks = 4000;
constexpr emu::RamU16 IdleStir{static_cast<uint16_t>(emu::RAN.Address() + 12)};

// The page bytes under the cursor, three a row from the cursor's byte column.
struct CursorImage {
  std::array<uint8_t, kPageRows * kSavedBytes> plane1{};
  std::array<uint8_t, kPageRows * kSavedBytes> plane2{};
};

struct CursorBox {
  int top;
  int rows;
  int column;  // byte column of the first saved byte
};

CursorBox CursorBoxNow() {
  if (CursorIsTallBar()) return {bCursorYTop, bCursorYHeight, bCursorX / 8};
  return {bCursorY, cCursorSize, bCursorX / 8};
}

// Calls `at` with (row, byte column, index into the image) for each saved byte that lies in
// the page; the cursor position comes from RAM and may point anywhere.
template <typename At>
void ForEachSavedByte(const CursorBox& box, At at) {
  for (int r = 0; r < box.rows; ++r) {
    const int row = box.top + r;
    if (row < 0 || row >= kPageRows) continue;
    for (int k = 0; k < kSavedBytes; ++k) {
      const int column = box.column + k;
      if (column < kPageRowBytes) at(row, column, row * kSavedBytes + k);
    }
  }
}

void SaveFromFirstPage(const CursorBox& box, CursorImage& image) {
  const PagePlanes page = FirstPage();
  ForEachSavedByte(box, [&](int row, int column, int i) {
    image.plane1[i] = page.plane1[row * kPageRowBytes + column];
    image.plane2[i] = page.plane2[row * kPageRowBytes + column];
  });
}

void PutBackIntoFirstPage(const CursorBox& box, const CursorImage& image) {
  const PagePlanes page = FirstPage();
  ForEachSavedByte(box, [&](int row, int column, int i) {
    page.plane1[row * kPageRowBytes + column] = image.plane1[i];
    page.plane2[row * kPageRowBytes + column] = image.plane2[i];
  });
}

void CopyToLcd(const CursorBox& box, const CursorImage& image) {
  std::lock_guard lock(emu::LcdPlanesMutex());
  ForEachSavedByte(box, [&](int row, int column, int i) {
    emu::LcdArea[row * emu::LcdRowBytes + column] = image.plane1[i];
    emu::HostMailbox.LcdPlane2[row * emu::LcdRowBytes + column] = image.plane2[i];
  });
}

void DrawCursor() {
  bWriteType = 1;
  if (CursorIsTallBar()) {
    const int bottom = bCursorYTop + bCursorYHeight - 1;
    for (int dx = 0; dx < kTallBarWidth; ++dx)
      DrawLineInGrey(bCursorX + dx, bCursorYTop, bCursorX + dx, bottom, 3);
  } else {
    GradationType = 3;
    DrawGlyph(bCursorX, bCursorY, cCursorCode);
  }
}

void SetBatteryIndicator(uint8_t value) {
  std::lock_guard lock(emu::LcdPlanesMutex());
  emu::LcdArea[kBatteryIndicator] = value;
  emu::HostMailbox.LcdPlane2[kBatteryIndicator] = value;
}

// The indicator lights while the host reports a weak battery and goes dark four passes after
// the report ends.
void UpdateBatteryIndicator() {
  if (StateMain == 2 || StateMain == 4) return;
  if (*emu::MailboxRefs.MailboxFlags & kHostBatteryFlag) {
    SetBatteryIndicator(1);
    BatteryState = static_cast<uint8_t>((BatteryState & 0xF1) | 1);
  } else if (BatteryState & 1) {
    BatteryState = static_cast<uint8_t>(BatteryState + 2);
    if (BatteryState & 0x08) {
      SetBatteryIndicator(0);
      BatteryState = static_cast<uint8_t>(BatteryState & 0xF0);
    }
  }
}

}  // namespace

bool CursorBlinks() {
  return IsTestMode == 0 && StateMain == 0 && StateInput == InputTyping;
}

bool CursorIsTallBar() {
  if (cCursorCode != kBarCursorCode || bCursorYHeight < kTallBarMinHeight) return false;
  // A bar as tall as the large font is the plain cursor of that font.
  return !(bCursorYHeight == kFontLarge && cCursorSize == kFontLarge);
}

KeyPair CursorBlinkWaitKey() {
  const bool blinking = CursorBlinks();
  const uint8_t font = bFontSize;
  if (blinking) bFontSize = cCursorSize;
  const CursorBox box = CursorBoxNow();
  std::array<CursorImage, 2> phases;  // without and with the cursor
  SaveFromFirstPage(box, phases[0]);
  if (blinking) {
    DrawCursor();
    SaveFromFirstPage(box, phases[1]);
  }
  bWriteType = 0;
  IsWriteVRAM = 0;
  *emu::MailboxRefs.Request = emu::RequestKeyWait;

  int phase = 0;
  KeyPair pair;
  for (;;) {
    UpdateBatteryIndicator();
    phase ^= 1;
    if (blinking) CopyToLcd(box, phases[phase]);
    emu::WaitTicks(kKeyWaitTicks);
    pair = {*emu::MailboxRefs.bKI, *emu::MailboxRefs.bKO};
    if (pair.bKI != 0 || pair.bKO != 0) break;
    IdleStir = static_cast<uint16_t>(IdleStir + 1);
  }

  IsWriteVRAM = 1;
  *emu::MailboxRefs.Request = emu::RequestPlainWait;
  if (blinking) {
    PutBackIntoFirstPage(box, phases[0]);
    bFontSize = font;
  }
  return pair;
}

}  // namespace fw
