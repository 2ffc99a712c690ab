#include "front/window/tool_window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <memory>

#include "front/window/window_frame.h"

namespace {

bool IsModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
      return true;
    default:
      return false;
  }
}

bool IsAltKey(const QKeyEvent& event) {
  return event.key() == Qt::Key_Alt || event.key() == Qt::Key_AltGr ||
         event.modifiers().testFlag(Qt::AltModifier);
}

}  // namespace

ToolWindow::ToolWindow(QWidget* owner) : QDialog(owner), owner_(owner) {
  // The native window exists from the start, so that the frame is known (where the window
  // system tells it before the window is shown) when a saved window rectangle is applied.
  winId();
  // The application's filter sees the keys before whichever child has the focus.
  qApp->installEventFilter(this);
}

ToolWindow::~ToolWindow() {
  qApp->removeEventFilter(this);
}

void ToolWindow::LockToolWindow(bool lock, QWidget* focusWindow) {
  locked_ = lock;
  focusWindow_ = lock ? focusWindow : nullptr;
  // Held from the moment of locking: a rectangle recorded at some earlier move could be
  // stale, or empty when the window was never moved.
  lockedRect_ = geometry();
}

WinRect ToolWindow::WindowRect() const {
  const QRect frame = FrameRect(*this);
  return {frame.x(), frame.y(), frame.x() + frame.width(), frame.y() + frame.height()};
}

QSize ToolWindow::FrameExtras() const {
  const QMargins frame = FrameMargins(*this);
  return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}

void ToolWindow::SetWindowRect(const WinRect& rect) {
  SetWindowFrame(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
}

void ToolWindow::SetWindowFrame(const QRect& frame) {
  ownResize_ = true;
  SetFrameRect(*this, frame);
  ownResize_ = false;
  settledSize_ = size();
}

void ToolWindow::MoveWindowTo(QPoint topLeft) {
  MoveFrameTo(*this, topLeft);
}

void ToolWindow::ResizeClient(int width, int height) {
  ownResize_ = true;
  resize(width, height);
  ownResize_ = false;
  settledSize_ = size();
}

void ToolWindow::NotifyClosed() {
  // Posted, as the window's own close must finish before its owner may delete it.
  QMetaObject::invokeMethod(this, &ToolWindow::Closed, Qt::QueuedConnection);
}

void ToolWindow::ReturnFocusToBox() {
  if (focusWindow_ == nullptr) return;
  focusWindow_->activateWindow();
  focusWindow_->update();
}

bool ToolWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
      if (locked_ && !restoring_ && geometry() != lockedRect_) {
        restoring_ = true;
        ownResize_ = true;
        setGeometry(lockedRect_);
        settledSize_ = size();
        ownResize_ = false;
        restoring_ = false;
        return true;
      }
      break;
    case QEvent::WindowActivate:
      if (locked_) ReturnFocusToBox();
      break;
    default:
      break;
  }
  return QDialog::event(event);
}

void ToolWindow::contextMenuEvent(QContextMenuEvent* event) {
  if (locked_) {
    ReturnFocusToBox();
    event->accept();
    return;
  }
  QDialog::contextMenuEvent(event);
}

bool ToolWindow::eventFilter(QObject* watched, QEvent* event) {
  const auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != this) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto& key = static_cast<const QKeyEvent&>(*event);
      // Alt, alone or with a key, starts the window's own commands (the window manager's
      // Alt+F4 among them): the main window must not take the focus, or the command would
      // land there.
      if (IsAltKey(key)) return false;
      // The main window's key commands (Ctrl+C copies the display) follow its own record of
      // Ctrl held down, so every modifier goes on to it. Alone it is not typing yet, and may
      // begin a command of this window's: the focus stays here.
      const bool modifierAlone = IsModifierKey(key.key());
      if (owner_ != nullptr) {
        if (!modifierAlone) owner_->activateWindow();
        // The window manager hands the focus over only later: every key typed before that,
        // the first one included, is the calculator's all the same, in its turn.
        const std::unique_ptr<QEvent> forwarded(event->clone());
        QCoreApplication::sendEvent(owner_, forwarded.get());
      }
      return !modifierAlone;
    }
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && owner_ != nullptr) {
        owner_->activateWindow();
      }
      return false;
    default:
      return false;
  }
}
