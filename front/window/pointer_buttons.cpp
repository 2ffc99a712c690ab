/*
 * Reports whether a pointer button is down: a reader set through SetPointerButtonReader answers
 * when one is set, otherwise the X server is queried through XCB, falling back to Qt's button
 * state.
 */
#include "front/window/pointer_buttons.h"

#include <xcb/xcb.h>
#include <QGuiApplication>

#include <cstdlib>
#include <utility>

namespace {

bool WindowSystemButtonHeld() {
  // The offscreen platform answers for X11 too, without a connection to a server.
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  // Without an X connection, only buttons Qt saw pressed count.
  if (connection == nullptr) return QGuiApplication::mouseButtons() != Qt::NoButton;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  xcb_query_pointer_reply_t* reply =
      xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr);
  // A failed query counts as no button held.
  if (reply == nullptr) return false;
  const bool held = (reply->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3)) != 0;
  // The caller frees XCB's reply.
  std::free(reply);
  return held;
}

PointerButtonReader& Reader() {
  static PointerButtonReader reader;
  return reader;
}

}  // namespace

bool PointerButtonHeld() {
  return Reader() ? Reader()() : WindowSystemButtonHeld();
}

void SetPointerButtonReader(PointerButtonReader reader) {
  Reader() = std::move(reader);
}
