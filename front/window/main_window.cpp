#include "front/window/main_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "front/app/application_identity.h"
#include "front/app/program_icon.h"
#include "front/devtools/developer_tools.h"
#include "front/devtools/key_log_window.h"
#include "front/face/face_layout.h"
#include "front/face/pc_key_table.h"
#include "front/storage/data_folder.h"
#include "front/storage/user_memory_store.h"
#include "front/window/about_box.h"
#include "front/window/error_dialog.h"
#include "front/window/face_fit.h"
#include "front/window/face_picture.h"
#include "front/window/help_documents.h"
#include "front/window/main_toolbar.h"
#include "front/window/open_on_desktop.h"
#include "front/window/popup_display_window.h"
#include "front/window/qr_window.h"
#include "front/window/window_frame.h"
#include "platform/pc_key_translation.h"
#include "runtime/emulator_control.h"
#include "runtime/link_state.h"

namespace {

constexpr uint32_t kVkControl = 0x11;
constexpr uint32_t kVkInsert = 0x2D;
constexpr uint32_t kVkC = 0x43;
constexpr QRgb kFrameStripColour = 0xABABAB;
constexpr int kFrameStripWidth = 2;
// After the monitors changed, the face is laid out again once they have settled.
constexpr int kMonitorSettleMs = 1000;

const QString kKeyLogFullText =
    QStringLiteral("No more key logs can be added.\nDelete all current key logs?");

QString FromU16(const std::u16string& text) {
  return QString::fromStdU16String(text);
}

const QString kNotRespondingBoxName = QStringLiteral("calculatorNotResponding");

// A restart found the firmware still running past the stop bound. The box does not hold
// the window: the user may go on looking at the last screen or close the program.
void TellCalculatorNotResponding(QWidget* window) {
  if (window->findChild<QMessageBox*>(kNotRespondingBoxName) != nullptr) return;
  auto* box = new QMessageBox(QMessageBox::Warning, window->windowTitle(),
                              QStringLiteral("The calculator does not respond and cannot be restarted.\n"
                                             "Close the simulator to end it. The calculator's memory will "
                                             "not be saved; the memory of the last run is kept."),
                              QMessageBox::Ok, window);
  box->setObjectName(kNotRespondingBoxName);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

// Enables the item when it has a place to open, which its tooltip then shows; otherwise
// the tooltip gives the reason.
void ApplyHelpTarget(QAction* item, const HelpTarget& target) {
  item->setEnabled(target.Available());
  item->setToolTip(target.Available() ? target.location : target.unavailable);
}

QString ProgramFolder() {
  return QCoreApplication::applicationDirPath();
}

HelpTarget ShippedLicense() {
  ApplicationDataRecord record;
  ReadApplicationData(record);
  return LicenseTarget(ProgramFolder(), record.dir);
}

QString SettingsFile() {
  return QString::fromStdString(DataFolder().DataFilePath(DataFolder::SettingsKind).string());
}

}  // namespace

// The window's client area below the menu: the toolbar and, below it, the face.
class FaceClientArea : public QWidget {
 public:
  explicit FaceClientArea(MainWindow& dialog) : QWidget(&dialog), dialog_(dialog) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    dialog_.PaintClientArea(painter, event->rect());
  }
  void resizeEvent(QResizeEvent*) override { dialog_.FitToClientArea(); }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) dialog_.PressFaceKeyAt(event->position().toPoint());
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) dialog_.PressFaceKeyAt(event->position().toPoint());
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) dialog_.ReleaseFaceKey();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    dialog_.ReleaseFaceKeyUnlessAt(event->position().toPoint());
  }

 private:
  MainWindow& dialog_;
};

bool KeepRectOnScreen(WinRect& rect, const QRect& workArea) {
  const WinRect before = rect;
  const int64_t right = int64_t{workArea.x()} + workArea.width();
  const int64_t bottom = int64_t{workArea.y()} + workArea.height();
  // In 64 bits, so that a rectangle anywhere in the 32-bit plane moves without overflow;
  // the result lies against the work area and fits again.
  const auto shift = [](WinRect& r, int64_t dx, int64_t dy) {
    const auto moved = [](int32_t v, int64_t d) {
      return static_cast<int32_t>(std::clamp<int64_t>(v + d, INT32_MIN, INT32_MAX));
    };
    r.left = moved(r.left, dx);
    r.right = moved(r.right, dx);
    r.top = moved(r.top, dy);
    r.bottom = moved(r.bottom, dy);
  };
  if (rect.right >= right) shift(rect, right - rect.right, 0);
  if (rect.left < workArea.x()) shift(rect, int64_t{workArea.x()} - rect.left, 0);
  if (rect.bottom >= bottom) shift(rect, 0, bottom - rect.bottom);
  if (rect.top < workArea.y()) shift(rect, 0, int64_t{workArea.y()} - rect.top);
  return !(rect == before);
}

