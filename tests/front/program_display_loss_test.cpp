// The program whose display goes away under it, its window killed as xkill does or its X
// server ended, ends as on SIGTERM: the machine stopped, the calculation's memory saved, the
// lock given up, in a moment and with a status that says something went wrong; the next
// start shows its window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "front/app/application.h"
#include "front/storage/user_memory_store.h"
#include "runtime/ram_areas.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/qt/running_program.h"
#include "tests/support/qt/virtual_x_server.h"
#include "tests/support/qt/x_client.h"
#include "tests/support/temporary_user_folders.h"

namespace {

namespace fs = std::filesystem;
using dorvelle::test::RunningProgram;
using dorvelle::test::VirtualXServer;
using dorvelle::test::XClient;

// Key symbols (X11/keysymdef.h) of the PC keys for OK, the digits, + and EXE.
constexpr std::uint32_t kKeyO = 0x6F, kKey1 = 0x31, kKey2 = 0x32, kKey3 = 0x33, kKey4 = 0x34,
                        kKeyPadAdd = 0xFFAB, kKeyReturn = 0xFF0D;
// Ample for the calculator to take the keys and show the result.
constexpr unsigned long kCalculationMs = 1500;
// The machine stopped and the memory saved, once the display is gone.
constexpr qint64 kEndsWithinMs = 5000;

using TakeAway = std::function<::testing::AssertionResult(VirtualXServer&, XClient&, XClient::Window)>;

struct DisplayLossCase {
  const char* what;
  TakeAway take_away;
};

class ProgramDisplayLoss : public dorvelle::test::TemporaryUserFolders {
 protected:
  void SetUp() override {
    TemporaryUserFolders::SetUp();
    if (!VirtualXServer::Installed()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    // The program keeps its files under its own name.
    QCoreApplication::setApplicationName(QFileInfo(QStringLiteral(DORVELLE_PROGRAM_PATH)).completeBaseName());
    fs::create_directories(ExpectedDataFolder());
  }

  fs::path LockFile() const { return ExpectedDataFolder() / kDataFolderLockName; }
  fs::path RuntimeFolder() const { return Root() / "runtime"; }

  // True when the memory file holds `answer` as Ans.
  static ::testing::AssertionResult AnswerSaved(const char* answer) {
    dorvelle::test::ResetMachine();
    if (!LoadUserMemory()) return ::testing::AssertionFailure() << "no memory file to load";
    return dorvelle::test::SameNumber(dorvelle::test::NumberAt(emu::OBCD_RE.Address()),
                                      dorvelle::test::Num(answer));
  }
};

TEST_F(ProgramDisplayLoss, TheMemoryIsSavedTheLockGivenUpAndTheNextStartShowsItsWindow) {
  const DisplayLossCase cases[] = {
      {"its window killed",
       [](VirtualXServer&, XClient& client, XClient::Window window) { return client.KillClientOf(window); }},
      {"its X server ended", [](VirtualXServer& server, XClient&, XClient::Window) { return server.End(); }},
  };
  for (const DisplayLossCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(ExpectedDataFolder() / "UData.mem");
    {
      VirtualXServer server;
      ASSERT_TRUE(server.Start());
      RunningProgram program(RuntimeFolder());
      program.UseDisplay(server.Display());
      ASSERT_TRUE(program.Start());
      XClient client(server.Display());
      XClient::Window window = 0;
      ASSERT_TRUE(client.WaitForWindowOf(program.ProcessId(), window));
      // The calculation from the mode menu, then 123 + 4.
      ASSERT_TRUE(client.Type(window, {kKeyO, kKey1, kKey2, kKey3, kKeyPadAdd, kKey4, kKeyReturn}));
      QThread::msleep(kCalculationMs);

      QElapsedTimer timer;
      timer.start();
      ASSERT_TRUE(c.take_away(server, client, window));
      EXPECT_TRUE(program.WaitForExit(1));
      EXPECT_LT(timer.elapsed(), kEndsWithinMs);
      const std::vector<std::string> said = program.ErrorLines();
      EXPECT_EQ(said.size(), 1u) << "Qt's line alone: " << ::testing::PrintToString(said);
    }
    EXPECT_TRUE(AnswerSaved("127"));
    EXPECT_FALSE(fs::exists(LockFile())) << "the lock given up";

    VirtualXServer server;
    ASSERT_TRUE(server.Start());
    RunningProgram next(RuntimeFolder());
    next.UseDisplay(server.Display());
    ASSERT_TRUE(next.Start());
    XClient client(server.Display());
    XClient::Window window = 0;
    EXPECT_TRUE(client.WaitForWindowOf(next.ProcessId(), window));
    EXPECT_TRUE(next.EndBySignal(SIGTERM));
    EXPECT_TRUE(AnswerSaved("127")) << "the next start found it";
  }
}

}  // namespace
