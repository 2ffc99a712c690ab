// Waits in a test for what the event loop brings about: a window shown, a key answered, a
// run ended.
#pragma once

#include <QApplication>
#include <QElapsedTimer>

namespace dorvelle::test {

// Until `done` holds, handling events meanwhile; false once `limit_ms` have passed.
template <typename Done>
bool ProcessUntil(Done done, int limit_ms = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > limit_ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

}  // namespace dorvelle::test
