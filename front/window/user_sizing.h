// The user's sizing of a window by its frame or by the keyboard. Under X11 the window
// manager imposes the sizes on the window and may ignore, without an answer, whatever the
// window asks for meanwhile; Qt tells no start and no end of a size. So the window follows
// the manager's sizes, painting the whole of each, and takes a shape of its own only once
// the user has ended the size: when the pointer's buttons are up, the manager has given the
// keyboard back, and its last size has come. Where neither a button nor the manager's grab
// is seen (a window system that tells neither), the sizes having settled for a while stands
// for the end.
//
// The sides that the user drags are reckoned over the whole size, from where the window
// stood when it began. A size seen to end is over: the next one is new, whatever rectangle
// it ends on. Only a window that took its shape because the sizes settled may find the size
// going on, or given back at the release: the manager measures a size from where it began,
// not from the window's shape.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QTimer>

#include "front/window/keyboard_grab.h"

class QWidget;

// No size from the window manager for this long, with neither a button held nor the
// keyboard grabbed seen: the user has ended the size, or holds still.
inline constexpr int kUserSizingSettleMs = 250;
// Once the button is up and the keyboard back, the manager's last size may still be on its
// way.
inline constexpr int kUserSizingReleaseMs = 60;

// The rectangle of `size` that a size by `edge` (as DisplayManager::SizeRectForEdge takes
// it) leaves from `sized`: the side opposite each one dragged stays where it is, and so do
// the left and top sides where neither side of their direction was dragged.
QRect KeepUndraggedSides(const QRect& sized, QSize size, int edge);

class UserSizing : public QObject {
  Q_OBJECT

 public:
  explicit UserSizing(QWidget& window);
  ~UserSizing() override;
  UserSizing(const UserSizing&) = delete;
  UserSizing& operator=(const UserSizing&) = delete;

  // From a size that the window manager imposed until the user ends it (or the sizes
  // settle) or the window takes a shape of its own.
  bool Active() const { return active_; }
  // The window gave itself its present geometry: the user's next sizing is measured from
  // it. Called while Settled is handled, the drag that settled may still go on.
  void Shaped();

 signals:
  // The user ended the size, or the sizes settled; `edge` is the sizing edge the user
  // dragged, as DisplayManager::SizeRectForEdge takes it (0 when the size is the one the
  // window gave itself). `goesOn`: the size is the one that settled last, gone on (or given
  // back at the release) after the window took its shape then.
  void Settled(int edge, bool goesOn);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Looks, while the user sizes, whether the size is still held (a button down or the
  // keyboard grabbed) and how long ago the last size came.
  void Watch();
  void Settle();

  QWidget& window_;
  KeyboardGrabWatch grab_;
  QTimer watch_;
  bool active_ = false;
  // Since the manager's last size, or since the size was first seen let go.
  QElapsedTimer quiet_;
  bool heldSeen_ = false;
  bool letGoSeen_ = false;
  // The geometry the window last gave itself.
  QRect shaped_;
  // The manager's geometry from which the window last took its shape because the sizes
  // settled, and the sides dragged until then; null when the window's last shape did not
  // come so.
  QRect settledFrom_;
  int sides_ = 0;
  bool settling_ = false;
};
