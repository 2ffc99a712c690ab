// Start, stop and restart of the emulated machine with its two worker threads: the firmware
// thread and the service thread, which serves each request of the firmware's wait through
// the installed service handler. All of these are called on the UI thread.
#pragma once

#include "runtime/host_window.h"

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
// already); 1 when a thread could not be created, the machine then stays stopped.
int StartEmulator();

// Stops the firmware at its next wait and ends both threads; while it waits it runs the pump
// of the installed window. Does nothing when the machine is stopped.
void StopEmulator();

// The service thread's loop: serves each new request until the machine stops.
int ServiceThreadProc();

}  // namespace emu
