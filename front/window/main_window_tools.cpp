// The main window's side of the developer tools: the Tools items that open them, the key
// log fed with every key, and the log player's keys and ready signal.
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include "front/devtools/evaluation_tool_window.h"
#include "front/devtools/key_log_window.h"
#include "front/devtools/log_player_window.h"
#include "front/devtools/ram_map_window.h"
#include "front/storage/data_folder.h"
#include "front/window/main_window.h"
#include "runtime/link_state.h"

namespace {

constexpr int kSmallFont = 12;
constexpr int kMiddleFont = 24;
constexpr int kLargeFont = 48;

// The toolbar's font steps: 12, 24, 48 and no further; any other size comes back to 24.
int SteppedFontSize(int now, bool larger) {
  if (larger)
    return now == kSmallFont                           ? kMiddleFont
           : (now == kMiddleFont || now == kLargeFont) ? kLargeFont
                                                       : kMiddleFont;
  return now == kLargeFont                           ? kMiddleFont
         : (now == kMiddleFont || now == kSmallFont) ? kSmallFont
                                                     : kMiddleFont;
}

}  // namespace

void MainWindow::AddDeveloperToolItems(QMenu* tools) {
  const auto add = [this, tools](const QString& text, int command) {
    tools->addSeparator();
    QAction* action = tools->addAction(text);
    connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    return action;
  };
  keyLogAction_ = add(QStringLiteral("&KeyLog"), Command::KeyLog);
  keyLogAction_->setCheckable(true);
  add(QStringLiteral("RAM Map"), Command::RamMap);
  add(QStringLiteral("Log Player"), Command::LogPlayer);
  add(QStringLiteral("Evaluation Tool"), Command::EvaluationTool);
}

void MainWindow::UpdateToolMenuStates() {
  if (keyLogAction_ != nullptr) keyLogAction_->setChecked(!keyLog_.isNull());
}

bool MainWindow::OnToolCommand(int command) {
  switch (command) {
    case Command::KeyLog:
      ToggleKeyLog();
      return true;
    case Command::LogPlayer:
      ShowLogPlayer();
      return true;
    case Command::RamMap:
      ShowRamMapWindow(this);
      return true;
    case Command::EvaluationTool: {
      // One window, kept as the main window's child until it closes with it.
      auto* tool = findChild<EvaluationToolWindow*>();
      if (tool == nullptr) tool = new EvaluationToolWindow(*this, DataFolder().Path());
      tool->show();
      tool->raise();
      return true;
    }
    case Command::KeyLogCopy:
    case Command::KeyLogMenuCopy:
      if (keyLog_) keyLog_->CopyToClipboard();
      return true;
    case Command::KeyLogSelectAll:
    case Command::KeyLogMenuSelectAll:
      if (keyLog_) keyLog_->SelectAll();
      return true;
    case Command::KeyLogClear:
    case Command::KeyLogMenuClear:
      if (keyLog_) keyLog_->ClearLog();
      return true;
    case Command::KeyLogLargerFont:
    case Command::KeyLogSmallerFont:
      StepKeyLogFont(command == Command::KeyLogLargerFont);
      return true;
    default:
      return false;
  }
}

void MainWindow::ToggleKeyLog() {
  if (keyLog_) {
    delete keyLog_;
    return;
  }
  keyLog_ = new KeyLogWindow(*this);
  connect(keyLog_, &KeyLogWindow::Command, this, &MainWindow::OnCommand);
  connect(keyLog_, &ToolWindow::Closed, this, &MainWindow::OnKeyLogClosed);
  // A saved place may lie past the screen's edge: the window comes back inside.
  WinRect place = keyLog_->PlaceWindow();
  const QScreen* screen = keyLog_->screen();
  if (screen != nullptr && KeepRectOnScreen(place, screen->geometry())) {
    keyLog_->move(place.left, place.top);
  }
}

void MainWindow::OnKeyLogClosed() {
  delete keyLog_;
}

void MainWindow::StepKeyLogFont(bool larger) {
  if (!keyLog_) return;
  const int size = SteppedFontSize(keyLog_->GetFontSize(), larger);
  keyLog_->SetFontSize(size);
  AppSettings settings(false);
  settings.keylog_font_size = size;
  settings.WriteSetting(SettingId::KeyLogFontSize);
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