QSize AspectKeepingMaxTrackSize(QSize maxTrack, QSize frame, QSize face) {
  const double sy = static_cast<double>(maxTrack.height() - frame.height()) / face.height();
  const double sx = static_cast<double>(maxTrack.width() - frame.width()) / face.width();
  QSize limit = maxTrack;
  if (sy > sx) {
    limit.setHeight(static_cast<int>(face.height() * sx + frame.height()));
  } else {
    limit.setWidth(static_cast<int>(face.width() * sy + frame.width()));
  }
  return limit;
}

// A normal top-level window to the window manager, which minimises and maximises it, rather
// than a dialog, which managers keep from both.
MainWindow::MainWindow(QWidget* parent) : QDialog(parent, Qt::Window), settings_(true) {
  setWindowIcon(ProgramIcon());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  menuBar_ = new QMenuBar(this);
  layout->setMenuBar(menuBar_);
  client_ = new FaceClientArea(*this);
  layout->addWidget(client_);
  toolbar_ = new MainToolBar(client_);
  connect(&sizing_, &UserSizing::Settled, this, [this](int edge, bool) { EndUserSize(edge); });
  BuildActions();
  BuildMenu();
  // Keys pushed before this window existed call for no ready signal.
  readyPushCount_ = emu::KeyPushCount();

  DisplayManager::RefreshMonitorList();
  // The QR window never reopens where it was in the last run.
  settings_.qr_rect = {};
  settings_.SaveWindowPositions(SettingId::QrWindowRect);
}

MainWindow::~MainWindow() {
  ShutDown();
  delete popup_;
  delete qrWindow_;
}

