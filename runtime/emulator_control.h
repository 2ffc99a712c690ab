// Start, stop and restart of the emulated machine with its two worker threads: the firmware
// thread and the service thread, which serves each request of the firmware's wait through
// the installed service handler. All of these are called on the UI thread.
#pragma once

#include <chrono>

#include "runtime/host_window.h"
#include "runtime/link_state.h"

namespace emu {

using ServiceHandlerFunction = void (*)(int kind, void* context);
// The kind the service thread passes for a request of the firmware.
inline constexpr int ServeRequestKind = 2;

// The handler the service thread calls for each request, with its context, and the window
// whose pump StopEmulator runs while it waits. Install while the machine is stopped.
void InstallServiceHandler(ServiceHandlerFunction handler, void* context, HostWindow* pump_window);
void* InstalledServiceContext();

// Clears the mailbox and both wait flags, puts SP at the top of the stack and registers the
// firmware's tables the first time in the process.
void InitEmulatorState();

// Starts both threads when the machine is stopped (returns 0, also when it is running
// already); 1 when a thread could not be created or one let go by a stop still runs, the
// machine then stays stopped.
int StartEmulator();

// How long a stop waits for the firmware to reach its next wait.
inline constexpr std::chrono::seconds DefaultStopBound{3};

enum class StopOutcome {
  Stopped,
  // A worker thread did not end in time: it was let go and may still run, so the machine
  // cannot start again and its RAM is no state to save.
  Stuck
};

// Stops the firmware at its next wait and ends both threads; while it waits it runs the pump
// of the installed window. A thread that does not end within the stop bound is let go
// rather than waited for, so that the caller stays responsive. Does nothing more when the
// machine is stopped; the outcome then says whether a thread let go earlier still runs.
StopOutcome StopEmulator();

// True while a worker thread that a stop let go still runs. StartEmulator refuses (returns
// 1) until it has ended.
bool MachineStuck();

// Tests shorten the stop bound.
void SetStopBound(LinkClock::duration bound);

// The service thread's loop: serves each new request until the machine stops.
int ServiceThreadProc();

}  // namespace emu
