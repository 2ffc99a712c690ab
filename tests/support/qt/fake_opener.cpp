/*
 * Puts a shell script named xdg-open in a temporary folder at the front of PATH. Each run of it
 * appends its arguments, one per line, to a record file and exits with the given status. The
 * destructor puts the old PATH back. Opened, ErrorBoxesShown and the destructor first wait until
 * no QProcess under the application object is running, then handle events so that what those runs
 * set off has happened; error boxes are found among all widgets by their type.
 */
#include "tests/support/qt/fake_opener.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include "front/window/error_dialog.h"

namespace dorvelle::test {

namespace {

// Handles events in slices of up to 10 ms until none of the application's QProcess descendants is
// running or 20 seconds have passed; a process still running by then is left alone.
void WaitForOpeners() {
  QElapsedTimer timer;
  timer.start();
  const auto running = [] {
    for (const QProcess* process : QCoreApplication::instance()->findChildren<QProcess*>())
      if (process->state() != QProcess::NotRunning) return true;
    return false;
  };
  while (running() && timer.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 10);
  // What the ended runs set off (an error box) is handled too.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

}  // namespace

// path_ holds the PATH as it was, for the destructor to restore.
FakeOpener::FakeOpener(int exitStatus) : path_(qgetenv("PATH")) {
  if (exitStatus != kMissing) {
    QFile script(folder_.filePath(QStringLiteral("xdg-open")));
    script.open(QIODevice::WriteOnly);
    // The %1 and %2 placeholders take the record path and the status in that order, while the
    // shell's own '%s' passes through arg untouched.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\nexit %2\n")
                     .arg(folder_.filePath(QStringLiteral("opened")))
                     .arg(exitStatus)
                     .toUtf8());
    // Owner-only bits, execute among them, so that a PATH lookup can run the script.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // Without an opener the PATH holds only the empty folder.
  qputenv("PATH", exitStatus == kMissing ? folder_.path().toUtf8() : folder_.path().toUtf8() + ':' + path_);
}

FakeOpener::~FakeOpener() {
  WaitForOpeners();
  qputenv("PATH", path_);
}

QStringList FakeOpener::Opened() const {
  WaitForOpeners();
  QFile record(folder_.filePath(QStringLiteral("opened")));
  if (!record.open(QIODevice::ReadOnly)) return {};
  QStringList lines = QString::fromUtf8(record.readAll()).split('\n');
  // Text that ends in a newline splits with an empty last entry, which is dropped here: "b\na\n"
  // gives "b", "a", "", and then "a", "b" once sorted.
  lines.removeLast();
  lines.sort();
  return lines;
}

QStringList ErrorBoxesShown() {
  WaitForOpeners();
  QStringList messages;
  for (QWidget* widget : QApplication::allWidgets()) {
    if (auto* box = qobject_cast<ErrorDialog*>(widget); box != nullptr && box->isVisible())
      messages << box->Message();
  }
  return messages;
}

// Unlike ErrorBoxesShown, this does not wait for openers first; the event passes after reject let
// each box actually close.
void CloseErrorBoxes() {
  for (QWidget* widget : QApplication::allWidgets()) {
    if (auto* box = qobject_cast<ErrorDialog*>(widget); box != nullptr && box->isVisible()) box->reject();
  }
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

}  // namespace dorvelle::test
