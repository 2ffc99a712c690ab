// Stands in for the desktop's opener (xdg-open) while it lives: a script first on the PATH
// that records what it is asked to open and ends with the status given. With kMissing no
// opener is on the PATH at all.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QWidget;

namespace dorvelle::test {

class FakeOpener {
 public:
  static constexpr int kMissing = -1;

  explicit FakeOpener(int exitStatus = 0);
  ~FakeOpener();
  FakeOpener(const FakeOpener&) = delete;
  FakeOpener& operator=(const FakeOpener&) = delete;

  // Every argument of every run so far, one an entry, sorted (the runs go side by side),
  // once each run has ended and the program has taken its ending (the host runs its
  // openers as children of the application object).
  QStringList Opened() const;

 private:
  QTemporaryDir folder_;
  QByteArray path_;
};

// The error boxes shown, once no opener is running any more: their messages.
QStringList ErrorBoxesShown();
// Closes every error box that is open.
void CloseErrorBoxes();

}  // namespace dorvelle::test
