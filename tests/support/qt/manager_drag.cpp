#include "tests/support/qt/manager_drag.h"

#include "front/window/keyboard_grab.h"
#include "front/window/pointer_buttons.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QResizeEvent>
#include <QWidget>
#include <QWindow>

namespace dorvelle::test {

namespace {

constexpr int kSampleMs = 50;

QRect Between(const QRect& from, const QRect& to, int step, int steps) {
  const auto at = [&](int a, int b) { return a + (b - a) * step / steps; };
  return QRect(QPoint(at(from.left(), to.left()), at(from.top(), to.top())),
               QPoint(at(from.right(), to.right()), at(from.bottom(), to.bottom())));
}

}  // namespace

const char* ManagerDrag::Describe(Requests requests) {
  return requests == Requests::Ignored ? ", requests ignored" : ", requests granted";
}

ManagerDrag::ManagerDrag(QWidget& window, Requests requests, Held held)
    : window_(window),
      handle_(window.windowHandle()),
      requests_(requests),
      imposed_(window.geometry()),
      onScreen_(window.size()) {
  handle_->installEventFilter(this);
  window_.installEventFilter(this);
  SetPointerButtonReader([this, held] { return held == Held::ByTheButton && held_; });
  SetKeyboardGrabReader([this, held] { return held == Held::ByTheKeyboardGrab && held_; });
}

ManagerDrag::~ManagerDrag() {
  SetPointerButtonReader({});
  SetKeyboardGrabReader({});
  if (handle_ != nullptr) handle_->removeEventFilter(this);
  // The window's own list of filters lets go of this one as it goes.
}

void ManagerDrag::ProcessEventsFor(int ms) {
  QElapsedTimer timer;
  timer.start();
  QElapsedTimer sampled;
  sampled.start();
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (held_ && sampled.elapsed() >= kSampleMs) {
      Sample();
      sampled.restart();
    }
  } while (timer.elapsed() < ms);
}

void ManagerDrag::Impose(const QRect& geometry) {
  imposed_ = geometry;
  onScreen_ = geometry.size();
  handle_->setGeometry(geometry);
}

void ManagerDrag::DragTo(const QRect& geometry, int steps) {
  const QRect from = imposed_;
  for (int step = 1; step <= steps; ++step) {
    Impose(Between(from, geometry, step, steps));
    // A pointer moves far slower than events are handled.
    ProcessEventsFor(20);
    Sample();
  }
}

void ManagerDrag::DragSlowlyTo(const QRect& geometry, int stretches, int pauseMs) {
  const QRect from = imposed_;
  for (int stretch = 1; stretch <= stretches; ++stretch) {
    DragTo(Between(from, geometry, stretch, stretches));
    Hold(pauseMs);
  }
}

void ManagerDrag::Sample() {
  ++samples_;
  samplesAstray_ += window_.geometry() != imposed_ || window_.size() != onScreen_;
  if (check_) check_();
}

void ManagerDrag::Hold(int ms) {
  ProcessEventsFor(ms);
}

void ManagerDrag::Release(int ms) {
  // The drag ends where the pointer left the frame, whatever the window took meanwhile.
  if (requests_ == Requests::GrantedTillTheNextMove && window_.geometry() != imposed_) Impose(imposed_);
  held_ = false;
  ProcessEventsFor(ms);
}

bool ManagerDrag::eventFilter(QObject* watched, QEvent* event) {
  // The window hears of each of its own requests at once, as it makes it.
  if (watched == &window_) {
    if (!held_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        window_.geometry() != imposed_ &&
        (shapesAfterRelease_.empty() || shapesAfterRelease_.back() != window_.geometry()))
      shapesAfterRelease_.push_back(window_.geometry());
    return false;
  }
  if (watched != handle_ || event->type() != QEvent::Resize) return false;
  const QSize size = static_cast<QResizeEvent*>(event)->size();
  // The manager's own sizes may arrive later than it imposed them, but always as imposed.
  if (size != imposed_.size()) ++(held_ ? requestsWhileHeld_ : requestsAfterRelease_);
  // While the button is held, a size other than the manager's is the window's own request.
  // Ignored, it is not answered: the window hears nothing back.
  if (held_ && size != imposed_.size() && requests_ == Requests::Ignored) return true;
  onScreen_ = size;
  return false;
}

}  // namespace dorvelle::test
