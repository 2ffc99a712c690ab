#include "front/app/process_exit_guard.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "front/window/main_window.h"
#include "platform/single_instance.h"

namespace {

// A handler given to atexit() stays for the life of the process: it is given once, and acts
// for the guard standing at the exit, if any.
std::atomic<ProcessExitGuard*> standing{nullptr};
bool registered = false;

}  // namespace

ProcessExitGuard::ProcessExitGuard(MainWindow& window, platform::SingleInstance& instance)
    : window_(window), instance_(instance) {
  if (!registered) registered = std::atexit(EndBeforeExit) == 0;
  standing = this;
}

ProcessExitGuard::~ProcessExitGuard() {
  standing = nullptr;
}

void ProcessExitGuard::EndBeforeExit() {
  ProcessExitGuard* guard = standing.exchange(nullptr);
  if (guard == nullptr) return;
  guard->window_.ShutDownAtProcessExit();
  guard->instance_.Release();
  // Never the program's own end, so a failure whatever status exit() was given. What exit()
  // would do next can only go wrong now: destroy the machine's globals under threads that a
  // stop let go, and Qt's under a broken connection.
  std::fflush(nullptr);
  std::_Exit(EXIT_FAILURE);
}