void MainWindow::BuildActions() {
  const auto make = [this](const QString& text, auto handler, bool checkable = false) {
    auto* action = new QAction(text, this);
    action->setCheckable(checkable);
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  actions_.normalSize = make(QStringLiteral("&Normal"), &MainWindow::NormalSize);
  actions_.fitSize = make(QStringLiteral("&Fit"), &MainWindow::FitSize);
  actions_.popupDisplay = make(QStringLiteral("&Pop-up Display"), &MainWindow::TogglePopupDisplay, true);
  actions_.exit = make(QStringLiteral("&Exit"), &MainWindow::Exit);
  actions_.captureScreen = make(QStringLiteral("&Capture Screen"), &MainWindow::Capture);
  actions_.outerFrame = make(QStringLiteral("&Outer Frame"), &MainWindow::ToggleCaptureFrame, true);
  const auto zoom = [this](int n) { return [this, n] { SetCaptureZoom(n); }; };
  actions_.zoom1 = make(QStringLiteral("x&1 Zoom"), zoom(1), true);
  actions_.zoom2 = make(QStringLiteral("x&2 Zoom"), zoom(2), true);
  actions_.zoom3 = make(QStringLiteral("x&3 Zoom"), zoom(3), true);
  actions_.ramBackup = make(QStringLiteral("RAM Backup"), &MainWindow::ToggleRamBackup, true);
  BuildDeveloperToolActions();
  actions_.onlineManual =
      make(FromU16(ProductWord()) + QStringLiteral(" &Manual"), &MainWindow::OpenOnlineManual);
  actions_.simulatorManual = make(QStringLiteral("&Simulator Manual"), &MainWindow::OpenSimulatorManual);
  actions_.license = make(QStringLiteral("&License"), &MainWindow::OpenLicense);
  actions_.about = make(QStringLiteral("&About"), &MainWindow::ShowAboutBox);
}

void MainWindow::BuildMenu() {
  QMenu* display = menuBar_->addMenu(QStringLiteral("&Display"));
  display->addAction(actions_.normalSize);
  display->addAction(actions_.fitSize);
  display->addAction(actions_.popupDisplay);
  display->addSeparator();
  display->addAction(actions_.exit);

  QMenu* tools = menuBar_->addMenu(QStringLiteral("&Tools"));
  tools->addAction(actions_.captureScreen);
  QMenu* capture = tools->addMenu(QStringLiteral("Capture &Setting"));
  capture->addAction(actions_.outerFrame);
  capture->addSeparator();
  capture->addActions({actions_.zoom1, actions_.zoom2, actions_.zoom3});
  tools->addSeparator();
  tools->addAction(actions_.ramBackup);
  if (DeveloperToolsEnabled()) AddDeveloperToolItems(tools);

  QMenu* help = menuBar_->addMenu(QStringLiteral("&Help"));
  help->addActions({actions_.onlineManual, actions_.simulatorManual, actions_.license});
  help->addSeparator();
  help->addAction(actions_.about);
  // A disabled document item says why in its tooltip.
  help->setToolTipsVisible(true);
  connect(help, &QMenu::aboutToShow, this, &MainWindow::UpdateHelpItems);

  for (QMenu* menu : {display, tools, capture, help})
    connect(menu, &QMenu::aboutToShow, this, &MainWindow::UpdateMenuStates);
}

void MainWindow::UpdateHelpItems() {
  ApplicationDataRecord record;
  ReadApplicationData(record);
  ApplyHelpTarget(actions_.onlineManual, OnlineManualTarget(record.manual, SettingsFile()));
  ApplyHelpTarget(actions_.simulatorManual, UserGuideTarget(ProgramFolder()));
  ApplyHelpTarget(actions_.license, LicenseTarget(ProgramFolder(), record.dir));
}

void MainWindow::UpdateMenuStates() {
  actions_.popupDisplay->setChecked(!popup_.isNull());
  actions_.outerFrame->setChecked(settings_.capture_frame != 0);
  actions_.zoom1->setChecked(settings_.capture_zoom == 1);
  actions_.zoom2->setChecked(settings_.capture_zoom == 2);
  actions_.zoom3->setChecked(settings_.capture_zoom == 3);
  actions_.ramBackup->setChecked(settings_.ram_backup != 0);
  UpdateToolMenuStates();
}

// --- creation and destruction ---

void MainWindow::setVisible(bool visible) {
  if (visible && !created_) {
    created_ = true;
    StartCalculator();
    LayOutAndPlace();
  }
  QDialog::setVisible(visible);
}

void MainWindow::StartCalculator() {
  control_.Attach(this);
  face_.SetWindow(client_);
  LoadUserMemory();
  control_.RestartEmulator();
}

void MainWindow::LayOutAndPlace() {
  toolbar_->CreateBar({actions_.normalSize, actions_.fitSize, actions_.popupDisplay, actions_.captureScreen});
  face_.SetVerticalOffset(toolbar_->sizeHint().height());
  toolbar_->FitToOwner();
  layout()->activate();

  const WinRect saved = settings_.main_rect;
  if (saved.right - saved.left < 1 || saved.bottom - saved.top < 1) {
    move(saved.left + 1, saved.top);
    NormalSize();
  } else {
    setGeometry(saved.left, saved.top, saved.right - saved.left, saved.bottom - saved.top);
  }
  KeepFrameOnScreen();
  // A hidden window lays its widgets out again only once shown: until then the client area
  // keeps its size from before, and Fit would measure what surrounds the face from it.
  layout()->invalidate();
  layout()->activate();
  FitIfLargerThanScreen();
  sizing_.Shaped();
}

void MainWindow::KeepFrameOnScreen() {
  if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) return;
  DisplayManager::RefreshMonitorList();
  QRect workArea;
  DisplayManager::WorkAreaAt(workArea, 0, 0);
  const QRect frame = FrameRect(*this);
  WinRect rect{frame.x(), frame.y(), frame.x() + frame.width(), frame.y() + frame.height()};
  if (!workArea.isEmpty() && KeepRectOnScreen(rect, workArea))
    SetFrameRect(*this, QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
}

void MainWindow::FitIfLargerThanScreen() {
  QRect work;
  DisplayManager::RefreshMonitorList();
  const QRect window = FrameRect(*this);
  DisplayManager::WorkAreaAt(work, window.x(), window.y());
  if (!work.isEmpty() && (window.width() > work.width() || window.height() > work.height())) FitSize();
}

void MainWindow::done(int result) {
  QDialog::done(result);
  ShutDown();
}

void MainWindow::reject() {
  // A modal box's own loop still runs: the shutdown must not wait for it to end.
  if (modalBox_) ShutDown();
  done(2);
}

void MainWindow::NoteShutdown(ShutdownStep step) {
  if (shutdownObserver_) shutdownObserver_(step);
}

void MainWindow::ShutDown() {
  // Reached from the end of the dialog and, earlier, when it is closed under a modal box;
  // the machine is stopped and the memory saved once.
  if (!created_ || destroyed_) return;
  destroyed_ = true;
  if (modalBox_) QMetaObject::invokeMethod(modalBox_.data(), &QDialog::reject, Qt::QueuedConnection);
  StoreWindowRect();
  NoteShutdown(ShutdownStep::WindowPositionSaved);
  // A firmware that did not stop may still be writing the RAM: the memory file of the last
  // run is worth more than a picture of that.
  const bool stuck = emu::StopEmulator() == emu::StopOutcome::Stuck;
  NoteShutdown(ShutdownStep::EmulatorStopped);
  for (int id : {SettingId::PopupDisplayShown, SettingId::CaptureFrame, SettingId::CaptureDotMode,
                 SettingId::CaptureZoom, SettingId::VersionText, SettingId::QrZoom,
                 SettingId::UpdateNotification, SettingId::MaxZoomSize})
    settings_.WriteSetting(id);
  NoteShutdown(ShutdownStep::SettingsWritten);
  if (!processExiting_) {
    delete popup_;
    delete qrWindow_;
    DestroyToolWindows();
    NoteShutdown(ShutdownStep::ToolWindowsClosed);
  }
  if (stuck) {
    std::fprintf(stderr,
                 "%s: the calculator did not stop; its memory is not saved, the previous file is kept\n",
                 qPrintable(QCoreApplication::applicationName()));
    return;
  }
  SaveUserMemory();
  NoteShutdown(ShutdownStep::UserMemorySaved);
}

void MainWindow::ShutDownAtProcessExit() {
  processExiting_ = true;
  ShutDown();
}

// --- the host window of the service thread ---

void MainWindow::Send(unsigned message, uintptr_t wparam, intptr_t lparam) {
  if (QThread::currentThread() == thread()) {
    HandleMessage(message, wparam, lparam);
    return;
  }
  bool handled = false;
  {
    std::lock_guard lock(messageMutex_);
    messages_.push_back({message, wparam, lparam, &handled});
  }
  QMetaObject::invokeMethod(this, &MainWindow::PumpMessages, Qt::QueuedConnection);
  emu::WakeThreadWaiters();
  std::unique_lock lock(messageMutex_);
  messageHandled_.wait(lock, [&] { return handled; });
}

void MainWindow::Post(unsigned message, uintptr_t wparam, intptr_t lparam) {
  {
    std::lock_guard lock(messageMutex_);
    messages_.push_back({message, wparam, lparam, nullptr});
  }
  QMetaObject::invokeMethod(this, &MainWindow::PumpMessages, Qt::QueuedConnection);
  emu::WakeThreadWaiters();
}

void MainWindow::PumpMessages() {
  std::unique_lock lock(messageMutex_);
  while (!messages_.empty()) {
    const QueuedMessage m = messages_.front();
    messages_.pop_front();
    lock.unlock();
    handlingSentMessage_ = m.handled != nullptr;
    // At the process's exit Qt is half torn down: the sender needs only its answer to go on
    // to the stop.
    if (!processExiting_) HandleMessage(m.message, m.wparam, m.lparam);
    handlingSentMessage_ = false;
    lock.lock();
    if (m.handled != nullptr) {
      *m.handled = true;
      messageHandled_.notify_all();
    }
  }
}

int MainWindow::WaitingMessageCount() const {
  std::lock_guard lock(messageMutex_);
  return static_cast<int>(messages_.size());
}

void MainWindow::HandleMessage(unsigned message, uintptr_t wparam, intptr_t lparam) {
  switch (message) {
    case emu::LcdRedrawMessage:
      OnLcdRedraw();
      break;
    case emu::TextWindowMessage:
      OnTextWindow(wparam, static_cast<int>(lparam));
      break;
    default:
      break;
  }
}

void MainWindow::OnLcdRedraw() {
  // Most redraws (every key wait, every cursor blink) show the picture already shown, or
  // change a few dots of it: only the part that changed is painted.
  const emu::PixelBuffer pixels = control_.Pixels();
  const bool busy = control_.BusyFlag() != 0;
  const QRect changed =
      face_.LcdChangedRect(PixelBufferView(shownPixels_), shownBusy_, PixelBufferView(pixels), busy);
  if (changed.isEmpty() && shownBusy_ == busy) {
    NoteRedrawForReady(handlingSentMessage_);
    return;
  }
  shownPixels_ = pixels;
  shownBusy_ = busy;
  // The service thread waits for this: the picture it decoded is on the screen when it
  // goes on.
  if (client_->isVisible() && !changed.isEmpty()) client_->repaint(changed);
  RenderPopupDisplay();
  NoteRedrawForReady(handlingSentMessage_);
}

void MainWindow::OnTextWindow(uintptr_t wparam, int kind) {
  if (wparam == 0) {
    qrWindowAllowed_ = true;
    delete qrWindow_;
    return;
  }
  if (!qrWindowAllowed_) return;
  const bool opening = !qrWindow_;
  if (opening) OpenQrWindow();
  qrWindow_->SetQrText(control_.PendingText().value_or(std::string()), kind);
  const emu::PixelBuffer pixels = control_.Pixels();
  qrWindow_->UpdateQr(PixelBufferView(pixels), control_.BusyFlag() != 0);
  // The new window took the focus; the keys belong to the calculator.
  if (opening) activateWindow();
}

void MainWindow::OpenQrWindow() {
  qrWindow_ = new QrWindow(this, settings_);
  connect(qrWindow_, &ToolWindow::Closed, this, &MainWindow::OnQrWindowClosed);
}

void MainWindow::OnQrWindowClosed() {
  delete qrWindow_;
  qrWindowAllowed_ = false;
}

void MainWindow::AskToClearFullKeyLog() {
  ErrorDialog box(this, kKeyLogFullText);
  if (RunModalBox(box) == ErrorDialog::kYes && keyLog_) keyLog_->ClearLog();
}

int MainWindow::RunModalBox(QDialog& box) {
  modalBox_ = &box;
  if (popup_) popup_->LockToolWindow(true, &box);
  if (qrWindow_) qrWindow_->LockToolWindow(true, &box);
  if (keyLog_) keyLog_->LockToolWindow(true, &box);
  const int result = box.exec();
  // Either window may have been closed, or opened, while the box was up.
  if (popup_) popup_->LockToolWindow(false, nullptr);
  if (qrWindow_) qrWindow_->LockToolWindow(false, nullptr);
  if (keyLog_) keyLog_->LockToolWindow(false, nullptr);
  modalBox_ = nullptr;
  return result;
}

// --- keys and mouse ---

bool MainWindow::TranslatePcKey(QKeyEvent& event) {
  // With Alt, Windows makes system keys of them: they belong to the menu.
  if (event.modifiers().testFlag(Qt::AltModifier)) return false;
  if (event.type() == QEvent::KeyPress) {
    const platform::PcKeyStroke stroke = platform::TranslateKeyEvent(event);
    PressPcKey(stroke.virtualKey);
    for (const char32_t character : stroke.characters) PressPcCharacter(character);
    return true;
  }
  if (event.type() == QEvent::KeyRelease) {
    ReleasePcKey();
    return true;
  }
  return false;
}

void MainWindow::PressPcKey(uint32_t virtualKey) {
  if (virtualKey == kVkControl) {
    ctrlDown_ = true;
  } else {
    if (ctrlDown_ && (virtualKey == kVkC || virtualKey == kVkInsert)) actions_.captureScreen->trigger();
    if (virtualKey == 0) return;
  }
  KeyPair pair;
  if (MapPcKey(virtualKey, pair, true) && face_.PressKey(pair)) EnqueueKey();
}

void MainWindow::PressPcCharacter(uint32_t character) {
  KeyPair pair;
  if (character != 0 && MapPcKey(character, pair, false) && face_.PressKey(pair)) EnqueueKey();
}

void MainWindow::ReleasePcKey() {
  ctrlDown_ = false;
  face_.ReleaseKey();
}

void MainWindow::PressFaceKeyAt(QPoint point) {
  if (face_.PressKey(point)) EnqueueKey();
}

void MainWindow::ReleaseFaceKey() {
  face_.ReleaseKey();
}

void MainWindow::ReleaseFaceKeyUnlessAt(QPoint point) {
  const KeyPair held = face_.PressedPair();
  if (held == kNoKeyPair) return;
  KeyRecord key;
  if (!face_.HitTestKey(Keyboard::kHitByPoint, key, point, {}) || KeyPair{key.bKI, key.bKO} != held)
    face_.ReleaseKey();
}

bool MainWindow::EnqueueKey() {
  const KeyPair pair = face_.PressedPair();
  if (pair == kNoKeyPair) return false;
  LogKey(pair);
  if (pair == kOnKeyPair) {
    if (!control_.RestartEmulator() && emu::MachineStuck()) TellCalculatorNotResponding(this);
    return false;
  }
  control_.PushKey(pair.bKI, pair.bKO);  // a full queue drops the key
  return true;
}

bool MainWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) face_.ReleaseKey();
  return QDialog::event(event);
}

