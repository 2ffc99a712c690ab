// The host window as the emulated machine sees it: the only way from the service thread to
// the UI thread.
#pragma once

#include <cstdint>

#include "runtime/link_state.h"

namespace emu {

// Messages to the main window.
inline constexpr unsigned LcdRedrawMessage = 0x8068;
// wParam 1 with lParam = the text kind: open or refresh the text window; wParam 0: close it.
inline constexpr unsigned TextWindowMessage = 0x8069;

class HostWindow {
 public:
  virtual ~HostWindow() = default;

  // Returns once the UI thread has handled the message. Called on the UI thread itself, it
  // handles the message directly: a wait for one's own thread would never end.
  virtual void Send(unsigned message, uintptr_t wparam, intptr_t lparam) = 0;
  // Queues the message for the UI thread and returns at once.
  virtual void Post(unsigned message, uintptr_t wparam, intptr_t lparam) = 0;

  // Handles, on the UI thread, what Send and Post have queued so far. StopEmulator runs it
  // while it waits for the worker threads, so that a Send of the service thread cannot hold
  // the stop up. Whenever Send or Post queue a message from another thread they call
  // WakeThreadWaiters() afterwards, so that such a waiting stop pumps it at once.
  virtual void PumpMessages() = 0;
};

}  // namespace emu
