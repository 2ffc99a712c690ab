#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include <cerrno>
#include <cstdint>
#include <span>
#include <string>
#include <system_error>

#include "platform/sha1_digest.h"
#include "platform/whole_file.h"

namespace platform {
namespace {

// How long a later copy waits for the running one to answer its call. The kernel takes a
// connection for a copy that is stopped or hung as well: only the answer, from the running
// copy's event loop, shows that it is alive.
constexpr int kAnswerTimeoutMs = 2000;
// One byte each way: the call, and the answer once the call was taken.
constexpr char kRaiseCall = 'R';
constexpr char kRaiseAnswer = 'r';
// Enough of the lock file's digest to tell data folders apart.
constexpr int kSocketDigestBytes = 8;

QString RuntimeFolder() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return folder.isEmpty() ? QDir::tempPath() : folder;
}

// Two copies on one data folder find the same socket however they spelled the folder's
// path; the digest keeps the socket's path within what a local socket allows.
QString SocketPath(const std::filesystem::path& lock_file, const QString& name) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(lock_file, error);
  if (error) canonical = std::filesystem::absolute(lock_file, error);
  const std::string text = canonical.string();
  const auto digest = Sha1Digest(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  const QByteArray hex = QByteArray(reinterpret_cast<const char*>(digest.data()), kSocketDigestBytes).toHex();
  return QDir(RuntimeFolder()).filePath(name + '-' + QString::fromLatin1(hex) + QStringLiteral(".socket"));
}

bool SameFile(int fd, const std::filesystem::path& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

}  // namespace

SingleInstance::SingleInstance(const std::filesystem::path& lock_file, const QString& name)
    : lockPath_(lock_file), socketPath_(SocketPath(lock_file, name)) {
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] { TakeCall(*socket); });
      // The call may have come with the connection.
      if (socket->bytesAvailable() > 0) TakeCall(*socket);
    }
  });
}

SingleInstance::~SingleInstance() {
  Release();
}

SingleInstance::Outcome SingleInstance::Acquire() {
  if (lockFd_ >= 0) return Outcome::Acquired;
  for (;;) {
    // Without blocking and without following a link: whatever stands at the path must not
    // hold the start.
    const int fd =
        ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) return Refusal(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(fd);
      return Outcome::InTheWay;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      if (error == EWOULDBLOCK) return Outcome::HeldElsewhere;
      error_ = error;
      return Outcome::Failed;
    }
    // A copy that ended between our open and our lock removed the file we hold: a lock on
    // it keeps nobody out, so the file at the path is tried again.
    if (SameFile(fd, lockPath_)) {
      lockFd_ = fd;
      break;
    }
    ::close(fd);
  }
  // The socket of a copy that died is ours to replace now that we hold the lock. A socket
  // that cannot be opened only costs the raising of the window.
  QLocalServer::removeServer(socketPath_);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  server_.listen(socketPath_);
  return Outcome::Acquired;
}

SingleInstance::Outcome SingleInstance::Refusal(int error) {
  if (!NonRegularEntryKind(lockPath_).empty()) return Outcome::InTheWay;
  // Denied with nothing at the path: the folder itself takes no file. A lock file that is
  // there but denied is someone else's, in a folder that may well be writable.
  struct stat info {};
  const bool nothing_there = ::lstat(lockPath_.c_str(), &info) != 0 && errno == ENOENT;
  if (error == EROFS || ((error == EACCES || error == EPERM) && nothing_there))
    return Outcome::ReadOnlyFolder;
  error_ = error;
  return Outcome::Failed;
}

bool SingleInstance::AskHolderToRaise() {
  const QDeadlineTimer deadline(kAnswerTimeoutMs);
  QLocalSocket socket;
  socket.connectToServer(socketPath_);
  if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) return false;
  if (!socket.putChar(kRaiseCall)) return false;
  socket.flush();
  while (socket.bytesAvailable() == 0)
    if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) return false;
  char answer = 0;
  return socket.getChar(&answer) && answer == kRaiseAnswer;
}

void SingleInstance::TakeCall(QLocalSocket& socket) {
  char call = 0;
  if (!socket.getChar(&call)) return;
  socket.readAll();
  if (call == kRaiseCall) {
    emit RaiseRequested();
    socket.putChar(kRaiseAnswer);
  }
  // Written before the connection closes.
  socket.disconnectFromServer();
}

void SingleInstance::Release() {
  server_.close();
  if (lockFd_ < 0) return;
  // Removed while still held, so that a later copy never locks a file that is about to go.
  ::unlink(lockPath_.c_str());
  ::close(lockFd_);
  lockFd_ = -1;
}

}  // namespace platform
