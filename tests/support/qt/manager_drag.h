// Stands in for an X11 window manager while the user drags a window's frame: each move of
// the pointer imposes a geometry on the native window, as the manager's configure
// notifications do. What the manager does with the sizes the window asks for while the
// button is held differs between managers and between moments: it may ignore them without
// an answer, so that the window and the screen disagree, or grant them until the pointer
// moves again and give its own geometry back at the release. Once the button is let go the
// manager grants the window's requests. While the drag lasts it stands in for what tells
// the window that the size goes on: a button held on the frame, or for a size by the
// keyboard the manager's grab of the keyboard, from the start of the drag until its
// release; or nothing at all, as a window system that tells neither. The native window must
// exist.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <functional>
#include <vector>

class QWidget;
class QWindow;

namespace dorvelle::test {

class ManagerDrag : public QObject {
 public:
  enum class Requests { Ignored, GrantedTillTheNextMove };
  enum class Held { ByTheButton, ByTheKeyboardGrab, Untold };
  // Both managers, for the drags that must hold under either, and how a trace names each.
  static constexpr Requests kBothRequests[] = {Requests::Ignored, Requests::GrantedTillTheNextMove};
  static const char* Describe(Requests requests);

  // The size of `window`, which is shown, begins: by default the button goes down on its
  // frame.
  ManagerDrag(QWidget& window, Requests requests, Held held = Held::ByTheButton);
  ~ManagerDrag() override;
  ManagerDrag(const ManagerDrag&) = delete;
  ManagerDrag& operator=(const ManagerDrag&) = delete;

  // The pointer drags the frame in `steps` moves until the window's geometry (as
  // QWidget::geometry gives it) is `geometry`.
  void DragTo(const QRect& geometry, int steps = 5);
  // The pointer drags the frame slowly until the window's geometry is `geometry`: in
  // `stretches` equal stretches, holding still for `pauseMs` after each.
  void DragSlowlyTo(const QRect& geometry, int stretches, int pauseMs);
  // The pointer holds still for `ms`, the button down.
  void Hold(int ms);
  // While the button is held the window is sampled after each move of the pointer and,
  // while it holds still, every 50 ms; `check` is called at each sample.
  void SampleWhileHeld(std::function<void()> check) { check_ = std::move(check); }
  int Samples() const { return samples_; }
  // The samples where the window was not where the pointer had put it, or not as the
  // screen showed it.
  int SamplesAstray() const { return samplesAstray_; }
  // The button is let go (or the keyboard given back); the window then has `ms` of events
  // to take its shape.
  void Release(int ms);
  // The size that the screen shows for the window: the one the manager imposed last or
  // granted last.
  QSize OnScreen() const { return onScreen_; }
  // The sizes that the window asked for while the button was held, and since its release.
  int RequestsWhileHeld() const { return requestsWhileHeld_; }
  int RequestsAfterRelease() const { return requestsAfterRelease_; }
  // Each geometry the window took on the screen after the release, in turn, but for the one
  // the drag left it at: a window that takes its shape in one request shows one.
  const std::vector<QRect>& ShapesAfterRelease() const { return shapesAfterRelease_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Impose(const QRect& geometry);
  void ProcessEventsFor(int ms);
  void Sample();

  QWidget& window_;
  // Outlives the window when the window goes first.
  QPointer<QWindow> handle_;
  Requests requests_;
  bool held_ = true;
  // The geometry of the drag, where the pointer has taken the frame.
  QRect imposed_;
  QSize onScreen_;
  int requestsWhileHeld_ = 0;
  int requestsAfterRelease_ = 0;
  std::vector<QRect> shapesAfterRelease_;
  int samples_ = 0;
  int samplesAstray_ = 0;
  std::function<void()> check_;
};

}  // namespace dorvelle::test
