// The user's sizing of a window by its frame. Under X11 the window manager imposes the
// sizes of a drag on the window and may ignore, without an answer, whatever the window asks
// for meanwhile; Qt tells no start and no end of such a drag. So a window takes a shape of
// its own only once the manager's sizes have settled, and until then paints the whole of
// whatever size it was given.
//
// The sides that the user drags are reckoned over the whole drag. A window that took its
// shape while the user held still may find the drag going on, or given back at the release:
// the manager measures a drag from where it began, not from the window's shape.
#pragma once

#include <QObject>
#include <QRect>
#include <QTimer>

class QWidget;

// No size from the window manager for this long: the user has let go of the frame, or holds
// it still.
inline constexpr int kUserSizingSettleMs = 250;

class UserSizing : public QObject {
  Q_OBJECT

 public:
  explicit UserSizing(QWidget& window);
  ~UserSizing() override;
  UserSizing(const UserSizing&) = delete;
  UserSizing& operator=(const UserSizing&) = delete;

  // From a size that the window manager imposed until the sizes settle or the window takes
  // a shape of its own.
  bool Active() const { return settle_.isActive(); }
  // The window gave itself its present geometry: the user's next sizing is measured from
  // it. Called while Settled is handled, the drag that settled may still go on.
  void Shaped();

 signals:
  // The sizes have settled; `edge` is the sizing edge the user dragged, as
  // DisplayManager::SizeRectForEdge takes it (0 when the size is the one the window gave
  // itself). `goesOn`: the drag is the one that settled last, gone on (or given back at the
  // release) after the window took its shape then.
  void Settled(int edge, bool goesOn);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Settle();

  QWidget& window_;
  QTimer settle_;
  // The geometry the window last gave itself.
  QRect shaped_;
  // The manager's geometry from which the window last took its shape, and the sides
  // dragged until then; null when the window's last shape did not end a drag.
  QRect settledFrom_;
  int sides_ = 0;
  bool settling_ = false;
};
