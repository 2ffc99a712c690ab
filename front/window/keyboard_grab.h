// Whether the window manager holds the keyboard grabbed away from the program. An X11
// manager grabs the keyboard for the whole of a move or size of a window, by a drag of its
// frame as by the keyboard (its Resize command, sized with the arrow keys and ended by
// Return or Escape), and tells the focused window so: a focus-out of the grab's mode when
// the size begins, a focus-in of the ungrab's mode when it ends. A size by the keyboard
// holds no button; the grab is then all that tells the size still goes on.
#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

// Watches the focus events of the program's windows for as long as it lives.
class KeyboardGrabWatch : public QAbstractNativeEventFilter {
 public:
  KeyboardGrabWatch();
  ~KeyboardGrabWatch() override;
  KeyboardGrabWatch(const KeyboardGrabWatch&) = delete;
  KeyboardGrabWatch& operator=(const KeyboardGrabWatch&) = delete;

  // True from the focus-out that a grab brought until the program's windows hear of the
  // focus again (the ungrab, or the focus gone elsewhere meanwhile, after which no ungrab
  // would reach them).
  bool Grabbed() const;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  bool grabbed_ = false;
};

// How the grab is read. Tests stand in a window manager of their own; an empty reader
// brings back the window system's.
using KeyboardGrabReader = std::function<bool()>;
void SetKeyboardGrabReader(KeyboardGrabReader reader);
