#include "runtime/firmware_wait.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "firmware/system/admin_mcs.h"
#include "runtime/host_mailbox.h"
#include "runtime/link_state.h"

namespace emu {
namespace {

const LinkClock::time_point ProcessStart = LinkClock::now();

bool HostAlwaysAnswers(uint8_t request) {
  switch (request) {
    case RequestKeyWait:
    case RequestBreakCheckRedraw:
    case RequestWake:
    case RequestRedraw:
    case RequestBreakCheck:
      return true;
    default:
      return false;
  }
}

}  // namespace

int64_t ProcessClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(LinkClock::now() - ProcessStart).count();
}

void WaitTicks(unsigned ticks, double scale) {
  // Read before the flag goes up: from then on the host owns the mailbox and may already be
  // writing its answer into this very byte.
  const uint8_t request = *MailboxRefs.Request;
  RaiseWaitFlag();
  const int64_t now = ProcessClockMs();
  const int64_t deadline = now + static_cast<int64_t>(std::ceil(std::max(1.0, ticks * scale)));

  bool stopping;
  if (HostAlwaysAnswers(request)) {
    stopping = AwaitHostAnswer();
  } else {
    // The delay lasts while the millisecond clock is at or before the deadline.
    stopping = AwaitTimeOrStop(ProcessStart + std::chrono::milliseconds(deadline + 1));
    if (!stopping) stopping = AwaitHostAnswer();
  }
  LowerWaitFlag();
  if (stopping) throw MachineStop{};
}

int CheckBreakKey() {
  *MailboxRefs.Request = RequestBreakCheck;
  WaitTicks(1, 0.125);
  const bool pressed = *MailboxRefs.Request != 0;
  if (pressed) fw::LastKey = 0x1004;  // the AC pair (4, 16), row byte first
  *MailboxRefs.Request = 0;
  return pressed ? 1 : 0;
}

}  // namespace emu
