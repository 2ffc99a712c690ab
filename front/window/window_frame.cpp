#include "front/window/window_frame.h"

#include <QWidget>

namespace {

QMargins WindowSystemFrame(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

FrameReader frameReader = &WindowSystemFrame;

}  // namespace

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
