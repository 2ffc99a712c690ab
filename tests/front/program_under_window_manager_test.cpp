// The program on a real X server under a real window manager (openbox), as a person meets
// it: its window comes back with its title bar on the screen, a later start leaves it in the
// state it was left in, and its close box is heard while a box is open.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRect>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "front/storage/user_memory_store.h"
#include "runtime/ram_areas.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/qt/running_program.h"
#include "tests/support/qt/virtual_x_server.h"
#include "tests/support/qt/window_manager.h"
#include "tests/support/qt/x_client.h"
#include "tests/support/temporary_user_folders.h"

namespace {

namespace fs = std::filesystem;
using dorvelle::test::RunningProgram;
using dorvelle::test::VirtualXServer;
using dorvelle::test::WindowManager;
using dorvelle::test::XClient;

// Key symbols (X11/keysymdef.h) of the PC keys for OK, the digits, + and EXE, and of the
// menu's keys: Alt+H opens Help, A its About.
constexpr std::uint32_t kKeyO = 0x6F, kKey1 = 0x31, kKey2 = 0x32, kKey3 = 0x33, kKey4 = 0x34,
                        kKeyPadAdd = 0xFFAB, kKeyReturn = 0xFF0D, kKeyAltLeft = 0xFFE9, kKeyH = 0x68,
                        kKeyA = 0x61;
// Ample for the calculator to take the keys and show the result.
constexpr unsigned long kCalculationMs = 1500;
// Ample for the manager to frame, place or bring back a window, and for the program to
// answer it.
constexpr qint64 kSettlesWithinMs = 5000;
// The program ends, its memory saved, once it has heard the close.
constexpr qint64 kEndsWithinMs = 5000;

// Polls until `done` holds; false once the time is up.
bool Within(qint64 limit_ms, const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > limit_ms) return false;
    QThread::msleep(20);
  }
  return true;
}

bool Has(const std::vector<std::string>& states, const char* state) {
  return std::find(states.begin(), states.end(), state) != states.end();
}

