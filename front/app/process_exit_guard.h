// A library may end the process through exit() while the main window runs: Qt's xcb
// platform does so from inside the event loop once the X connection breaks (the server
// gone, the window killed). exit() would then destroy the machine's shared state under the
// firmware and service threads that still wait on it, and hang for good with the memory
// unsaved. While a guard lives, such an exit ends the program as Exit does (the machine
// stopped, the settings and the memory saved unless the machine did not stop, the data
// folder's lock given up) and then the process at once, with status 1.
#pragma once

class MainWindow;

namespace platform {
class SingleInstance;
}

class ProcessExitGuard {
 public:
  // Make it once the window exists: exit() runs the guard before it destroys anything made
  // earlier, the machine's shared state (made with the window) among them.
  ProcessExitGuard(MainWindow& window, platform::SingleInstance& instance);
  // The program's own end, which has done all of this already: the guard stands down.
  ~ProcessExitGuard();
  ProcessExitGuard(const ProcessExitGuard&) = delete;
  ProcessExitGuard& operator=(const ProcessExitGuard&) = delete;

 private:
  static void EndBeforeExit();

  MainWindow& window_;
  platform::SingleInstance& instance_;
};
