// One running copy of the program per data folder: an advisory lock (flock) on a lock file
// in that folder, so that two copies never write the same files whatever else differs
// between their environments, and a local socket in the user's runtime folder
// (XDG_RUNTIME_DIR, else the temporary folder), named after the lock file, through which a
// later copy asks the running one to bring its window to the front and waits for its
// answer.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <filesystem>

class QLocalSocket;

namespace platform {

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  enum class Outcome {
    Acquired,        // this copy runs
    HeldElsewhere,   // another copy holds the lock
    ReadOnlyFolder,  // the folder takes no new file (no rights in it, or read-only media)
    InTheWay,        // something other than a regular file stands at the lock file's path
    Failed,          // the lock file could not be opened or locked for another reason: Error()
  };

  // `name` begins the socket's name.
  SingleInstance(const std::filesystem::path& lock_file, const QString& name);
  ~SingleInstance() override;

  Outcome Acquire();
  // The system's error number of the last Failed.
  int Error() const { return error_; }
  // Asks the copy holding the lock to show its window and waits, a bounded time, for its
  // answer; false when none came (it is still starting, stopped or hung, or its runtime
  // folder is not this one). Never ask from the thread of the holder's own event loop.
  bool AskHolderToRaise();
  // Gives the lock up and removes the lock file; a later copy may then run.
  void Release();

 signals:
  // A later copy asked for the window.
  void RaiseRequested();

 private:
  // The outcome of an open of the lock file that failed with `error`.
  Outcome Refusal(int error);
  // Raises the window for a later copy's call on `socket` and answers it.
  void TakeCall(QLocalSocket& socket);

  std::filesystem::path lockPath_;
  QString socketPath_;
  int lockFd_ = -1;
  int error_ = 0;
  QLocalServer server_;
};

}  // namespace platform