class ProgramUnderWindowManager : public dorvelle::test::TemporaryUserFolders {
 protected:
  void SetUp() override {
    TemporaryUserFolders::SetUp();
    if (!VirtualXServer::Installed()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    if (!WindowManager::Installed()) GTEST_SKIP() << "openbox is not installed (scripts/setup installs it)";
    // The program keeps its files under its own name.
    QCoreApplication::setApplicationName(QFileInfo(QStringLiteral(DORVELLE_PROGRAM_PATH)).completeBaseName());
    fs::create_directories(ExpectedDataFolder());
    ASSERT_TRUE(server_.Start());
  }

  fs::path RuntimeFolder() const { return Root() / "runtime"; }

  // Starts the program on the server and waits for its main window and its calculator.
  ::testing::AssertionResult StartProgram(RunningProgram& program, XClient::Window& window) {
    program.UseDisplay(server_.Display());
    if (auto started = program.Start(); !started) return started;
    if (auto shown = Client().WaitForWindowOf(program.ProcessId(), window); !shown) return shown;
    return program.WaitForCalculator();
  }

  // Starts the manager, then the program under it.
  ::testing::AssertionResult StartUnderManager(WindowManager& manager, RunningProgram& program,
                                               XClient::Window& window) {
    if (auto managed = manager.Start(server_.Display()); !managed) return managed;
    return StartProgram(program, window);
  }

  // True when the memory file holds `answer` as Ans.
  static ::testing::AssertionResult AnswerSaved(const char* answer) {
    dorvelle::test::ResetMachine();
    if (!LoadUserMemory()) return ::testing::AssertionFailure() << "no memory file to load";
    return dorvelle::test::SameNumber(dorvelle::test::NumberAt(emu::OBCD_RE.Address()),
                                      dorvelle::test::Num(answer));
  }

  XClient& Client() {
    if (client_ == nullptr) client_ = std::make_unique<XClient>(server_.Display());
    return *client_;
  }

  VirtualXServer server_;
  std::unique_ptr<XClient> client_;
};

// A place saved while no manager framed the window is the client area's alone; framed at
// the next start, the window is moved so that the frame lies on the screen, and from then
// on its place comes back exactly.
TEST_F(ProgramUnderWindowManager, APlaceSavedUnframedComesBackWithTheTitleBarOnTheScreen) {
  {
    // No manager frames the window: it lies at the screen's top, and its place is saved so.
    RunningProgram program(RuntimeFolder());
    XClient::Window window = 0;
    ASSERT_TRUE(StartProgram(program, window));
    ASSERT_EQ(Client().ClientRect(window).top(), 0);
    ASSERT_TRUE(program.EndBySignal(SIGTERM));
  }
  WindowManager manager;
  ASSERT_TRUE(manager.Start(server_.Display()));
  const QRect screen = Client().ScreenRect();
  QRect framed;
  {
    RunningProgram program(RuntimeFolder());
    XClient::Window window = 0;
    ASSERT_TRUE(StartProgram(program, window));
    EXPECT_TRUE(Within(kSettlesWithinMs,
                       [&] {
                         const QRect frame = Client().FrameRect(window);
                         return frame != Client().ClientRect(window) && screen.contains(frame);
                       }))
        << "the frame " << Client().FrameRect(window).y() << " px from the screen's top";
    QThread::msleep(kCalculationMs);
    framed = Client().ClientRect(window);
    EXPECT_TRUE(screen.contains(Client().FrameRect(window))) << "and stays there";
    ASSERT_TRUE(program.EndBySignal(SIGTERM));
  }
  RunningProgram program(RuntimeFolder());
  XClient::Window window = 0;
  ASSERT_TRUE(StartProgram(program, window));
  QThread::msleep(kCalculationMs);
  EXPECT_EQ(Client().ClientRect(window), framed) << "a place saved under the manager comes back exactly";
  ASSERT_TRUE(program.EndBySignal(SIGTERM));
}

// A later start brings the running window back as the panel does: a window minimised while
// maximised comes back maximised.
TEST_F(ProgramUnderWindowManager, ALaterStartBringsAMinimisedMaximisedWindowBackMaximised) {
  WindowManager manager;
  RunningProgram program(RuntimeFolder());
  XClient::Window window = 0;
  ASSERT_TRUE(StartUnderManager(manager, program, window));
  QThread::msleep(kCalculationMs);  // as a person, who sees the window first
  const auto maximised = [&] {
    const std::vector<std::string> states = Client().States(window);
    return Has(states, "_NET_WM_STATE_MAXIMIZED_VERT") && Has(states, "_NET_WM_STATE_MAXIMIZED_HORZ");
  };
  ASSERT_TRUE(Client().Maximise(window));
  ASSERT_TRUE(Within(kSettlesWithinMs, maximised));
  const QRect whole = Client().FrameRect(window);
  ASSERT_TRUE(Client().Minimise(window));
  ASSERT_TRUE(Within(kSettlesWithinMs, [&] { return Client().Iconic(window); }));

  RunningProgram later(RuntimeFolder());
  later.UseDisplay(server_.Display());
  ASSERT_TRUE(later.Start());
  EXPECT_TRUE(later.WaitForExit(0)) << "the running copy answered";
  EXPECT_TRUE(Within(kSettlesWithinMs, [&] { return !Client().Iconic(window); })) << "shown again";
  QThread::msleep(kCalculationMs);
  EXPECT_TRUE(maximised()) << ::testing::PrintToString(Client().States(window));
  EXPECT_EQ(Client().FrameRect(window), whole) << "as large as when it was maximised";
  EXPECT_TRUE(program.EndBySignal(SIGTERM));
}

// The manager's close on the main window while About is open ends the program as the close
// box always does: the box closed, the machine stopped, the memory saved.
TEST_F(ProgramUnderWindowManager, TheCloseWhileAboutIsOpenEndsTheProgramWithTheMemorySaved) {
  WindowManager manager;
  RunningProgram program(RuntimeFolder());
  XClient::Window window = 0;
  ASSERT_TRUE(StartUnderManager(manager, program, window));
  // The calculation from the mode menu, then 123 + 4.
  ASSERT_TRUE(Client().Type(window, {kKeyO, kKey1, kKey2, kKey3, kKeyPadAdd, kKey4, kKeyReturn}));
  QThread::msleep(kCalculationMs);
  ASSERT_TRUE(Client().TypeWith(window, kKeyAltLeft, kKeyH));
  ASSERT_TRUE(Client().Type(window, {kKeyA}));
  ASSERT_TRUE(Within(kSettlesWithinMs, [&] { return Client().WindowsOf(program.ProcessId()).size() == 2; }))
      << "About is open";

  QElapsedTimer timer;
  timer.start();
  ASSERT_TRUE(Client().Close(window));
  EXPECT_TRUE(program.WaitForExit(0));
  EXPECT_LT(timer.elapsed(), kEndsWithinMs);
  EXPECT_TRUE(AnswerSaved("127"));
}

}  // namespace
