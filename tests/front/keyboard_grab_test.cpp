// The keyboard grab as the X server tells it to the program's windows: focus events, whose
// mode says whether a grab moved the focus, in the order in which a window manager's size
// and the program's own menus bring them.
#include "front/window/keyboard_grab.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace {

struct Focus {
  std::uint8_t type;  // XCB_FOCUS_IN or XCB_FOCUS_OUT
  std::uint8_t mode;
  std::uint8_t detail = XCB_NOTIFY_DETAIL_NONLINEAR;
};

// Hands the events to the watch as the xcb platform does, the server's "sent" bit set on
// every other one, and tells whether the keyboard was then grabbed.
bool GrabbedAfter(const std::vector<Focus>& events) {
  KeyboardGrabWatch watch;
  bool sent = false;
  for (const Focus& focus : events) {
    xcb_focus_in_event_t event{};
    event.response_type = static_cast<std::uint8_t>(focus.type | (sent ? 0x80 : 0));
    event.detail = focus.detail;
    event.mode = focus.mode;
    event.event = 0x400001;
    qintptr result = 0;
    EXPECT_FALSE(watch.nativeEventFilter(QByteArrayLiteral("xcb_generic_event_t"), &event, &result))
        << "the focus events go on to Qt";
    sent = !sent;
  }
  return watch.Grabbed();
}

TEST(KeyboardGrabWatch, TheFocusEventsModesTellTheGrab) {
  struct Case {
    const char* name;
    std::vector<Focus> events;
    bool grabbed;
  };
  const Case cases[] = {
      {"nothing heard", {}, false},
      {"a size begins: the focus goes to the manager's grab", {{XCB_FOCUS_OUT, XCB_NOTIFY_MODE_GRAB}}, true},
      {"and ends: the ungrab gives it back",
       {{XCB_FOCUS_OUT, XCB_NOTIFY_MODE_GRAB}, {XCB_FOCUS_IN, XCB_NOTIFY_MODE_UNGRAB}},
       false},
      {"the focus moved elsewhere during the grab: no ungrab will reach the program",
       {{XCB_FOCUS_OUT, XCB_NOTIFY_MODE_GRAB}, {XCB_FOCUS_OUT, XCB_NOTIFY_MODE_WHILE_GRABBED}},
       false},
      {"the program's own menu grabs: the focus comes to its own window",
       {{XCB_FOCUS_OUT, XCB_NOTIFY_MODE_GRAB}, {XCB_FOCUS_IN, XCB_NOTIFY_MODE_GRAB}},
       false},
      {"a plain change of focus", {{XCB_FOCUS_OUT, XCB_NOTIFY_MODE_NORMAL}}, false},
      {"news of the window under the pointer only",
       {{XCB_FOCUS_OUT, XCB_NOTIFY_MODE_GRAB},
        {XCB_FOCUS_IN, XCB_NOTIFY_MODE_UNGRAB, XCB_NOTIFY_DETAIL_POINTER}},
       true},
  };
  for (const Case& c : cases) EXPECT_EQ(GrabbedAfter(c.events), c.grabbed) << c.name;
}

TEST(KeyboardGrabWatch, OtherEventsAndOtherEventKindsLeaveItAlone) {
  KeyboardGrabWatch watch;
  xcb_focus_in_event_t grab{};
  grab.response_type = XCB_FOCUS_OUT;
  grab.mode = XCB_NOTIFY_MODE_GRAB;
  grab.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
  qintptr result = 0;
  watch.nativeEventFilter(QByteArrayLiteral("xcb_generic_event_t"), &grab, &result);
  ASSERT_TRUE(watch.Grabbed());

  xcb_generic_event_t motion{};
  motion.response_type = XCB_MOTION_NOTIFY;
  watch.nativeEventFilter(QByteArrayLiteral("xcb_generic_event_t"), &motion, &result);
  xcb_focus_in_event_t ungrab = grab;
  ungrab.response_type = XCB_FOCUS_IN;
  ungrab.mode = XCB_NOTIFY_MODE_UNGRAB;
  // Another platform's message is not an xcb event, whatever its bytes.
  watch.nativeEventFilter(QByteArrayLiteral("windows_generic_MSG"), &ungrab, &result);
  EXPECT_TRUE(watch.Grabbed());
}

TEST(KeyboardGrabWatch, AReaderStandsInForTheWindowSystem) {
  KeyboardGrabWatch watch;
  SetKeyboardGrabReader([] { return true; });
  EXPECT_TRUE(watch.Grabbed());
  SetKeyboardGrabReader({});
  EXPECT_FALSE(watch.Grabbed());
}

}  // namespace
