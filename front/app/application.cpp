#include "front/app/application.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "front/app/application_identity.h"
#include "front/app/termination_signals.h"
#include "front/storage/data_folder.h"
#include "front/window/main_window.h"
#include "platform/replace_file.h"
#include "platform/single_instance.h"
#include "platform/user_notice.h"

namespace {

void ShowStartupError(int code) {
  const QString text = StartupErrorText(code);
  if (text.isEmpty()) return;
  QMessageBox box(QMessageBox::Critical, QStringLiteral("ERROR"), text, QMessageBox::Ok);
  box.exec();
}

// Brings the window titled `title` to the front, when there is one yet.
void RaiseWindowTitled(const QString& title) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->windowTitle() != title || !widget->isVisible()) continue;
    if (widget->isMinimized()) widget->showNormal();
    widget->raise();
    widget->activateWindow();
    return;
  }
}

}  // namespace

QString StartupErrorText(int code) {
  switch (code) {
    case StartupError::AlreadyRunning:
      return {};
    case StartupError::AccessDenied:
      return QString::fromLocal8Bit(std::strerror(EACCES));
    default:
      return QStringLiteral("An internal error occurred.\n 0x%1").arg(code, 8, 16, QLatin1Char('0'));
  }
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
  std::u16string title;
  AssignProductName(title);
  const QString windowTitle = QString::fromStdU16String(title);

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
  platform::SingleInstance instance(folder.Path() / kDataFolderLockName, QString::fromLatin1(kSingleInstanceName));
  switch (instance.Acquire()) {
    case platform::SingleInstance::Outcome::Acquired:
      break;
    case platform::SingleInstance::Outcome::HeldElsewhere:
      ShowStartupError(StartupError::AlreadyRunning);
      if (!instance.AskHolderToRaise()) {
        platform::Notify("the data folder " + folder.Path().string() +
                         " is in use by another copy, which cannot be reached to show its window");
        exitCode_ = 1;
      }
      return false;
    case platform::SingleInstance::Outcome::Refused:
      ShowStartupError(StartupError::AccessDenied);
      exitCode_ = 1;
      return false;
    case platform::SingleInstance::Outcome::Failed:
      ShowStartupError(StartupError::Internal);
      exitCode_ = 1;
      return false;
  }
  connect(&instance, &platform::SingleInstance::RaiseRequested, this,
          [windowTitle] { RaiseWindowTitled(windowTitle); });

  // Holding the data folder's lock, this is the only writer: a partner file is what a save
  // cut short by a crash left behind.
  for (int kind : {DataFolder::UserMemoryKind, DataFolder::SettingsKind})
    for (const std::filesystem::path& removed : platform::RemoveLeftoverPartners(folder.DataFilePath(kind), started))
      platform::Notify("removed " + removed.string() + ", left by a save cut short");

  {
    MainWindow dialog;
    AttachMainWindow(&dialog);
    dialog.exec();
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
