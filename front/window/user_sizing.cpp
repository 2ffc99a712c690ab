#include "front/window/user_sizing.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <bit>

#include "front/window/pointer_buttons.h"

namespace {

// How often the button is asked for while the user sizes: well within the release's wait.
constexpr int kWatchMs = 20;

constexpr int kLeft = 1;
constexpr int kTop = 2;
constexpr int kRight = 4;
constexpr int kBottom = 8;

// The sides of `to` that lie elsewhere than in `from`, along a direction whose length
// changed (a window moved whole has no side dragged).
int MovedSides(const QRect& from, const QRect& to) {
  int sides = 0;
  if (to.width() != from.width()) {
    if (to.left() != from.left()) sides |= kLeft;
    if (to.right() != from.right()) sides |= kRight;
  }
  if (to.height() != from.height()) {
    if (to.top() != from.top()) sides |= kTop;
    if (to.bottom() != from.bottom()) sides |= kBottom;
  }
  return sides;
}

int Count(int sides) {
  return std::popcount(static_cast<unsigned>(sides));
}

// The sizing edge of the sides: the left or top side when it moved alone, else the right or
// bottom one.
int EdgeOf(int sides) {
  const int across = (sides & kRight) != 0 ? 2 : (sides & kLeft) != 0 ? 1 : 0;
  const int down = (sides & kBottom) != 0 ? 2 : (sides & kTop) != 0 ? 1 : 0;
  static constexpr int kEdges[3][3] = {{0, 3, 6}, {1, 4, 7}, {2, 5, 8}};
  return kEdges[across][down];
}

}  // namespace

QRect KeepUndraggedSides(const QRect& sized, QSize size, int edge) {
  QRect rect(sized.topLeft(), size);
  // The left side, alone or at a corner, and the top side, alone or at a corner.
  if (edge == 1 || edge == 4 || edge == 7) rect.moveRight(sized.right());
  if (edge == 3 || edge == 4 || edge == 5) rect.moveBottom(sized.bottom());
  return rect;
}

UserSizing::UserSizing(QWidget& window) : window_(window), shaped_(window.geometry()) {
  watch_.setInterval(kWatchMs);
  connect(&watch_, &QTimer::timeout, this, &UserSizing::Watch);
  // The application's filter sees the window's resize before its layout hands the new size
  // on to the children, whose own resizes must already know where it came from.
  qApp->installEventFilter(this);
}

UserSizing::~UserSizing() {
  qApp->removeEventFilter(this);
}

void UserSizing::Shaped() {
  watch_.stop();
  active_ = false;
  shaped_ = window_.geometry();
  if (!settling_) settledFrom_ = QRect();
}

bool UserSizing::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_) return false;
  // The window system's resizes come spontaneously; the window's own come from its code.
  if (event->type() == QEvent::Resize && event->spontaneous()) {
    if (!active_) {
      active_ = true;
      heldSeen_ = false;
      watch_.start();
    }
    letGoSeen_ = false;
    quiet_.start();
  }
  // Moved whole, by the user or the program: the sides are measured from the new place. (A
  // side dragged moves the window too, after its resize has started the user's sizing.)
  if (event->type() == QEvent::Move && !active_ && window_.size() == shaped_.size()) {
    const QPoint by = window_.geometry().topLeft() - shaped_.topLeft();
    shaped_.translate(by);
    if (!settledFrom_.isNull()) settledFrom_.translate(by);
  }
  return false;
}

void UserSizing::Watch() {
  if (PointerButtonHeld() || grab_.Grabbed()) {
    heldSeen_ = true;
    letGoSeen_ = false;
    return;
  }
  if (heldSeen_ && !letGoSeen_) {
    letGoSeen_ = true;
    quiet_.start();
  }
  if (quiet_.elapsed() >= (heldSeen_ ? kUserSizingReleaseMs : kUserSizingSettleMs)) Settle();
}

void UserSizing::Settle() {
  watch_.stop();
  active_ = false;
  const QRect now = window_.geometry();
  int sides = MovedSides(shaped_, now);
  bool goesOn = false;
  if (heldSeen_) {
    // The user was seen to end it: no later size goes on with this one.
    settledFrom_ = QRect();
  } else {
    // A size that goes on after the window took its shape moves fewer sides from where the
    // manager left it than from that shape (none at all when given back at the release).
    if (!settledFrom_.isNull()) {
      const int further = MovedSides(settledFrom_, now);
      goesOn = Count(further) < Count(sides);
      if (goesOn) sides = sides_ | further;
    }
    settledFrom_ = now;
  }
  sides_ = sides;
  settling_ = true;
  emit Settled(EdgeOf(sides), goesOn);
  settling_ = false;
}
