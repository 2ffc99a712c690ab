/*
 * Runs a window manager on a given X display as a child process and reports, as gtest assertion
 * results, whether it came up and went down within a fixed patience. Start points the child at the
 * display through DISPLAY, then polls through an XClient until the screen is managed; End sends
 * SIGTERM and waits, and the destructor kills a child that still runs.
 */
#include "tests/support/qt/window_manager.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include "tests/support/qt/x_client.h"

namespace dorvelle::test {

namespace {

// Generous: a manager that takes this long to start or to end is one that hangs.
constexpr int kPatienceMs = 20000;

}  // namespace

bool WindowManager::Installed() {
  return !QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty();
}

WindowManager::~WindowManager() {
  // Nothing to do when Start was never called or the process already ended; otherwise it is
  // killed, not terminated, so the destructor does not wait on a slow shutdown.
  if (manager_.state() == QProcess::NotRunning) return;
  manager_.kill();
  manager_.waitForFinished();
}

::testing::AssertionResult WindowManager::Start(const QString& display) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), display);
  manager_.setProcessEnvironment(environment);
  manager_.setStandardOutputFile(QProcess::nullDevice());
  manager_.setStandardErrorFile(QProcess::nullDevice());
  // No session manager to register with; its own default configuration.
  manager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
  if (!manager_.waitForStarted(kPatienceMs)) return ::testing::AssertionFailure() << "openbox did not start";
  XClient client(display);
  QElapsedTimer timer;
  timer.start();
  // A started process is not yet a running manager: it must first claim the screen, so this polls
  // every 20 ms.
  while (!client.WindowManagerRunning()) {
    // A child that has exited can never claim the screen, so the wait ends at once instead of
    // running out the 20 s.
    if (timer.elapsed() > kPatienceMs || manager_.state() != QProcess::Running)
      return ::testing::AssertionFailure() << "openbox never took the screen";
    QThread::msleep(20);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult WindowManager::End() {
  // SIGTERM lets the manager give its windows back unframed on the way out, which the destructor's
  // kill does not.
  manager_.terminate();
  if (!manager_.waitForFinished(kPatienceMs)) return ::testing::AssertionFailure() << "openbox did not end";
  return ::testing::AssertionSuccess();
}

}  // namespace dorvelle::test
