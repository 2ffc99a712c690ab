// A window manager of the test's own (openbox, as Debian ships it) on a test's X server, so
// that the program's windows are framed, placed, maximised and closed as a person's are.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

namespace dorvelle::test {

class WindowManager {
 public:
  // False where openbox is not installed.
  static bool Installed();

  WindowManager() = default;
  // Ends the manager when it still runs.
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // Starts it on the display (":N") and waits until it manages the screen.
  ::testing::AssertionResult Start(const QString& display);
  // Ends it (SIGTERM) and waits until it has gone: it gives its windows back unframed.
  ::testing::AssertionResult End();

 private:
  QProcess manager_;
};

}  // namespace dorvelle::test
