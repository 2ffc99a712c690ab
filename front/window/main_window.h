// The program's main window: the calculator face with its display, the menu and the
// toolbar. It owns the link to the emulated calculator (MachineLink), starts the machine
// when it is created and stops it, saving the settings and the calculator's memory, when
// it is destroyed. It is also the host window of the service thread.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "front/storage/app_settings.h"
#include "front/window/close_request.h"
#include "front/window/keyboard.h"
#include "front/window/user_sizing.h"
#include "runtime/host_window.h"
#include "runtime/machine_link.h"

class KeyLogWindow;
class LogPlayerWindow;
class MainToolBar;
class PopupDisplayWindow;
struct HelpTarget;
class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QrWindow;

// The window's commands. The menu, the toolbar, the keys and the tool windows all trigger
// these; the developer tools' actions exist even when their menu items are not shown.
struct MainWindowActions {
  QAction* normalSize = nullptr;
  QAction* fitSize = nullptr;
  QAction* popupDisplay = nullptr;
  QAction* exit = nullptr;
  QAction* captureScreen = nullptr;
  QAction* outerFrame = nullptr;
  QAction* zoom1 = nullptr;
  QAction* zoom2 = nullptr;
  QAction* zoom3 = nullptr;
  QAction* ramBackup = nullptr;
  QAction* keyLog = nullptr;
  QAction* ramMap = nullptr;
  QAction* logPlayer = nullptr;
  QAction* evaluationTool = nullptr;
  QAction* onlineManual = nullptr;
  QAction* simulatorManual = nullptr;
  QAction* license = nullptr;
  QAction* about = nullptr;
};

// Moves the rectangle into the work area: left when it reaches the right edge, then right
// when it starts left of the area; the same for bottom and top. True when it moved.
bool KeepRectOnScreen(WinRect& rect, const QRect& workArea);

// The largest window size (frame included) that keeps the face's aspect, given the largest
// size the desktop allows (maxTrack), what the window adds to the face (frame) and the
// face's base size: the side with less room for the face bounds the other one.
QSize AspectKeepingMaxTrackSize(QSize maxTrack, QSize frame, QSize face);

class MainWindow : public QDialog, public emu::HostWindow {
  Q_OBJECT

 public:
  // Steps of the shutdown, in their order, as an observer sees them.
  enum class ShutdownStep {
    WindowPositionSaved,
    EmulatorStopped,
    SettingsWritten,
    ToolWindowsClosed,
    UserMemorySaved
  };

  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The service thread's way to the window. Send waits until the UI thread has handled the
  // message (on the UI thread itself it handles it at once); Post does not wait.
  void Send(unsigned message, uintptr_t wparam, intptr_t lparam) override;
  void Post(unsigned message, uintptr_t wparam, intptr_t lparam) override;
  // Handles every message queued by Send and Post so far.
  void PumpMessages() override;
  // The process ends under the window (exit() called while it runs, its display perhaps
  // gone): the machine is stopped and the settings and the memory saved as at the window's
  // own end, but no window is touched and the service thread's messages are answered
  // unhandled.
  void ShutDownAtProcessExit();

  // Key events aimed at this window or any of its children come here first, so that none
  // reaches the dialog's own Esc, Enter and Tab handling. True when the event was taken.
  bool TranslatePcKey(QKeyEvent& event);

  const MainWindowActions& Actions() const { return actions_; }

  // Queues the held key's pair for the calculator; the ON key restarts the machine
  // instead. False when no key is held or for the ON key.
  bool EnqueueKey();
  // Presses the face key of the pair and queues it; nothing when no face key has it.
  void PressKeyPair(int bKI, int bKO);
  void ReleasePressedKey();
  // Asks in a modal box whether to clear the full key log. A key that finds the log full
  // queues it, so that the box never opens inside that key's handling.
  void AskToClearFullKeyLog();

  KeyLogWindow* KeyLog() const;
  LogPlayerWindow* LogPlayer() const;

  emu::MachineLink& Control() { return control_; }
  Keyboard& Face() { return face_; }
  AppSettings& Settings() { return settings_; }
  QWidget* ClientArea() const { return client_; }
  // The modal box now open over the window, if any.
  QDialog* ModalBox() const { return modalBox_; }
  // Messages of other threads that wait for the UI thread.
  int WaitingMessageCount() const;
  void SetShutdownObserver(std::function<void(ShutdownStep)> observer) {
    shutdownObserver_ = std::move(observer);
  }

  void setVisible(bool visible) override;
  void done(int result) override;
  // Esc through the framework and the close box.
  void reject() override;
  // Enter never closes the window.
  void accept() override {}

 signals:
  // After a key was pushed, the calculator waits for the next one with the queue empty.
  void SimulatorReady();

 protected:
  bool event(QEvent* event) override;

 private:
  friend class FaceClientArea;

  struct QueuedMessage {
    unsigned message;
    uintptr_t wparam;
    intptr_t lparam;
    bool* handled;  // the sender's flag; null for a posted message
  };

  void BuildActions();
  void BuildMenu();
  // At the first show: the machine starts with the saved memory; the toolbar is made and
  // the window takes its saved place, kept on the screen.
  void StartCalculator();
  void LayOutAndPlace();
  // Moves the window so that its frame lies in the work area, its top and left side first,
  // as KeepRectOnScreen does. Until the window manager has framed the window, its frame is
  // its client area.
  void KeepFrameOnScreen();
  // Stops the machine and saves the window's place, the settings and the memory, once.
  void ShutDown();
  void NoteShutdown(ShutdownStep step);