// --- commands ---

void MainWindow::Exit() {
  done(0);
}

void MainWindow::ToggleCaptureFrame() {
  settings_.capture_frame = settings_.capture_frame == 0 ? 1 : 0;
  settings_.WriteSetting(SettingId::CaptureFrame);
}

void MainWindow::SetCaptureZoom(int zoom) {
  settings_.capture_zoom = zoom;
  settings_.WriteSetting(SettingId::CaptureZoom);
}

void MainWindow::ToggleRamBackup() {
  settings_.ram_backup = settings_.ram_backup == 0 ? 1 : 0;
  settings_.WriteSetting(SettingId::RamBackup);
}

void MainWindow::OpenSimulatorManual() {
  OpenHelpDocument(UserGuideTarget(ProgramFolder()));
}

void MainWindow::OpenLicense() {
  OpenHelpDocument(ShippedLicense());
}

void MainWindow::OpenHelpDocument(const HelpTarget& target) {
  if (target.Available()) OpenFileOnDesktop(this, target.location);
}

void MainWindow::ShowAboutBox() {
  AboutBox box(this, ShippedLicense().location);
  RunModalBox(box);
}

void MainWindow::OpenOnlineManual() {
  // The installation records the manual's address; only a web address is opened.
  ApplicationDataRecord record;
  ReadApplicationData(record);
  const HelpTarget manual = OnlineManualTarget(record.manual, SettingsFile());
  if (manual.Available()) OpenWebAddressOnDesktop(this, manual.location);
}

