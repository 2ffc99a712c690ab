// The data folder's lock and the call that raises the running copy's window, with two
// lock holders in one process standing for two copies of the program.
#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "platform/whole_file.h"

namespace {

namespace fs = std::filesystem;
using Outcome = platform::SingleInstance::Outcome;

// Asks from `asker` as a later copy would, from a thread of its own while the holder's event
// loop runs; true when the holder answered and was asked once to raise its window.
bool RaisedBy(platform::SingleInstance& holder, platform::SingleInstance& asker) {
  // The lambda holds `raises` by reference, so the connection is cut before this function returns.
  int raises = 0;
  const QMetaObject::Connection counting =
      QObject::connect(&holder, &platform::SingleInstance::RaiseRequested, [&] { ++raises; });
  // `done` is atomic because the worker writes it while this thread polls it; `answered` is read
  // only after join, which orders the worker's write first.
  std::atomic<bool> done = false;
  bool answered = false;
  // The ask runs on a thread of its own because the answer comes from this thread's event loop,
  // which must keep turning meanwhile.
  std::thread later([&] {
    answered = asker.AskHolderToRaise();
    done = true;
  });
  // Events run in slices of up to 20 ms until the ask ends or 5 s pass, so a holder that never
  // answers cannot hang the test.
  QElapsedTimer timer;
  timer.start();
  while (!done && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  later.join();
  QObject::disconnect(counting);
  return answered && raises == 1;
}

// Each test gets its own temporary root with XDG_RUNTIME_DIR inside it; the earlier value is kept
// in saved_ and put back in TearDown, or the variable unset when it had none.
class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) saved_ = qgetenv("XDG_RUNTIME_DIR");
    UseRuntimeFolder("runtime");
  }
  void TearDown() override {
    if (saved_)
      qputenv("XDG_RUNTIME_DIR", *saved_);
    else
      qunsetenv("XDG_RUNTIME_DIR");
  }

  // A runtime folder of the test's own, for the copies made after this call.
  void UseRuntimeFolder(const char* name) {
    // create_directory leaves an existing folder alone, so switching back to "runtime" reuses it
    // and the sockets already in it.
    const fs::path folder = Root() / name;
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_all);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(QString::fromStdString(folder.string())));
  }
  fs::path Root() const { return QFile::encodeName(dir_.path()).toStdString(); }
  fs::path LockFile() const { return Root() / "data.lock"; }

  QTemporaryDir dir_;
  std::optional<QByteArray> saved_;
};

TEST_F(SingleInstanceTest, ASecondCopyFindsTheFirstAndRaisesIt) {
  platform::SingleInstance first(LockFile(), QStringLiteral("test instance"));
  ASSERT_EQ(first.Acquire(), Outcome::Acquired);
  EXPECT_TRUE(fs::exists(LockFile()));
  platform::SingleInstance second(LockFile(), QStringLiteral("test instance"));
  EXPECT_EQ(second.Acquire(), Outcome::HeldElsewhere);
  EXPECT_TRUE(RaisedBy(first, second));

  // Release removes the lock file, and the object refused before can then Acquire, so a refused
  // Acquire may be retried.
  first.Release();
  EXPECT_FALSE(fs::exists(LockFile())) << "nothing is left in the data folder";
  EXPECT_EQ(second.Acquire(), Outcome::Acquired) << "a copy may run once the first ended";
}

TEST_F(SingleInstanceTest, TheLockHoldsAcrossRuntimeFoldersAndDataFoldersStayApart) {
  platform::SingleInstance first(LockFile(), QStringLiteral("test instance"));
  ASSERT_EQ(first.Acquire(), Outcome::Acquired);
  // The lock is found through the data file, but the socket is looked for in the runtime folder in
  // force when the copy was made.
  UseRuntimeFolder("elsewhere");
  platform::SingleInstance second(LockFile(), QStringLiteral("test instance"));
  EXPECT_EQ(second.Acquire(), Outcome::HeldElsewhere);
  EXPECT_FALSE(second.AskHolderToRaise()) << "its socket is in the other runtime folder";
  // Another data folder in the first runtime folder runs beside it, without taking its socket.
  UseRuntimeFolder("runtime");
  // other stays alive while third asks, so the one raise reaching first shows that different lock
  // paths get different sockets.
  platform::SingleInstance other(Root() / "other.lock", QStringLiteral("test instance"));
  EXPECT_EQ(other.Acquire(), Outcome::Acquired);
  platform::SingleInstance third(LockFile(), QStringLiteral("test instance"));
  EXPECT_EQ(third.Acquire(), Outcome::HeldElsewhere);
  EXPECT_TRUE(RaisedBy(first, third));
}