  void HandleMessage(unsigned message, uintptr_t wparam, intptr_t lparam);
  void OnLcdRedraw();
  void OnTextWindow(uintptr_t wparam, int kind);
  void OnQrWindowClosed();
  void OnPopupClosed();
  int RunModalBox(QDialog& box);

  // The developer tools (front/window/main_window_tools.cpp).
  void BuildDeveloperToolActions();
  void AddDeveloperToolItems(QMenu* tools);
  void UpdateToolMenuStates();
  void ToggleKeyLog();
  void OnKeyLogClosed();
  void LogKey(KeyPair pair);
  void ShowRamMap();
  void ShowLogPlayer();
  void ShowEvaluationTool();
  // A key of the evaluation tool, pressed and released.
  void TypeKeyPair(int bKI, int bKO);
  void OnPlayKeyDown(int bKI, int bKO);
  // Called at every redraw of the display: the one the calculator asks for at a key wait,
  // with the queue empty, after a key was pushed, announces that it is ready.
  void NoteRedrawForReady(bool keyWait);
  void DestroyToolWindows();

  // A PC key, by its virtual key and then by each character it types, presses the face
  // key it stands for.
  void PressPcKey(uint32_t virtualKey);
  void PressPcCharacter(uint32_t character);
  void ReleasePcKey();
  void PressFaceKeyAt(QPoint point);
  void ReleaseFaceKey();
  // The held face key is let go once the pointer leaves it.
  void ReleaseFaceKeyUnlessAt(QPoint point);

  // Normal and Fit size a maximised window as they size it from its normal state, where
  // it was before: `sizeWindow` runs at once, or once the window manager has answered the
  // restore of a maximised window.
  void SizeFromNormalState(void (MainWindow::*sizeWindow)());
  void NormalSize();
  void FitSize();
  // The sizes themselves, from the normal state: the face at half its size, and the window
  // and the face as large as the work area allows.
  void ApplyNormalSize();
  void FitToWorkArea();
  // Fit, when the window (frame included) is wider or taller than its screen's free area.
  void FitIfLargerThanScreen();
  void TogglePopupDisplay();
  void OpenPopupDisplay();
  // Hands the pop-up display the current picture; it repaints at once.
  void RenderPopupDisplay();
  void OpenQrWindow();
  void Capture();
  void Exit();
  void ToggleCaptureFrame();
  void SetCaptureZoom(int zoom);
  void ToggleRamBackup();
  void OpenOnlineManual();
  void OpenSimulatorManual();
  void OpenLicense();
  void OpenHelpDocument(const HelpTarget& target);
  // Enables each Help document item that has something to open; the others say why.
  void UpdateHelpItems();
  void ShowAboutBox();
  void UpdateMenuStates();

  // The client area's share of the window: the face below the toolbar.
  void FitToClientArea();
  // Paints the part `exposed` of the client area.
  void PaintClientArea(QPainter& painter, const QRect& exposed);
  void CheckMonitors();
  // Fits the face to the window and, unless already fitting or sized by the user, the
  // window to the face.
  void FitFaceToWindow();
  // The end of the user's sizing by `edge`: the window takes the face's shape, the dragged
  // side carrying the other, and its place is saved.
  void EndUserSize(int edge);
  // Resizes the window as its own (not the user's) size and takes it as its shape.
  void SetOwnGeometry(const QRect& geometry);
  // The window's size (frame excluded) at the face's smallest scale.
  QSize SmallestSize() const;
  // The largest size (frame excluded) that a size by the user leaves: what the desktop can
  // show of the face at its aspect.
  QSize LargestUserSize() const;
  // Bounds the window's size to the desktop.
  void LimitToDesktop();
  // What the window adds to the face: the menu and the toolbar, without (SizeAroundFace) or
  // with (FrameSizes) the frame that the window manager draws (WindowManagerFrame).
  QSize SizeAroundFace() const;
  QSize FrameSizes() const;
  QSize WindowManagerFrame() const;
  WinRect CurrentRect() const;
  void StoreWindowRect();

  emu::MachineLink control_;
  Keyboard face_;
  // The display as the window shows it: a redraw repaints only what differs from it.
  emu::PixelBuffer shownPixels_{};
  bool shownBusy_ = false;
  AppSettings settings_;

  QMenuBar* menuBar_ = nullptr;
  QWidget* client_ = nullptr;
  MainToolBar* toolbar_ = nullptr;
  QPointer<PopupDisplayWindow> popup_;
  QPointer<QrWindow> qrWindow_;
  QPointer<QDialog> modalBox_;
  QPointer<KeyLogWindow> keyLog_;
  QPointer<LogPlayerWindow> logPlayer_;
  // The push count at the last ready signal.
  uint64_t readyPushCount_ = 0;
  // True while a message sent by the service thread (which waits for it) is handled.
  bool handlingSentMessage_ = false;
  MainWindowActions actions_;

  bool created_ = false;
  bool destroyed_ = false;
  bool processExiting_ = false;
  bool firstPaintPending_ = true;
  bool qrWindowAllowed_ = true;
  bool ctrlDown_ = false;
  bool fitting_ = false;
  UserSizing sizing_{*this};
  // The close box still ends the program while a modal box is open.
  CloseRequestWatch closeRequests_{*this, [this] { reject(); }};
  std::vector<std::pair<QRect, QRect>> monitors_;

  mutable std::mutex messageMutex_;
  std::condition_variable messageHandled_;
  std::deque<QueuedMessage> messages_;

  std::function<void(ShutdownStep)> shutdownObserver_;
};
