#include "tests/support/qt/virtual_x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QStandardPaths>
#include <QStringList>

#include <string>

namespace dorvelle::test {

namespace {

// Generous: a server that takes this long to start or to end is one that hangs.
constexpr int kPatienceMs = 20000;

// Reads the line that `reader` gives until the time is up; empty when none came.
std::string LineFrom(int reader) {
  std::string line;
  pollfd waiting{reader, POLLIN, 0};
  char c = 0;
  while (::poll(&waiting, 1, kPatienceMs) == 1 && ::read(reader, &c, 1) == 1 && c != '\n') line += c;
  return c == '\n' ? line : std::string();
}

}  // namespace

bool VirtualXServer::Installed() {
  return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}

VirtualXServer::~VirtualXServer() {
  if (server_.state() == QProcess::NotRunning) return;
  server_.kill();
  server_.waitForFinished();
}

::testing::AssertionResult VirtualXServer::Start() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return ::testing::AssertionFailure() << "no pipe for Xvfb";
  const int writer = ends[1];
  // The server writes the number of the display it chose into the pipe once it takes
  // connections.
  server_.setChildProcessModifier([writer] { ::fcntl(writer, F_SETFD, 0); });
  server_.setStandardOutputFile(QProcess::nullDevice());
  server_.setStandardErrorFile(QProcess::nullDevice());
  server_.start(
      QStringLiteral("Xvfb"),
      {QStringLiteral("-displayfd"), QString::number(writer), QStringLiteral("-screen"), QStringLiteral("0"),
       QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  ::close(writer);
  const std::string number = LineFrom(ends[0]);
  ::close(ends[0]);
  if (number.empty()) return ::testing::AssertionFailure() << "Xvfb did not start";
  display_ = QStringLiteral(":") + QString::fromStdString(number);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult VirtualXServer::End() {
  server_.terminate();
  if (!server_.waitForFinished(kPatienceMs)) return ::testing::AssertionFailure() << "Xvfb did not end";
  return ::testing::AssertionSuccess();
}

}  // namespace dorvelle::test
