// The firmware's only wait: it hands the request in the mailbox to the host and blocks until
// the host has served it. It is also the only point at which a running firmware can be
// stopped.
#pragma once

#include <cstdint>

namespace emu {

// Thrown by WaitTicks when the machine is being stopped; only FirmwareThreadEntry catches
// it. The firmware thread's stack is abandoned on the way, as on the calculator, so nothing
// between the wait and the entry may swallow it.
struct MachineStop {};

// Milliseconds of a monotonic clock since the process started.
int64_t ProcessClockMs();

// Raises WaitFlag and blocks until the host lowered it. The requests the host always answers
// (1-4 and 8) end as soon as it did; the others first last ceil(max(1, ticks * scale))
// milliseconds of the process clock. Every caller passes scale 0.125 (ticks are eighths of a
// millisecond). Throws MachineStop instead of returning when the machine is being stopped;
// WaitFlag is down either way.
void WaitTicks(unsigned ticks, double scale = 0.125);

// Break-key test of long calculations: 1 when the host took the AC key from the queue (the
// pair is then recorded in LastKey), else 0. Leaves Request at 0.
int CheckBreakKey();

}  // namespace emu
