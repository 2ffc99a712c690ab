// Ending the program by a signal: the handler's request reaches the UI thread, and the real
// program, started offscreen and sent the signal, saves its memory and settings as Exit does.
#include "front/app/termination_signals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <csignal>
#include <filesystem>

#include "front/app/application.h"
#include "front/storage/user_memory_store.h"
#include "platform/profile_ini.h"
#include "runtime/emu_memory.h"
#include "runtime/firmware_main.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/qt/running_program.h"
#include "tests/support/temporary_user_folders.h"

namespace {

struct SignalCase {
  const char* name;
  int signal;
};
constexpr SignalCase kSignals[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};

// Processes events until `done` holds or ten seconds pass.
template <typename Done>
bool ProcessEventsUntil(Done done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > 10000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

TEST(TerminationSignalsTest, EachSignalIsRequestedOnTheEventLoopAndNotAtOnce) {
  for (const SignalCase& c : kSignals) {
    SCOPED_TRACE(c.name);
    TerminationSignals catcher;
    int requests = 0;
    QObject::connect(&catcher, &TerminationSignals::Requested, [&] { ++requests; });
    ASSERT_EQ(std::raise(c.signal), 0);
    EXPECT_EQ(requests, 0);
    EXPECT_TRUE(ProcessEventsUntil([&] { return requests > 0; }));
    // Two signals before the loop runs make one request; nothing is left over after it.
    std::raise(c.signal);
    std::raise(c.signal);
    EXPECT_TRUE(ProcessEventsUntil([&] { return requests > 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(requests, 2);
  }
}

class ProgramEndedBySignal : public dorvelle::test::TemporaryUserFolders {
 protected:
  std::filesystem::path LockFile() const { return ExpectedDataFolder() / kDataFolderLockName; }

  // Starts the program, waits until it holds its lock, sends the signal and waits for it to
  // end. False when any step did not happen in time.
  ::testing::AssertionResult RunAndSignal(int signal) {
    dorvelle::test::RunningProgram program(Root() / "runtime");
    if (auto started = program.Start(); !started) return started;
    if (auto locked = program.WaitForLock(LockFile()); !locked) return locked;
    return program.EndBySignal(signal);
  }
};

TEST_F(ProgramEndedBySignal, SavesTheRunningMemoryAndTheSettings) {
  // The program keeps its files under its own name.
  QCoreApplication::setApplicationName(QFileInfo(QStringLiteral(DORVELLE_PROGRAM_PATH)).completeBaseName());
  for (const SignalCase& c : kSignals) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(ExpectedDataFolder() / "UData.mem");
    std::filesystem::remove(IniFile());
    ASSERT_TRUE(RunAndSignal(c.signal));
    // Started with no memory file, the firmware found cleared RAM and reset it: the file
    // holds the RAM as the running firmware left it.
    dorvelle::test::ResetMachine();
    ASSERT_TRUE(LoadUserMemory());
    EXPECT_TRUE(emu::RamSignatureHolds());
    EXPECT_TRUE(platform::IniReadValue(IniFile(), "AppState", "POPUPDISP").has_value());
    EXPECT_FALSE(std::filesystem::exists(LockFile()));
  }
}

}  // namespace
