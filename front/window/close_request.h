// The window manager's request to close a window (its close box, Alt+F4, a panel's Close),
// heard while a modal box holds the window. Qt drops such a request to a window that a
// modal box blocks; the main window still ends then, and its shutdown closes the box.
#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>

class QWidget;

// Watches the window system's requests to close `window` for as long as it lives.
class CloseRequestWatch : public QAbstractNativeEventFilter {
 public:
  // `closeBlocked` runs from the event loop for each request that comes while a modal
  // window is up; the request is then taken from Qt, which would drop it. Any other request
  // goes on to Qt, which closes the window as usual.
  CloseRequestWatch(QWidget& window, std::function<void()> closeBlocked);
  ~CloseRequestWatch() override;
  CloseRequestWatch(const CloseRequestWatch&) = delete;
  CloseRequestWatch& operator=(const CloseRequestWatch&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QWidget& window_;
  std::function<void()> closeBlocked_;
  // The X11 atoms of the close request: WM_PROTOCOLS carrying WM_DELETE_WINDOW. None (0)
  // on other window systems.
  std::uint32_t protocols_ = 0;
  std::uint32_t deleteWindow_ = 0;
};