TEST_F(SingleInstanceTest, WithNobodyListeningTheCallFails) {
  // Nobody holds this lock or listens under this name, so the ask must fail rather than wait.
  platform::SingleInstance alone(LockFile(), QStringLiteral("nobody"));
  EXPECT_FALSE(alone.AskHolderToRaise());
}

// The kernel takes the connection of a holder that is stopped or hung: only its answer tells
// that it runs. Once its loop runs again, the call it missed does no harm.
TEST_F(SingleInstanceTest, AHolderThatDoesNotAnswerFailsTheCallInTime) {
  platform::SingleInstance first(LockFile(), QStringLiteral("test instance"));
  ASSERT_EQ(first.Acquire(), Outcome::Acquired);
  platform::SingleInstance second(LockFile(), QStringLiteral("test instance"));
  ASSERT_EQ(second.Acquire(), Outcome::HeldElsewhere);
  // No events run between here and the check, so first cannot answer; the ask has to give up by
  // itself within 5 s.
  QElapsedTimer timer;
  timer.start();
  EXPECT_FALSE(second.AskHolderToRaise()) << "the holder's loop did not run meanwhile";
  EXPECT_LT(timer.elapsed(), 5000);

  // 200 ms of events let first take in the abandoned ask before RaisedBy starts counting; the
  // fresh ask must still see exactly one raise.
  QElapsedTimer late;
  late.start();
  while (late.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(RaisedBy(first, second)) << "the next call is answered";
}

struct InTheWayCase {
  const char* what;
  std::function<void(const fs::path&)> make;
  const char* kind;
};

TEST_F(SingleInstanceTest, WhatStandsAtTheLockPathIsInTheWayAndLeftAsItIs) {
  const InTheWayCase cases[] = {
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }, "a folder"},
      {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, "a FIFO"},
      {"a dangling link", [](const fs::path& at) { fs::create_symlink("gone.lock", at); },
       "a symbolic link to gone.lock, which does not exist"},
      {"a link to a file",
       [](const fs::path& at) {
         // The target exists, so even a link that resolves to a regular file counts as in the way.
         std::ofstream(at.parent_path() / "real.lock") << "";
         fs::create_symlink("real.lock", at);
       },
       "a symbolic link to real.lock"},
  };
  // remove_all clears a link and not its target; symlink_status records the entry's own type, so a
  // link is compared as a link.
  for (const InTheWayCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(LockFile());
    c.make(LockFile());
    const fs::file_type type = fs::symlink_status(LockFile()).type();
    platform::SingleInstance instance(LockFile(), QStringLiteral("test instance"));
    EXPECT_EQ(instance.Acquire(), Outcome::InTheWay);
    EXPECT_EQ(platform::NonRegularEntryKind(LockFile()), c.kind);
    EXPECT_EQ(fs::symlink_status(LockFile()).type(), type) << "left as it was";
    instance.Release();
    EXPECT_EQ(fs::symlink_status(LockFile()).type(), type) << "nor removed at the end";
  }
  // Had Acquire opened through the dangling link, gone.lock would now exist.
  EXPECT_FALSE(fs::exists(Root() / "gone.lock")) << "no file made through the link";
}

TEST_F(SingleInstanceTest, ALockBelowAFileIsAFailureWithItsReason) {
  // sub is a plain file, so creating the lock below it fails with ENOTDIR, and Error() returns
  // that errno.
  QFile blocker(dir_.filePath(QStringLiteral("sub")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  platform::SingleInstance below_a_file(Root() / "sub" / "data.lock", QStringLiteral("test instance"));
  EXPECT_EQ(below_a_file.Acquire(), Outcome::Failed);
  EXPECT_EQ(below_a_file.Error(), ENOTDIR);
}

TEST_F(SingleInstanceTest, AFolderThatTakesNoFileIsReadOnly) {
  const fs::path folder = Root() / "read_only";
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  // access() decides because root is granted write access whatever the bits say, and then this
  // case cannot be built.
  const bool denied = ::access(folder.c_str(), W_OK) != 0;
  if (denied) {
    platform::SingleInstance instance(folder / "data.lock", QStringLiteral("test instance"));
    EXPECT_EQ(instance.Acquire(), Outcome::ReadOnlyFolder);
  }
  fs::permissions(folder, fs::perms::owner_all);
  if (!denied)
    GTEST_SKIP() << "permission bits deny this user nothing (root); the program's start test covers it";
}

}  // namespace
