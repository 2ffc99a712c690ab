#include "platform/single_instance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace platform {
namespace {

// How long a later copy waits for the running one to take its call.
constexpr int kConnectTimeoutMs = 1000;

QString RuntimeFolder() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return folder.isEmpty() ? QDir::tempPath() : folder;
}

}  // namespace

SingleInstance::SingleInstance(const QString& name)
    : socketPath_(QDir(RuntimeFolder()).filePath(name + QStringLiteral(".socket"))),
      lock_(QDir(RuntimeFolder()).filePath(name + QStringLiteral(".lock"))) {
  // A lock left by a copy that has died is taken over at once.
  lock_.setStaleLockTime(0);
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      socket->disconnectFromServer();
      socket->deleteLater();
    }
    emit RaiseRequested();
  });
}

SingleInstance::~SingleInstance() {
  Release();
}

QString SingleInstance::LockPath() const {
  return lock_.fileName();
}

SingleInstance::Outcome SingleInstance::Acquire() {
  if (lock_.tryLock(0)) {
    // The socket of a copy that died is ours to replace now that we hold the lock. A
    // socket that cannot be opened only costs the raising of the window.
    QLocalServer::removeServer(socketPath_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(socketPath_);
    return Outcome::Acquired;
  }
  switch (lock_.error()) {
    case QLockFile::LockFailedError:
      return Outcome::HeldElsewhere;
    case QLockFile::PermissionError:
      return Outcome::Refused;
    default:
      return Outcome::Failed;
  }
}

bool SingleInstance::AskHolderToRaise() {
  QLocalSocket socket;
  socket.connectToServer(socketPath_);
  if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
  socket.disconnectFromServer();
  return true;
}

void SingleInstance::Release() {
  server_.close();
  if (lock_.isLocked()) lock_.unlock();
}

}  // namespace platform
