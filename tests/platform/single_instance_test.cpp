// The single-instance lock and the call that raises the running copy's window, with two
// lock holders in one process standing for two copies of the program.
#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) saved_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir_.path()));
  }
  void TearDown() override {
    if (saved_)
      qputenv("XDG_RUNTIME_DIR", *saved_);
    else
      qunsetenv("XDG_RUNTIME_DIR");
  }

  QTemporaryDir dir_;
  std::optional<QByteArray> saved_;
};

TEST_F(SingleInstanceTest, ASecondCopyFindsTheFirstAndRaisesIt) {
  platform::SingleInstance first(QStringLiteral("test instance"));
  ASSERT_EQ(first.Acquire(), platform::SingleInstance::Outcome::Acquired);
  EXPECT_TRUE(first.LockPath().startsWith(dir_.path()));
  int raises = 0;
  QObject::connect(&first, &platform::SingleInstance::RaiseRequested, [&] { ++raises; });

  platform::SingleInstance second(QStringLiteral("test instance"));
  EXPECT_EQ(second.Acquire(), platform::SingleInstance::Outcome::HeldElsewhere);
  // The first copy's event loop takes the call.
  QElapsedTimer timer;
  timer.start();
  bool answered = false;
  QMetaObject::invokeMethod(
      &second, [&] { answered = second.AskHolderToRaise(); }, Qt::QueuedConnection);
  while (raises == 0 && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(answered);
  EXPECT_EQ(raises, 1);

  first.Release();
  EXPECT_EQ(second.Acquire(), platform::SingleInstance::Outcome::Acquired)
      << "a copy may run once the first ended";
}

TEST_F(SingleInstanceTest, WithNobodyListeningTheCallFails) {
  platform::SingleInstance alone(QStringLiteral("nobody"));
  EXPECT_FALSE(alone.AskHolderToRaise());
}

TEST_F(SingleInstanceTest, ALockThatCannotBeCreatedIsAFailure) {
  // A file where the lock's folder should be.
  QFile blocker(dir_.filePath(QStringLiteral("sub")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  platform::SingleInstance instance(QStringLiteral("sub/test instance"));
  EXPECT_EQ(instance.Acquire(), platform::SingleInstance::Outcome::Failed);
}

}  // namespace
