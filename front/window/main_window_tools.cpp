// The main window's side of the developer tools: the Tools items that open them, the key
// log fed with every key, and the log player's keys and ready signal.
#include <QAction>
#include <QMenu>

#include "front/devtools/evaluation_tool_window.h"
#include "front/devtools/key_log_window.h"
#include "front/devtools/log_player_window.h"
#include "front/devtools/ram_map_window.h"
#include "front/storage/data_folder.h"
#include "front/window/main_window.h"
#include "front/window/tool_window_place.h"
#include "runtime/link_state.h"

KeyLogWindow* MainWindow::KeyLog() const {
  return keyLog_;
}

LogPlayerWindow* MainWindow::LogPlayer() const {
  return logPlayer_;
}

void MainWindow::BuildDeveloperToolActions() {
  const auto make = [this](const QString& text, void (MainWindow::*handler)()) {
    auto* action = new QAction(text, this);
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  actions_.keyLog = make(QStringLiteral("&KeyLog"), &MainWindow::ToggleKeyLog);
  actions_.keyLog->setCheckable(true);
  actions_.ramMap = make(QStringLiteral("RAM Map"), &MainWindow::ShowRamMap);
  actions_.logPlayer = make(QStringLiteral("Log Player"), &MainWindow::ShowLogPlayer);
  actions_.evaluationTool = make(QStringLiteral("Evaluation Tool"), &MainWindow::ShowEvaluationTool);
}

void MainWindow::AddDeveloperToolItems(QMenu* tools) {
  for (QAction* action : {actions_.keyLog, actions_.ramMap, actions_.logPlayer, actions_.evaluationTool}) {
    tools->addSeparator();
    tools->addAction(action);
  }
}

void MainWindow::UpdateToolMenuStates() {
  actions_.keyLog->setChecked(!keyLog_.isNull());
}

void MainWindow::ShowRamMap() {
  ShowRamMapWindow(this);
}

void MainWindow::ShowEvaluationTool() {
  // One window, kept as the main window's child until it closes with it.
  auto* tool = findChild<EvaluationToolWindow*>();
  if (tool == nullptr) {
    tool = new EvaluationToolWindow(this, DataFolder().Path());
    connect(tool, &EvaluationToolWindow::KeyTyped, this, &MainWindow::TypeKeyPair, Qt::DirectConnection);
    connect(this, &MainWindow::SimulatorReady, tool, &EvaluationToolWindow::OnReady, Qt::QueuedConnection);
    PlaceBesideMainWindow(*tool);
  }
  tool->show();
  tool->raise();
}

void MainWindow::ToggleKeyLog() {
  if (keyLog_) {
    delete keyLog_;
    return;
  }
  keyLog_ = new KeyLogWindow(*this);
  connect(keyLog_, &ToolWindow::Closed, this, &MainWindow::OnKeyLogClosed);
  // A saved place may lie past the screen's edge: the window comes back inside.
  WinRect place = keyLog_->WindowRect();
  const QRect available =
      AvailableAround(QRect(QPoint(place.left, place.top), QPoint(place.right - 1, place.bottom - 1)), this);
  if (!available.isEmpty() && KeepRectOnScreen(place, available)) keyLog_->SetWindowRect(place);
}

void MainWindow::OnKeyLogClosed() {
  delete keyLog_;
}

void MainWindow::LogKey(KeyPair pair) {
  if (!keyLog_) return;
  if (keyLog_->AppendKeyName(pair.bKI, pair.bKO)) {
    keyLog_->ScrollToEnd();
  } else {
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (!destroyed_) AskToClearFullKeyLog();
        },
        Qt::QueuedConnection);
  }
}

void MainWindow::ShowLogPlayer() {
  if (!logPlayer_) {
    logPlayer_ = new LogPlayerWindow(this, DataFolder().Path());
    PlaceBesideMainWindow(*logPlayer_);
    // Queued, as the player's own handling of a button or its timer finishes first.
    connect(logPlayer_, &LogPlayerWindow::KeyPressed, this, &MainWindow::OnPlayKeyDown, Qt::QueuedConnection);
    connect(logPlayer_, &LogPlayerWindow::KeyReleased, this, &MainWindow::ReleasePressedKey,
            Qt::QueuedConnection);
    connect(this, &MainWindow::SimulatorReady, logPlayer_, &LogPlayerWindow::OnPlayerReady,
            Qt::QueuedConnection);
  }
  logPlayer_->show();
  logPlayer_->raise();
}

void MainWindow::PressKeyPair(int bKI, int bKO) {
  if (face_.PressKey(KeyPair{bKI, bKO})) EnqueueKey();
}

void MainWindow::ReleasePressedKey() {
  face_.ReleaseKey();
}

void MainWindow::TypeKeyPair(int bKI, int bKO) {
  const uint64_t pushes = emu::KeyPushCount();
  PressKeyPair(bKI, bKO);
  ReleasePressedKey();
  // No face key has the pair (the capture keys): it goes to the queue as it is.
  if (emu::KeyPushCount() == pushes) control_.PushKey(bKI, bKO);
}

void MainWindow::OnPlayKeyDown(int bKI, int bKO) {
  // A key still on its way when the window shut down finds the machine stopped for good.
  if (destroyed_) return;
  const uint64_t pushes = emu::KeyPushCount();
  PressKeyPair(bKI, bKO);
  // No face key (the pseudo keys) or the ON key: nothing reaches the queue, and no key
  // wait would ever announce the calculator ready.
  if (emu::KeyPushCount() == pushes) {
    readyPushCount_ = pushes;
    emit SimulatorReady();
  }
}

void MainWindow::NoteRedrawForReady(bool keyWait) {
  // A key wait's redraw is the one the service thread waits for with the busy flag off.
  if (!keyWait || control_.BusyFlag() != 0 || control_.KeyCount() != 0) return;
  const uint64_t pushes = emu::KeyPushCount();
  if (pushes == readyPushCount_) return;
  readyPushCount_ = pushes;
  emit SimulatorReady();
}

void MainWindow::DestroyToolWindows() {
  delete findChild<EvaluationToolWindow*>();
  delete keyLog_;
  delete logPlayer_;
}