void MainWindow::Capture() {
  control_.DecodeLcdPlanes();
  const emu::PixelBuffer pixels = control_.Pixels();
  face_.CaptureLcd(PixelBufferView(pixels), settings_.capture_zoom, settings_.capture_frame != 0,
                   control_.BusyFlag() != 0);
}

void MainWindow::TogglePopupDisplay() {
  if (popup_) {
    delete popup_;
  } else {
    OpenPopupDisplay();
  }
  settings_.popup_display_shown = popup_ ? 1 : 0;
  settings_.WriteSetting(SettingId::PopupDisplayShown);
  // The click already turned the tick: it now says what is on the screen.
  actions_.popupDisplay->setChecked(!popup_.isNull());
}

void MainWindow::OpenPopupDisplay() {
  popup_ = new PopupDisplayWindow(this, settings_);
  connect(popup_, &ToolWindow::Closed, this, &MainWindow::OnPopupClosed);
  connect(popup_, &PopupDisplayWindow::CaptureRequested, actions_.captureScreen, &QAction::trigger);
  popup_->show();
  actions_.popupDisplay->setChecked(true);
  // Shows the display now rather than at the calculator's next redraw.
  RenderPopupDisplay();
}

void MainWindow::OnPopupClosed() {
  delete popup_;
  actions_.popupDisplay->setChecked(false);
  settings_.popup_display_shown = 0;
  settings_.WriteSetting(SettingId::PopupDisplayShown);
}

