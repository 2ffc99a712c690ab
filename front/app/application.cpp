#include "front/app/application.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "front/app/process_exit_guard.h"
#include "front/app/start_notices.h"
#include "front/app/termination_signals.h"
#include "front/storage/data_folder.h"
#include "front/window/main_window.h"
#include "platform/replace_file.h"
#include "platform/single_instance.h"
#include "platform/user_notice.h"
#include "platform/whole_file.h"

QString DataFolderLockText(platform::SingleInstance::Outcome outcome, const std::filesystem::path& lock_file,
                           int error) {
  const QString lock = QString::fromStdString(lock_file.string());
  const QString folder = QString::fromStdString(lock_file.parent_path().string());
  switch (outcome) {
    case platform::SingleInstance::Outcome::Acquired:
    case platform::SingleInstance::Outcome::HeldElsewhere:
      return {};
    case platform::SingleInstance::Outcome::ReadOnlyFolder:
      return QStringLiteral(
                 "The data folder %1 is read-only.\nThe calculator starts from the memory and settings "
                 "saved there, and nothing will be saved in it.")
          .arg(folder);
    case platform::SingleInstance::Outcome::InTheWay:
      return QStringLiteral(
                 "The simulator cannot start: %1 is in the way of the data folder's lock file (it is "
                 "%2).\nMove it away or remove it, then start the simulator again.")
          .arg(lock, QString::fromStdString(platform::NonRegularEntryKind(lock_file)));
    case platform::SingleInstance::Outcome::Failed:
      break;
  }
  return QStringLiteral(
             "The simulator cannot start: the lock file of the data folder, %1, cannot be used (%2).\n"
             "When no other copy of the simulator is running, remove it, then start the simulator "
             "again.")
      .arg(lock, QString::fromLocal8Bit(std::strerror(error)));
}

bool IsAcceleratorKey(const QKeyEvent& event) {
  if (event.type() != QEvent::KeyPress) return false;
  const Qt::KeyboardModifiers modifiers =
      event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  return (event.key() == Qt::Key_I && modifiers == Qt::NoModifier) ||
         (event.key() == Qt::Key_R && modifiers == Qt::ControlModifier);
}

Application::Application() = default;

Application::~Application() {
  if (acceleratorsLoaded_) qApp->removeEventFilter(this);
}

bool Application::InitInstance() {
  // Only what a save left before this start can be a crash's leftover.
  const std::filesystem::file_time_type started = std::filesystem::file_time_type::clock::now();

  // A signal to end the program goes through the window's Exit, which stops the machine
  // and saves the settings and the memory; any box still open is ended as well, so that
  // the program does not outlive the request. It is caught before the lock is taken, so
  // that whoever sees the lock can end the program in order.
  TerminationSignals termination;
  connect(&termination, &TerminationSignals::Requested, this, [this] {
    if (dialog_ != nullptr) dialog_->Actions().exit->trigger();
    QCoreApplication::exit(0);
  });

  const DataFolder folder;
  const std::filesystem::path lock_file = folder.Path() / kDataFolderLockName;
  platform::SingleInstance instance(lock_file, QString::fromLatin1(kSingleInstanceName));
  const platform::SingleInstance::Outcome outcome = instance.Acquire();
  switch (outcome) {
    case platform::SingleInstance::Outcome::Acquired:
      break;
    case platform::SingleInstance::Outcome::HeldElsewhere:
      // The copy that holds the lock shows its window instead; this one shows nothing.
      if (!instance.AskHolderToRaise()) {
        platform::Notify("the data folder " + folder.Path().string() +
                         " is in use by another copy, which did not answer the request to show its window");
        exitCode_ = 1;
      }
      return false;
    case platform::SingleInstance::Outcome::ReadOnlyFolder:
      // Nothing is written there, so copies on it cannot harm each other: no lock needed.
      SetDataFolderReadOnly(true);
      break;
    case platform::SingleInstance::Outcome::InTheWay:
    case platform::SingleInstance::Outcome::Failed:
      RefuseStart(DataFolderLockText(outcome, lock_file, instance.Error()));
      exitCode_ = 1;
      return false;
  }
  connect(&instance, &platform::SingleInstance::RaiseRequested, this, &Application::RaiseMainWindow);

  // Holding the data folder's lock, this is the only writer: a partner file is what a save
  // cut short by a crash left behind.
  if (!DataFolderReadOnly())
    for (int kind : {DataFolder::UserMemoryKind, DataFolder::SettingsKind})
      for (const std::filesystem::path& removed :
           platform::RemoveLeftoverPartners(folder.DataFilePath(kind), started))
        platform::Notify("removed " + removed.string() + ", left by a save cut short");

  {
    MainWindow dialog;
    // Qt's xcb platform ends the process through exit() from inside the loop below when the
    // display goes away; the memory is saved then as well.
    const ProcessExitGuard exitGuard(dialog, instance);
    AttachMainWindow(&dialog);
    if (DataFolderReadOnly()) TellReadOnly(dialog, DataFolderLockText(outcome, lock_file, instance.Error()));
    // The program runs until the main window closes. Not QDialog::exec(): that would show the
    // window as an application-modal dialog, and window managers then refuse to minimise or
    // maximise it.
    QEventLoop untilClosed;
    connect(&dialog, &QDialog::finished, &untilClosed, &QEventLoop::quit);
    dialog.show();
    if (dialog.isVisible()) untilClosed.exec();
    AttachMainWindow(nullptr);
  }
  instance.Release();
  return false;
}

void Application::AttachMainWindow(MainWindow* dialog) {
  if (!acceleratorsLoaded_) qApp->installEventFilter(this);
  acceleratorsLoaded_ = true;
  dialog_ = dialog;
}

void Application::RaiseMainWindow() {
  // Asked before the window is up, there is nothing to show yet.
  if (dialog_ == nullptr || !dialog_->isVisible()) return;
  // Back in the state it had before it was minimised, as the panel brings it back: a
  // maximised window stays maximised.
  if (dialog_->isMinimized()) dialog_->setWindowState(dialog_->windowState() & ~Qt::WindowMinimized);
  dialog_->raise();
  dialog_->activateWindow();
}

bool Application::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  // Only widgets see the event once each: the window system's own window object, which
  // passes it on to the focus widget, is left alone.
  auto* widget = qobject_cast<QWidget*>(watched);
  if (dialog_ == nullptr || widget == nullptr || widget->window() != dialog_) return false;
  auto& key = static_cast<QKeyEvent&>(*event);
  if (acceleratorsLoaded_ && IsAcceleratorKey(key)) return true;
  return dialog_->TranslatePcKey(key);
}
