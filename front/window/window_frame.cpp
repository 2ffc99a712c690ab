#include "front/window/window_frame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

QMargins WindowSystemFrame(const QWidget& window) {
  // The native window's own reading: the widget keeps a copy that can lag behind the frame
  // the manager gives when it answers a restore from maximised.
  if (const QWindow* native = window.windowHandle()) return native->frameMargins();
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

FrameReader frameReader = &WindowSystemFrame;

// Lives on the window, so that it goes with it; ends itself once it has called.
class RestoreAnswerWatch : public QObject {
 public:
  RestoreAnswerWatch(QWidget& window, QWindow& native, std::function<void()> then)
      : QObject(&window), native_(&native), then_(std::move(then)) {
    native.installEventFilter(this);
    QTimer::singleShot(kRestoreAnswerBoundMs, this, &RestoreAnswerWatch::Answered);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The window's own requests change its state and size without events of the window
    // system's. Managers report the state and the restored size in either order.
    if (watched != native_ || !event->spontaneous()) return false;
    if (event->type() == QEvent::WindowStateChange && !(native_->windowStates() & Qt::WindowMaximized))
      stateAnswered_ = true;
    if (event->type() == QEvent::Resize) resized_ = true;
    // After the event is through, so that the window has taken what it says.
    if (stateAnswered_ && resized_)
      QMetaObject::invokeMethod(this, &RestoreAnswerWatch::Answered, Qt::QueuedConnection);
    return false;
  }

 private:
  void Answered() {
    if (!then_) return;
    if (native_) native_->removeEventFilter(this);
    deleteLater();
    std::exchange(then_, nullptr)();
  }

  // The native window may be made anew while the widget lives on.
  QPointer<QWindow> native_;
  std::function<void()> then_;
  bool stateAnswered_ = false;
  bool resized_ = false;
};

}  // namespace

void WhenRestoreAnswered(QWidget& window, std::function<void()> then) {
  QWindow* native = window.windowHandle();
  if (native == nullptr) {
    then();
    return;
  }
  new RestoreAnswerWatch(window, *native, std::move(then));
}

void SetFrameReader(FrameReader reader) {
  frameReader = reader != nullptr ? reader : &WindowSystemFrame;
}

QMargins FrameMargins(const QWidget& window) {
  const QMargins own = frameReader(window);
  if (!own.isNull()) return own;
  const QWidget* owner = window.parentWidget();
  if (owner == nullptr) return own;
  return frameReader(*owner->window());
}

QRect FrameRect(const QWidget& window) {
  return window.geometry().marginsAdded(FrameMargins(window));
}

void SetFrameRect(QWidget& window, const QRect& frame) {
  // The client's own geometry: the window system puts it exactly there, framed or not yet.
  window.setGeometry(frame.marginsRemoved(FrameMargins(window)));
}

void MoveFrameTo(QWidget& window, QPoint topLeft) {
  SetFrameRect(window, QRect(topLeft, FrameRect(window).size()));
}
