/*
 * Tracks, through a native event filter, whether the program lost X keyboard focus to a grab: a
 * focus-out in grab mode sets the flag, and any other focus change except pointer-detail ones
 * clears it. A reader installed with SetKeyboardGrabReader, shared by every watch, answers Grabbed
 * instead while it holds one.
 */
#include "front/window/keyboard_grab.h"

#include <xcb/xcb.h>
#include <QCoreApplication>

#include <utility>

namespace {

KeyboardGrabReader& Reader() {
  static KeyboardGrabReader reader;
  return reader;
}

}  // namespace

KeyboardGrabWatch::KeyboardGrabWatch() {
  QCoreApplication::instance()->installNativeEventFilter(this);
}

KeyboardGrabWatch::~KeyboardGrabWatch() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool KeyboardGrabWatch::Grabbed() const {
  return Reader() ? Reader()() : grabbed_;
}

bool KeyboardGrabWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // Masking 0x7F drops the bit X sets on events sent by other clients.
  const int type = event->response_type & 0x7F;
  if (type != XCB_FOCUS_IN && type != XCB_FOCUS_OUT) return false;
  const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
  // Sent to the window under the pointer while the focus lies elsewhere: no news of the
  // program's focus.
  if (focus->detail == XCB_NOTIFY_DETAIL_POINTER) return false;
  grabbed_ = type == XCB_FOCUS_OUT && focus->mode == XCB_NOTIFY_MODE_GRAB;
  return false;
}

void SetKeyboardGrabReader(KeyboardGrabReader reader) {
  Reader() = std::move(reader);
}
