// The program started on a data folder and a profile as people leave them: the copies they
// made survive the start and only a save's own leftover goes; a settings file or profile
// that cannot be used is said once and left as it is, and the window comes all the same; a
// second copy on the same data folder never runs beside the first, and says so when the
// first does not answer.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "front/app/application.h"
#include "front/storage/user_memory_store.h"
#include "runtime/firmware_main.h"
#include "tests/support/file_contents.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/qt/running_program.h"
#include "tests/support/temporary_user_folders.h"

namespace {

namespace fs = std::filesystem;
using dorvelle::test::LinesWith;
using dorvelle::test::RunningProgram;

// A second copy's start, the wait for the first copy's answer included (a second or two):
// it ends by itself, whatever the first does.
constexpr qint64 kSecondCopyEndsWithinMs = 8000;

// What a change to a file, or its replacement, would change.
using FileIdentity = std::tuple<unsigned, ino_t, off_t, long, long>;

FileIdentity IdentityOf(const fs::path& file) {
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0) return {};
  return {info.st_mode, info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

class ProgramStart : public dorvelle::test::TemporaryUserFolders {
 protected:
  void SetUp() override {
    TemporaryUserFolders::SetUp();
    // The program keeps its files under its own name.
    QCoreApplication::setApplicationName(ProgramName());
    fs::create_directories(ExpectedDataFolder());
  }

  static QString ProgramName() { return QFileInfo(QStringLiteral(DORVELLE_PROGRAM_PATH)).completeBaseName(); }
  fs::path LockFile() const { return ExpectedDataFolder() / kDataFolderLockName; }
  fs::path MemoryFile() const { return ExpectedDataFolder() / "UData.mem"; }
  fs::path ProgramProfile() const {
    return Root() / "config" / "QUELD" / "NIMBRO" / "VELQUIST" / (ProgramName().toStdString() + ".conf");
  }

  // Starts the program, lets it reach its window and ends it by SIGTERM, which it honours
  // only from the window's event loop; gives what it said on stderr.
  ::testing::AssertionResult RunOnce(std::vector<std::string>& errors) {
    RunningProgram program(Root() / "runtime");
    if (auto started = program.Start(); !started) return started;
    if (auto locked = program.WaitForLock(LockFile()); !locked) return locked;
    auto ended = program.EndBySignal(SIGTERM);
    errors = program.ErrorLines();
    return ended;
  }

  // True when the memory file holds what a running calculator left: the window ran.
  static bool MemorySaved() {
    dorvelle::test::ResetMachine();
    return LoadUserMemory() && emu::RamSignatureHolds();
  }
};

TEST_F(ProgramStart, CopiesOfEveryNameSurviveAndOnlyASavesLeftoverGoes) {
  std::vector<std::string> errors;
  ASSERT_TRUE(RunOnce(errors));
  const std::string memory = dorvelle::test::FileText(MemoryFile());
  const std::string settings = dorvelle::test::FileText(IniFile());
  ASSERT_FALSE(memory.empty());
  ASSERT_FALSE(settings.empty());
  // As people name their copies, and as earlier versions named a save's partner file.
  const std::vector<std::string> memory_copies = {"UData.mem.backup", "UData.mem.Backup", "UData.mem.2024v1",
                                                  "UData.mem.a1B2c3"};
  for (const std::string& name : memory_copies) fs::copy_file(MemoryFile(), ExpectedDataFolder() / name);
  fs::copy_file(IniFile(), ExpectedDataFolder() / "ApplicationData.ini.backup");
  const fs::path leftovers[] = {ExpectedDataFolder() / "UData.mem.dorvelle-partial-Q1w2E3",
                                ExpectedDataFolder() / "ApplicationData.ini.dorvelle-partial-a1b2c3"};
  for (const fs::path& leftover : leftovers) {
    fs::copy_file(MemoryFile(), leftover);
    fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }

  ASSERT_TRUE(RunOnce(errors));
  for (const std::string& name : memory_copies)
    EXPECT_EQ(dorvelle::test::FileText(ExpectedDataFolder() / name), memory) << name;
  EXPECT_EQ(dorvelle::test::FileText(ExpectedDataFolder() / "ApplicationData.ini.backup"), settings);
  for (const fs::path& leftover : leftovers) {
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(LinesWith(errors, "removed " + leftover.string()).size(), 1u) << "the removal is said";
  }
  EXPECT_TRUE(MemorySaved());
}

struct RefusedFileCase {
  const char* what;
  std::function<void(const fs::path&)> make;
  const char* reason;
};

TEST_F(ProgramStart, ASettingsFileOrProfileThatCannotBeUsedIsSaidAndLeftAsItIs) {
  const RefusedFileCase kinds[] = {
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "not a regular file"},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "not a regular file"},
      // Sparse: two gigabytes on no disk.
      {"a 2 GB file",
       [](const fs::path& f) {
         std::ofstream(f) << "[TORRIVAN]\n";
         fs::resize_file(f, std::uintmax_t{2} << 30);
       },
       "too large"},
  };
  for (const fs::path& file : {ProgramProfile(), IniFile()}) {
    for (const RefusedFileCase& kind : kinds) {
      SCOPED_TRACE(file.filename().string() + " as " + kind.what);
      fs::remove_all(Root() / "config");
      fs::remove_all(ExpectedDataFolder());
      fs::create_directories(file.parent_path());
      kind.make(file);
      const FileIdentity before = IdentityOf(file);
      std::vector<std::string> errors;
      ASSERT_TRUE(RunOnce(errors)) << "the window came and took the signal";
      EXPECT_EQ(IdentityOf(file), before) << "neither replaced nor written";
      const std::vector<std::string> said = LinesWith(errors, file.string());
      ASSERT_EQ(said.size(), 1u) << "one line, however often the file is met";
      EXPECT_NE(said[0].find(kind.reason), std::string::npos) << said[0];
      EXPECT_TRUE(MemorySaved());
    }
  }
}

