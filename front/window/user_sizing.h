// The user's sizing of a window by its frame. Under X11 the window manager imposes the
// sizes of a drag on the window and may ignore, without an answer, whatever the window asks
// for meanwhile; Qt tells no start and no end of such a drag. So the window follows the
// manager's sizes, painting the whole of each, and takes a shape of its own only once the
// user has let go of the frame: when the pointer's buttons are up and the manager's last
// size has come. Where no button is seen held (a size by the keyboard, or a window system
// that cannot be asked), the sizes having settled for a while stands for the release.
//
// The sides that the user drags are reckoned over the whole drag. A window that took its
// shape while the manager's sizes had settled may find the drag going on, or given back at
// the release: the manager measures a drag from where it began, not from the window's shape.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QTimer>

class QWidget;

// No size from the window manager for this long, with no button seen held: the user has
// let go of the frame, or holds it still.
inline constexpr int kUserSizingSettleMs = 250;
// Once the button is up, the manager's last size may still be on its way.
inline constexpr int kUserSizingReleaseMs = 60;

class UserSizing : public QObject {
  Q_OBJECT

 public:
  explicit UserSizing(QWidget& window);
  ~UserSizing() override;
  UserSizing(const UserSizing&) = delete;
  UserSizing& operator=(const UserSizing&) = delete;

  // From a size that the window manager imposed until the user lets go (or the sizes
  // settle) or the window takes a shape of its own.
  bool Active() const { return active_; }
  // The window gave itself its present geometry: the user's next sizing is measured from
  // it. Called while Settled is handled, the drag that settled may still go on.
  void Shaped();

 signals:
  // The user let go of the frame, or the sizes settled; `edge` is the sizing edge the user
  // dragged, as DisplayManager::SizeRectForEdge takes it (0 when the size is the one the
  // window gave itself). `goesOn`: the drag is the one that settled last, gone on (or given
  // back at the release) after the window took its shape then.
  void Settled(int edge, bool goesOn);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Looks, while the user sizes, whether the button is still held and how long ago the
  // last size came.
  void Watch();
  void Settle();

  QWidget& window_;
  QTimer watch_;
  bool active_ = false;
  // Since the manager's last size, or since the button was first seen up.
  QElapsedTimer quiet_;
  bool buttonSeenHeld_ = false;
  bool buttonSeenUp_ = false;
  // The geometry the window last gave itself.
  QRect shaped_;
  // The manager's geometry from which the window last took its shape, and the sides
  // dragged until then; null when the window's last shape did not end a drag.
  QRect settledFrom_;
  int sides_ = 0;
  bool settling_ = false;
};
