// One running copy of the program per user: a lock file, and beside it a local socket
// through which a later copy asks the running one to bring its window to the front.
// Both live in the user's runtime folder (XDG_RUNTIME_DIR, else the temporary folder).
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace platform {

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  enum class Outcome {
    Acquired,       // this copy runs
    HeldElsewhere,  // another copy holds the lock
    Refused,        // the lock file may not be created (no rights in its folder)
    Failed,         // the lock file could not be created for another reason
  };

  explicit SingleInstance(const QString& name);
  ~SingleInstance() override;

  Outcome Acquire();
  // Asks the copy holding the lock to show its window; false when none answered.
  bool AskHolderToRaise();
  // Gives the lock up; a later copy may then run.
  void Release();

  QString LockPath() const;

 signals:
  // A later copy asked for the window.
  void RaiseRequested();

 private:
  QString socketPath_;
  QLockFile lock_;
  QLocalServer server_;
};

}  // namespace platform
