/*
 * Plays an animation one frame at a time. Each frame clears the first page, blits records until
 * one carries a non-zero delay, and copies the page to the LCD. It then asks the host to redraw,
 * waits briefly, and switches the request to a plain wait for the frame's delay.
 */
#include "firmware/system/display/animation.h"

#include "firmware/system/display/bitmap_blits.h"
#include "firmware/system/display/display_pages.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"

namespace fw {
namespace {

constexpr unsigned kTicksPerDelayUnit = 400;  // 50 ms of eighth-millisecond ticks

}  // namespace

void PlayAnimation(std::span<const AnimationRecord> records) {
  std::size_t next = 0;
  while (next < records.size()) {
    ClearVram(ClearFirstPage);
    uint8_t delay = 0;
    while (next < records.size() && delay == 0) {
      const AnimationRecord& r = records[next++];
      if (r.x + r.width < kPageWidth + 1) BlitBitmapShifted(r.x, r.y, r.width, r.height, r.plane1, r.plane2);
      delay = r.delay;
    }
    VramToLcd(0);
    *emu::MailboxRefs.Request = emu::RequestRedraw;
    emu::WaitTicks(4, 0.125);
    *emu::MailboxRefs.Request = emu::RequestPlainWait;
    // For example, a delay of 2 waits 800 ticks of 0.125 ms, which is 100 ms.
    emu::WaitTicks(delay * kTicksPerDelayUnit, 0.125);
  }
}

}  // namespace fw
