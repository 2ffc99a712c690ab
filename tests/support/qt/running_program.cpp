/*
 * Starts the program under test as a child QProcess with its own runtime folder and the offscreen
 * platform. UseDisplay and KeepFilePermissions change how that process is set up, so they only
 * take effect when called before Start. Each wait polls for at most 20 seconds and gives up early
 * once the process stops running: WaitForLock waits for a lock file to appear, WaitForCalculator
 * for a thread named "firmware" under /proc, and WaitForErrorLine for a stderr line. All stderr
 * read so far accumulates in errors_, so every call to ErrorLines returns all lines since the
 * start. A program still running when the object goes is killed.
 */
#include "tests/support/qt/running_program.h"

#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <fstream>
#include <string>
#include <system_error>

namespace dorvelle::test {

namespace {

// Generous: a start that takes this long is a start that hangs.
constexpr int kPatienceMs = 20000;

}  // namespace

RunningProgram::RunningProgram(const std::filesystem::path& runtime_folder) {
  const QString folder = QFile::decodeName(runtime_folder.c_str());
  QDir().mkpath(folder);
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // Starts from the test's own environment, so its XDG homes pass through unchanged, and overrides
  // only these two variables.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process_.setProcessEnvironment(environment);
}

RunningProgram::~RunningProgram() {
  if (process_.state() == QProcess::NotRunning) return;
  // Waiting after the kill reaps the child before the QProcess goes away.
  process_.kill();
  process_.waitForFinished();
}

void RunningProgram::KeepFilePermissions() {
  // The modifier runs in the child between fork and exec, so only the program loses these
  // capabilities, which are the ones that bypass file permission bits; the results of prctl are
  // ignored.
  process_.setChildProcessModifier([] {
    // Refused without the right to drop them, where they were never had.
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
      ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
  });
}

void RunningProgram::UseDisplay(const QString& display) {
  // Builds on the environment set so far, so the XDG_RUNTIME_DIR from the constructor is still
  // there for the bus path below.
  QProcessEnvironment environment = process_.processEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), display);
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  // Removed so that the X display named above is the only display the program can find.
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  // A session bus that is not there. With no address at all, the D-Bus library, where it is
  // installed, tries to start a bus for the display and leaks what it set up when it cannot.
  environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                     QStringLiteral("unix:path=") + environment.value(QStringLiteral("XDG_RUNTIME_DIR")) +
                         QStringLiteral("/no-session-bus"));
  process_.setProcessEnvironment(environment);
}

::testing::AssertionResult RunningProgram::Start() {
  process_.start(QStringLiteral(DORVELLE_PROGRAM_PATH), {});
  // Success here means only that the process was launched; the Wait methods tell when it is ready.
  if (!process_.waitForStarted(kPatienceMs)) return ::testing::AssertionFailure() << "did not start";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult RunningProgram::WaitForLock(const std::filesystem::path& lock_file) {
  QElapsedTimer timer;
  timer.start();
  while (!std::filesystem::exists(lock_file)) {
    if (timer.elapsed() > kPatienceMs || process_.state() != QProcess::Running)
      return ::testing::AssertionFailure() << "never took its lock";
    // Also returns early if the program ends; the next check then fails on its state.
    process_.waitForFinished(20);  // reads what it says meanwhile
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult RunningProgram::WaitForCalculator() {
  // Each thread of the process has a directory here whose comm file holds that thread's name.
  const std::filesystem::path tasks = "/proc/" + std::to_string(ProcessId()) + "/task";
  const auto has_firmware_thread = [&] {
    std::error_code error;
    // The error_code form turns a task folder that has vanished, because the program ended, into
    // an empty loop rather than an exception.
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
      std::ifstream comm(task.path() / "comm");
      std::string name;
      if (std::getline(comm, name) && name == "firmware") return true;
    }
    return false;
  };
  QElapsedTimer timer;
  timer.start();
  while (!has_firmware_thread()) {
    if (timer.elapsed() > kPatienceMs || process_.state() != QProcess::Running)
      return ::testing::AssertionFailure() << "its calculator never ran";
    process_.waitForFinished(20);  // reads what it says meanwhile
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult RunningProgram::WaitForErrorLine(const std::string& text) {
  QElapsedTimer timer;
  timer.start();
  // ErrorLines reads stderr anew each round, so text that arrives in a last line not yet ended by
  // a newline still matches.
  while (LinesWith(ErrorLines(), text).empty()) {
    if (timer.elapsed() > kPatienceMs || process_.state() != QProcess::Running)
      return ::testing::AssertionFailure() << "never said \"" << text << "\"";
    process_.waitForReadyRead(20);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult RunningProgram::EndBySignal(int signal, int status) {
  ::kill(ProcessId(), signal);
  // The program has to handle the signal and exit normally: one killed by it counts as crashed in
  // WaitForExit.
  return WaitForExit(status);
}

::testing::AssertionResult RunningProgram::WaitForExit(int status) {
  if (!process_.waitForFinished(kPatienceMs)) {
    process_.kill();
    process_.waitForFinished();
    // Killed and reaped on timeout, so the destructor has nothing left to stop.
    return ::testing::AssertionFailure() << "did not end";
  }
  if (process_.exitStatus() != QProcess::NormalExit || process_.exitCode() != status)
    return ::testing::AssertionFailure()
           << "ended with status " << process_.exitCode() << " ("
           << (process_.exitStatus() == QProcess::NormalExit ? "normally" : "crashed") << "), not " << status;
  return ::testing::AssertionSuccess();
}

std::vector<std::string> RunningProgram::ErrorLines() {
  // readAllStandardError gives only what arrived since the last read, so errors_ keeps the whole
  // stream.
  errors_ += process_.readAllStandardError().toStdString();
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Splits on newlines: "a\n\nb" gives "a", "", "b", while "a\n" gives only "a", because start
  // then equals the size; an empty stream gives no lines.
  while (start < errors_.size()) {
    std::size_t end = errors_.find('\n', start);
    if (end == std::string::npos) end = errors_.size();
    lines.push_back(errors_.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Plain substring matching that keeps the lines in their order.
std::vector<std::string> LinesWith(const std::vector<std::string>& lines, const std::string& text) {
  std::vector<std::string> found;
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) found.push_back(line);
  return found;
}

}  // namespace dorvelle::test
