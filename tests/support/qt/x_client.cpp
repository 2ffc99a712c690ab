#include "tests/support/qt/x_client.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <cstdlib>
#include <memory>

namespace dorvelle::test {

namespace {

// Generous: a window that takes this long to come is one that never comes.
constexpr int kPatienceMs = 20000;
// A person's pause between keys, so that the program takes each one on its own.
constexpr int kKeyPauseMs = 50;

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> Owned(Reply* reply) {
  return ReplyPtr<Reply>(reply, &std::free);
}

}  // namespace

XClient::XClient(const QString& display)
    : connection_(xcb_connect(display.toLocal8Bit().constData(), nullptr)) {}

XClient::~XClient() {
  xcb_disconnect(connection_);
}

::testing::AssertionResult XClient::WaitForWindowOf(pid_t pid, Window& window) {
  if (xcb_connection_has_error(connection_)) return ::testing::AssertionFailure() << "no connection to X";
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < kPatienceMs) {
    // With no window manager, the top-level windows are the root's children.
    const auto tree = Owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root), nullptr));
    if (!tree) return ::testing::AssertionFailure() << "the X server went away";
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      if (ProcessOf(children[i]) == pid && Viewable(children[i])) {
        window = children[i];
        return ::testing::AssertionSuccess();
      }
    }
    QThread::msleep(20);
  }
  return ::testing::AssertionFailure() << "no window of process " << pid << " came";
}

::testing::AssertionResult XClient::Type(Window window, std::initializer_list<std::uint32_t> keys) {
  xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
  for (const std::uint32_t key : keys) {
    const std::uint8_t code = KeyCode(key);
    if (code == 0) return ::testing::AssertionFailure() << "no key types symbol " << std::hex << key;
    for (const std::uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE})
      xcb_test_fake_input(connection_, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
    QThread::msleep(kKeyPauseMs);
  }
  // A round trip: the server has taken every key.
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  if (xcb_connection_has_error(connection_)) return ::testing::AssertionFailure() << "the X server went away";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult XClient::KillClientOf(Window window) {
  const auto error = Owned(xcb_request_check(connection_, xcb_kill_client_checked(connection_, window)));
  if (error) return ::testing::AssertionFailure() << "the X server refused, error " << int{error->error_code};
  return ::testing::AssertionSuccess();
}

pid_t XClient::ProcessOf(Window window) {
  static constexpr char kName[] = "_NET_WM_PID";
  const auto atom = Owned(
      xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 1, sizeof kName - 1, kName), nullptr));
  if (!atom || atom->atom == XCB_NONE) return 0;
  const auto property = Owned(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
  if (!property || xcb_get_property_value_length(property.get()) != 4) return 0;
  return static_cast<pid_t>(*static_cast<const std::uint32_t*>(xcb_get_property_value(property.get())));
}

bool XClient::Viewable(Window window) {
  const auto attributes = Owned(
      xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
  return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::uint8_t XClient::KeyCode(std::uint32_t symbol) {
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  const auto mapping = Owned(xcb_get_keyboard_mapping_reply(
      connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr));
  if (!mapping) return 0;
  const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
  const int per_code = mapping->keysyms_per_keycode;
  // The symbol without a modifier: the first of its key code's list.
  for (int code = 0; code < count; ++code)
    if (symbols[code * per_code] == symbol) return static_cast<std::uint8_t>(setup->min_keycode + code);
  return 0;
}

}  // namespace dorvelle::test