struct SecondCopyCase {
  const char* what;
  const char* runtime;
  bool first_stopped;  // by SIGSTOP, while the second starts
  int status;
  std::size_t lines;  // of the data folder in use
};

TEST_F(ProgramStart, ASecondCopyOnTheSameDataFolderRaisesTheFirstOrEnds) {
  const SecondCopyCase cases[] = {
      {"the same runtime folder", "runtime", false, 0, 0},  // it shows the first window instead
      {"another runtime folder", "elsewhere", false, 1, 1},
      // The kernel still takes its connection, but the first cannot answer.
      {"a first copy that does not answer", "runtime", true, 1, 1},
  };
  for (const SecondCopyCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(MemoryFile());
    RunningProgram first(Root() / "runtime");
    ASSERT_TRUE(first.Start());
    // Up, its event loop there to answer.
    ASSERT_TRUE(first.WaitForCalculator());
    if (c.first_stopped) ::kill(first.ProcessId(), SIGSTOP);
    RunningProgram second(Root() / c.runtime);
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(second.Start());
    EXPECT_TRUE(second.WaitForExit(c.status));
    EXPECT_LT(timer.elapsed(), kSecondCopyEndsWithinMs);
    EXPECT_EQ(LinesWith(second.ErrorLines(), ExpectedDataFolder().string() + " is in use").size(), c.lines);
    if (c.first_stopped) ::kill(first.ProcessId(), SIGCONT);
    EXPECT_TRUE(first.Running());
    ASSERT_TRUE(first.EndBySignal(SIGTERM));
    EXPECT_TRUE(MemorySaved()) << "the first copy's memory, written by it alone";
  }
}

// A copy that died leaves its lock file and its socket behind: the next copy takes both, and
// answers a later one.
TEST_F(ProgramStart, ACopyThatDiedLeavesNothingInTheNextOnesWay) {
  {
    RunningProgram dead(Root() / "runtime");
    ASSERT_TRUE(dead.Start());
    ASSERT_TRUE(dead.WaitForCalculator());
  }  // killed
  ASSERT_TRUE(fs::exists(LockFile()));
  RunningProgram next(Root() / "runtime");
  ASSERT_TRUE(next.Start());
  ASSERT_TRUE(next.WaitForCalculator());
  RunningProgram later(Root() / "runtime");
  ASSERT_TRUE(later.Start());
  EXPECT_TRUE(later.WaitForExit(0)) << "it showed the next copy's window";
  ASSERT_TRUE(next.EndBySignal(SIGTERM));
  EXPECT_FALSE(fs::exists(LockFile()));
}