void MainWindow::RenderPopupDisplay() {
  if (!popup_) return;
  const emu::PixelBuffer pixels = control_.Pixels();
  popup_->RenderPopup(PixelBufferView(pixels), control_.BusyFlag() != 0);
}

// --- sizes ---

QSize MainWindow::SizeAroundFace() const {
  return {width() - client_->width(), height() - client_->height() + face_.VerticalOffset()};
}

QSize MainWindow::WindowManagerFrame() const {
  const QMargins frame = FrameMargins(*this);
  return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}

QSize MainWindow::FrameSizes() const {
  return SizeAroundFace() + WindowManagerFrame();
}

WinRect MainWindow::CurrentRect() const {
  const QRect g = geometry();
  return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

void MainWindow::StoreWindowRect() {
  settings_.main_rect = CurrentRect();
  settings_.SaveWindowPositions(SettingId::MainWindowRect);
}

void MainWindow::SizeFromNormalState(void (MainWindow::*sizeWindow)()) {
  if (!isMaximized()) {
    (this->*sizeWindow)();
    return;
  }
  // Qt takes the normal state at once, but the manager puts the window back where it was,
  // framed as a normal window, only when it answers: a size given before would be given
  // where the window lies maximised and reckoned with the maximised frame.
  showNormal();
  WhenRestoreAnswered(*this, [this, sizeWindow] {
    if (!destroyed_) (this->*sizeWindow)();
  });
}

void MainWindow::NormalSize() {
  SizeFromNormalState(&MainWindow::ApplyNormalSize);
}

void MainWindow::ApplyNormalSize() {
  // Half the face's height is no whole pixel: the face drawn at half its size rounds it, and
  // the window takes the face's size rather than cut off its last row.
  face_.SetClientSize(kFaceWidth / 2, kFaceHeight / 2, false);
  const QSize size = face_.Size() + SizeAroundFace();
  settings_.main_rect = {x(), y(), x() + size.width(), y() + size.height()};
  settings_.SaveWindowPositions(SettingId::MainWindowRect);
  fitting_ = true;
  resize(size);
  fitting_ = false;
  sizing_.Shaped();
  StoreWindowRect();
  settings_.max_zoom_size = 0;
  settings_.WriteSetting(SettingId::MaxZoomSize);
  client_->update();
}

void MainWindow::FitSize() {
  SizeFromNormalState(&MainWindow::FitToWorkArea);
}

void MainWindow::FitToWorkArea() {
  DisplayManager::RefreshMonitorList();
  QRect work;
  const QRect window = FrameRect(*this);
  DisplayManager::WorkAreaAt(work, window.x(), window.y());
  if (work.isEmpty()) return;
  const QSize frame = FrameSizes();
  const double byWidth = static_cast<double>(work.width() - frame.width()) / kFaceWidth;
  const double byHeight = static_cast<double>(work.height() - frame.height()) / kFaceHeight;
  const double scale = FaceScaleToFit(work.size(), frame, devicePixelRatioF());
  if (scale > 0 && scale < kFaceSmallestScale) {
    face_.LowerMinimumScale(scale);
    const QSize face = FaceSizeAtScale(scale);
    face_.SetClientSize(face.width(), face.height(), false);
  } else if (byWidth > byHeight) {
    face_.SetClientSize(0, work.height() - frame.height(), false);
  } else {
    face_.SetClientSize(work.width() - frame.width() - 1, 0, false);
  }
  fitting_ = true;
  move(work.x() + 1, work.y());
  resize(face_.Size() + SizeAroundFace());
  fitting_ = false;
  sizing_.Shaped();
  toolbar_->FitToOwner();
  client_->update();
}

void MainWindow::FitToClientArea() {
  toolbar_->FitToOwner();
  settings_.max_zoom_size = 0;
  settings_.WriteSetting(SettingId::MaxZoomSize);
  if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
    FitFaceToWindow();
  client_->update();
}

void MainWindow::FitFaceToWindow() {
  const QSize client(client_->width(), client_->height() - face_.VerticalOffset());
  if (client == face_.Size()) return;
  face_.SetClientSize(client.width(), client.height(), false);
  // While the user drags the frame the window manager keeps the size it gives, whatever the
  // window asks for: the window paints that size, and takes its shape once the drag ends.
  if (fitting_ || sizing_.Active()) return;
  // Qt reports a size only once it is made: the face's aspect is applied by sizing the
  // window to the face that fits.
  SetOwnGeometry(QRect(geometry().topLeft(), face_.Size() + SizeAroundFace()));
}

void MainWindow::EndUserSize(int edge) {
  // The frame strips, left out while the user sized, come back whatever the window's state.
  client_->update();
  if (destroyed_ || (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
    return;
  const QSize around = SizeAroundFace();
  QRect rect = geometry();
  // Held to the largest size at the face's aspect, as a drag could not pass it.
  const QSize largest = LargestUserSize();
  if (rect.width() > largest.width() || rect.height() > largest.height())
    rect = KeepUndraggedSides(rect, rect.size().boundedTo(largest), edge);
  face_.SizeRectForEdge(edge, rect, around.width(), around.height());
  SetOwnGeometry(rect);
  toolbar_->FitToOwner();
  if (settings_.max_zoom_size == 0) StoreWindowRect();
}

void MainWindow::SetOwnGeometry(const QRect& geometry) {
  fitting_ = true;
  if (geometry.topLeft() == this->geometry().topLeft()) {
    resize(geometry.size());
  } else {
    setGeometry(geometry);
  }
  fitting_ = false;
  sizing_.Shaped();
}

QSize MainWindow::SmallestSize() const {
  // The face is never drawn below its smallest scale: that size is always allowed, however
  // small the desktop.
  return FaceSizeAtScale(face_.MinimumScale()) + SizeAroundFace();
}

QSize MainWindow::LargestUserSize() const {
  // Only valid once the window is shown: before that the window manager's frame is not
  // known and the layout has not yet given the client area its size.
  const QSize windowManagerFrame = WindowManagerFrame();
  // A window may grow to the whole desktop plus its own frame.
  const QSize maxTrack = screen()->virtualSize() + windowManagerFrame;
  const QSize limit = AspectKeepingMaxTrackSize(maxTrack, FrameSizes(), face_.BaseSize());
  return (limit - windowManagerFrame).expandedTo(SmallestSize());
}

void MainWindow::LimitToDesktop() {
  // Not the face's aspect: an X11 window manager takes the largest size for the maximised
  // size as well, and xfwm4 will not maximise a window that cannot fill the work area. The
  // aspect bounds the user's sizes when they end instead (EndUserSize).
  setMaximumSize(screen()->virtualSize().expandedTo(SmallestSize()));
}

// --- painting ---

void MainWindow::CheckMonitors() {
  std::vector<std::pair<QRect, QRect>> now;
  for (const QScreen* screen : QGuiApplication::screens())
    now.emplace_back(screen->geometry(), screen->availableGeometry());
  const bool changed = !monitors_.empty() && now != monitors_;
  monitors_ = std::move(now);
  if (!changed) return;
  DisplayManager::RefreshMonitorList();
  if (qrWindow_) {
    qrWindow_->FitQrFrame(true);
  } else {
    settings_.qr_rect = {};
    settings_.SaveWindowPositions(SettingId::QrWindowRect);
  }
  // The screens may still be settling: lay the face out again once they have, without
  // holding the UI thread up meanwhile.
  QTimer::singleShot(kMonitorSettleMs, client_, [this] {
    LimitToDesktop();
    client_->update();
  });
}

void MainWindow::PaintClientArea(QPainter& painter, const QRect& exposed) {
  if (firstPaintPending_) {
    std::u16string title;
    AssignProductName(title);
    setWindowTitle(FromU16(title));
    firstPaintPending_ = false;
    // Not while painting: a new window paints itself at once, and a smaller maximum
    // resizes this one.
    if (settings_.popup_display_shown != 0) {
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (!popup_ && !destroyed_) OpenPopupDisplay();
          },
          Qt::QueuedConnection);
    }
    // Now that the window manager has framed the window, the whole of it, its title bar
    // first, must lie on the screen: a place saved while no manager framed the window is
    // the client's alone, and its frame would stand above it.
    QMetaObject::invokeMethod(this, &MainWindow::KeepFrameOnScreen, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, &MainWindow::FitIfLargerThanScreen, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, &MainWindow::LimitToDesktop, Qt::QueuedConnection);
  }
  CheckMonitors();
  const int offset = face_.VerticalOffset();
  face_.SetClientSize(client_->width(), client_->height() - offset, false);

  // Straight into the window's back buffer, which reaches the screen in one block, so the
  // face never flickers; only the exposed part is drawn.
  const int w = client_->width();
  const int h = client_->height();
  const QRect below = QRect(0, offset, w, h - offset) & exposed;
  if (below.isEmpty()) return;
  painter.setClipRect(below);
  // While the user holds the frame the window has the manager's size, in which the face
  // keeps its aspect: the body's colour fills the rest.
  painter.fillRect(below, FaceBodyGradient(offset, face_.Size().height()));
  if (!sizing_.Active()) {
    painter.fillRect(0, h - kFrameStripWidth, w, kFrameStripWidth, QColor(kFrameStripColour));
    painter.fillRect(w - kFrameStripWidth, offset, kFrameStripWidth, h - offset, QColor(kFrameStripColour));
  }
  face_.DrawFace(painter);
  face_.RenderLcd(&painter, PixelBufferView(shownPixels_), shownBusy_);
  face_.PaintPressedKey(painter);
}
