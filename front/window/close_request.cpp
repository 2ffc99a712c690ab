#include "front/window/close_request.h"

#include <xcb/xcb.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

// The atom of `name` as the server knows it; 0 when it does not.
std::uint32_t Atom(xcb_connection_t* connection, std::string_view name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.data()),
      nullptr);
  const std::uint32_t atom = reply != nullptr ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

}  // namespace

CloseRequestWatch::CloseRequestWatch(QWidget& window, std::function<void()> closeBlocked)
    : window_(window), closeBlocked_(std::move(closeBlocked)) {
  // The offscreen platform answers as an X11 one with no connection.
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 != nullptr && x11->connection() != nullptr) {
    protocols_ = Atom(x11->connection(), "WM_PROTOCOLS");
    deleteWindow_ = Atom(x11->connection(), "WM_DELETE_WINDOW");
  }
  QCoreApplication::instance()->installNativeEventFilter(this);
}

CloseRequestWatch::~CloseRequestWatch() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool CloseRequestWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || deleteWindow_ == XCB_ATOM_NONE) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
  const auto* request = static_cast<const xcb_client_message_event_t*>(message);
  if (request->type != protocols_ || request->format != 32 || request->data.data32[0] != deleteWindow_ ||
      request->window != window_.internalWinId())
    return false;
  if (QGuiApplication::modalWindow() == nullptr) return false;
  // Not from inside the window system's event handling: the close stops the machine, which
  // handles events while it waits.
  QMetaObject::invokeMethod(&window_, closeBlocked_, Qt::QueuedConnection);
  return true;
}
