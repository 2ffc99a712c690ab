// The base of the tool windows that the main window owns (the pop-up display and the QR
// window). While the main window shows a modal box it locks them: a locked window stays
// where it is, and activating it hands the focus back to the box.
//
// Keys and the right button aimed at a tool window bring the main window to the front, and
// the keys go on to it, so that typing reaches the calculator without losing a key and the
// main window's key commands (Ctrl+C) answer here as there; a tool window itself acts on no
// key, so Enter and Esc never close it. A modifier alone goes on to the main window without
// bringing it forward, and keys with Alt stay with the tool window, so that its own close
// (Alt+F4) closes it alone.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QRect>

#include "front/storage/app_settings.h"

class ToolWindow : public QDialog {
  Q_OBJECT

 public:
  explicit ToolWindow(QWidget* owner);
  ~ToolWindow() override;

  // Locks the window while `focusWindow` (the modal box) is open; false unlocks it.
  void LockToolWindow(bool lock, QWidget* focusWindow);
  bool IsLocked() const { return locked_; }

  QWidget* Owner() const { return owner_; }
  // Hands the focus to the modal box that locks the window, if any.
  void ReturnFocusToBox();

  // The window rectangle (frame included) as the settings keep it.
  WinRect WindowRect() const;
  // The frame's share of the window's size: window size minus client size.
  QSize FrameExtras() const;
  // Places the window's frame at the rectangle, as WindowRect (or FrameRect) gives it
  // back; the size changes are marked as the program's own (see OwnResize).
  void SetWindowRect(const WinRect& rect);
  void SetWindowFrame(const QRect& frame);
  // Moves the window's frame there, its size kept.
  void MoveWindowTo(QPoint topLeft);

 signals:
  // The user closed the window. Delivered from the event loop, so the receiver may delete
  // the window.
  void Closed();

 protected:
  // True while the window resizes itself, so that resize events of that kind are not taken
  // for the user's.
  bool OwnResize() const { return ownResize_; }
  void ResizeClient(int width, int height);
  // The client size that the window last gave itself. (A resize event's old size cannot
  // serve: for a top-level window it may count the frame.)
  QSize SettledSize() const { return settledSize_; }
  void NotifyClosed();

  bool event(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Enter and Esc do nothing.
  void accept() override {}
  void reject() override {}

 private:
  QWidget* owner_;
  bool locked_ = false;
  QRect lockedRect_;
  QPointer<QWidget> focusWindow_;
  bool ownResize_ = false;
  bool restoring_ = false;
  QSize settledSize_;
};