struct LockInTheWayCase {
  const char* what;
  std::function<void(const fs::path&)> make;
  const char* kind;
};

// The box that refuses the start is modal; the signal ends it, and the program with status 1.
TEST_F(ProgramStart, WhatStandsAtTheLockPathIsNamedAndTheStartRefused) {
  const LockInTheWayCase cases[] = {
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }, "(it is a folder)"},
      // Opened, it would hold the start until some writer came.
      {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, "(it is a FIFO)"},
      {"a dangling link", [](const fs::path& at) { fs::create_symlink("elsewhere.lock", at); },
       "(it is a symbolic link to elsewhere.lock, which does not exist)"},
  };
  for (const LockInTheWayCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(LockFile());
    c.make(LockFile());
    const FileIdentity before = IdentityOf(LockFile());
    RunningProgram program(Root() / "runtime");
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.WaitForErrorLine(LockFile().string()));
    EXPECT_TRUE(program.EndBySignal(SIGTERM, 1));
    const std::vector<std::string> said = LinesWith(program.ErrorLines(), LockFile().string());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(c.kind), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("Move it away or remove it"), std::string::npos) << said[0];
    EXPECT_EQ(IdentityOf(LockFile()), before) << "left as it was";
    EXPECT_FALSE(fs::exists(ExpectedDataFolder() / "elsewhere.lock"));
  }
}

// Two copies at once, as nothing keeps them apart there: each starts from the saved memory
// and settings, says once that the folder is read-only, and neither writes a file in it.
TEST_F(ProgramStart, OnAReadOnlyDataFolderCopiesStartFromTheSavedFilesAndSaveNothing) {
  std::vector<std::string> errors;
  ASSERT_TRUE(RunOnce(errors));
  ASSERT_TRUE(fs::exists(MemoryFile()));
  ASSERT_TRUE(fs::exists(IniFile()));
  const std::vector<fs::path> files = {MemoryFile(), IniFile()};
  std::vector<FileIdentity> before;
  for (const fs::path& file : files) before.push_back(IdentityOf(file));
  const auto entries_now = [&] {
    return std::set<fs::path>(fs::directory_iterator(ExpectedDataFolder()), fs::directory_iterator{});
  };
  const std::set<fs::path> entries = entries_now();
  fs::permissions(ExpectedDataFolder(), fs::perms::owner_read | fs::perms::owner_exec);
  // Writable again whatever the test's end, so that its folders can be removed.
  const std::shared_ptr<void> writable_again(
      nullptr, [folder = ExpectedDataFolder()](void*) { fs::permissions(folder, fs::perms::owner_all); });

  RunningProgram first(Root() / "runtime");
  RunningProgram second(Root() / "runtime");
  const std::string notice = ExpectedDataFolder().string() + " is read-only";
  for (RunningProgram* program : {&first, &second}) {
    program->KeepFilePermissions();
    ASSERT_TRUE(program->Start());
    ASSERT_TRUE(program->WaitForErrorLine(notice));
  }
  for (RunningProgram* program : {&first, &second}) {
    EXPECT_TRUE(program->Running()) << "the window came";
    ASSERT_TRUE(program->EndBySignal(SIGTERM));
    const std::vector<std::string> said = program->ErrorLines();
    EXPECT_EQ(LinesWith(said, notice).size(), 1u);
    EXPECT_EQ(LinesWith(said, "nothing will be saved").size(), 1u);
    EXPECT_EQ(LinesWith(said, ExpectedDataFolder().string()).size(), 1u) << "no failed save is told apart";
  }
  for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(IdentityOf(files[i]), before[i]) << files[i];
  EXPECT_EQ(entries_now(), entries) << "no lock file and no partner file";
}

}  // namespace
