// The application: starts the program once per data folder, runs until the main window
// closes and then ends. Its accelerators are looked at before any key reaches a window.
#pragma once

#include <QObject>
#include <QString>

#include <filesystem>

#include "platform/single_instance.h"

class MainWindow;
class QKeyEvent;

// The lock file in the data folder that one running copy holds, and the name that begins
// its socket's name.
inline constexpr char kDataFolderLockName[] = "dorvelle.lock";
inline constexpr char kSingleInstanceName[] = "QUELD qm-QX Emulator";

// What the person who started the program is told about its data folder's lock: why the
// program cannot start and what to do about it, or that the folder is read-only and nothing
// will be saved. Empty when there is nothing to tell (the lock taken, or held by another
// copy, which shows its own window instead).
QString DataFolderLockText(platform::SingleInstance::Outcome outcome, const std::filesystem::path& lock_file,
                           int error);

// The accelerators: the key I alone and Ctrl+R. They run nothing, so the keys are simply
// kept from the calculator. True for the press of one of them.
bool IsAcceleratorKey(const QKeyEvent& event);

class Application : public QObject {
  Q_OBJECT

 public:
  Application();
  ~Application() override;

  // Runs the whole program: the lock, the main window until it closes. Always false.
  bool InitInstance();
  // The program's exit status: 1 when it did not start (the data folder in use by a copy
  // that did not answer, or a lock that could not be taken), else 0.
  int ExitInstance() const { return exitCode_; }

  // Loads the accelerators and sends the keys of the window's widgets to it first; null
  // stops that.
  void AttachMainWindow(MainWindow* dialog);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Brings the main window to the front, as a later copy on the same data folder asks.
  void RaiseMainWindow();

  int exitCode_ = 0;
  bool acceleratorsLoaded_ = false;
  MainWindow* dialog_ = nullptr;
};
