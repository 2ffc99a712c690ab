// The program itself, started as a person would start it, on the offscreen platform (or on
// an X server named) with the environment of the test (its XDG data and config homes) and
// a runtime folder of its own, so that no other copy on this machine stands in its way.
// What it says on stderr is kept for the test.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

namespace dorvelle::test {

class RunningProgram {
 public:
  // The runtime folder is made, for its owner alone, as a desktop session makes it.
  explicit RunningProgram(const std::filesystem::path& runtime_folder);
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // Holds the program to the permission bits of files even when the test runs as root, by
  // starting it without the capabilities that pass them by. Call before Start.
  void KeepFilePermissions();
  // Runs the program on the X server of `display` (":N") instead. Call before Start.
  void UseDisplay(const QString& display);
  ::testing::AssertionResult Start();
  // Waits until the program holds the lock of its data folder: past the clean-up of the
  // start, about to open its window.
  ::testing::AssertionResult WaitForLock(const std::filesystem::path& lock_file);
  // Waits until the calculator runs (the program has its firmware thread): its window is
  // shown and its event loop about to run.
  ::testing::AssertionResult WaitForCalculator();
  // Sends the signal and waits for the program to end with the status.
  ::testing::AssertionResult EndBySignal(int signal, int status = 0);
  // Waits until the program has said a line on stderr that contains `text`.
  ::testing::AssertionResult WaitForErrorLine(const std::string& text);
  // Waits for the program to end by itself with the given status.
  ::testing::AssertionResult WaitForExit(int status);
  bool Running() const { return process_.state() == QProcess::Running; }
  pid_t ProcessId() const { return static_cast<pid_t>(process_.processId()); }
  // The lines it wrote to stderr so far.
  std::vector<std::string> ErrorLines();

 private:
  QProcess process_;
  std::string errors_;
};

// The lines among `lines` that contain `text`.
std::vector<std::string> LinesWith(const std::vector<std::string>& lines, const std::string& text);

}  // namespace dorvelle::test
