/*
 * Wraps one XCB connection to the test's display and turns X requests into test queries and
 * actions. Each query sends a request and blocks on its reply, holding the malloc'd reply in a
 * pointer that frees it; a missing reply, as for a window that is gone, becomes an empty, zero or
 * none result. Window lookup walks the tree from the root through frames to windows whose
 * _NET_WM_PID matches; typing resolves key symbols to key codes and fakes presses through XTest;
 * requests to the window manager go as client messages to the root.
 */
#include "tests/support/qt/x_client.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <cstdlib>
#include <memory>
#include <utility>

namespace dorvelle::test {

namespace {

// Generous: a window that takes this long to come is one that never comes.
constexpr int kPatienceMs = 20000;
// A person's pause between keys, so that the program takes each one on its own.
constexpr int kKeyPauseMs = 50;

// XCB replies are allocated with malloc and must be released with free; this type does that
// whenever a reply leaves scope, early returns included.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> Owned(Reply* reply) {
  // A failed request gives a null reply; the pointer then holds nothing and its deleter is not
  // called, so callers test it like a plain pointer.
  return ReplyPtr<Reply>(reply, &std::free);
}

}  // namespace

// xcb_connect returns a connection object even when it fails, so failure shows later through
// xcb_connection_has_error. The temporary byte array lives to the end of the full expression, so
// its data stays valid for the call.
XClient::XClient(const QString& display)
    : connection_(xcb_connect(display.toLocal8Bit().constData(), nullptr)) {}

XClient::~XClient() {
  // Also frees the connection object, whether or not the connection is in error.
  xcb_disconnect(connection_);
}

::testing::AssertionResult XClient::WaitForWindowOf(pid_t pid, Window& window) {
  if (xcb_connection_has_error(connection_)) return ::testing::AssertionFailure() << "no connection to X";
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < kPatienceMs) {
    const std::vector<Window> shown = WindowsOf(pid);
    // Checked after the walk: against a server that is gone every reply is null, which would
    // otherwise look like "no window yet" until the 20 s ran out.
    if (xcb_connection_has_error(connection_))
      return ::testing::AssertionFailure() << "the X server went away";
    if (!shown.empty()) {
      // The first window the depth-first walk reached.
      window = shown.front();
      return ::testing::AssertionSuccess();
    }
    QThread::msleep(20);
  }
  return ::testing::AssertionFailure() << "no window of process " << pid << " came";
}

std::vector<XClient::Window> XClient::WindowsOf(pid_t pid) {
  std::vector<Window> found;
  CollectWindowsOf(pid, Root(), found);
  return found;
}

void XClient::CollectWindowsOf(pid_t pid, Window parent, std::vector<Window>& found) {
  const auto tree = Owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, parent), nullptr));
  // Null when the window vanished between being listed and being queried; its subtree is then
  // skipped.
  if (!tree) return;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    // Unmapped and override-redirect windows are skipped with everything below them, so hidden
    // windows and menus are never reported.
    if (!Shown(children[i])) continue;
    // A matching window is taken without descending into it, so the program's own inner windows
    // are not reported; any other, such as a manager's frame, is searched. Example: root → frame
    // (no pid) → client (pid 42): the frame fails the test and the recursion finds the client.
    if (ProcessOf(children[i]) == pid) {
      found.push_back(children[i]);
    } else {
      CollectWindowsOf(pid, children[i], found);  // a frame, perhaps
    }
  }
}

::testing::AssertionResult XClient::Type(Window window, std::initializer_list<std::uint32_t> keys) {
  // Focus is set directly, not through the manager; if the window goes away, focus reverts to its
  // parent.
  xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
  for (const std::uint32_t key : keys) {
    // Each key is pressed and then released before the 50 ms pause.
    for (const bool down : {true, false})
      if (auto pressed = Press(key, down); !pressed) return pressed;
    QThread::msleep(kKeyPauseMs);
  }
  return KeysTaken();
}

::testing::AssertionResult XClient::TypeWith(Window window, std::uint32_t modifier, std::uint32_t key) {
  xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
  // Modifier down, key down, key up, modifier up, with a pause after each, so the program sees the
  // key while the modifier is held.
  for (const auto& [symbol, down] :
       {std::pair{modifier, true}, std::pair{key, true}, std::pair{key, false}, std::pair{modifier, false}}) {
    if (auto pressed = Press(symbol, down); !pressed) return pressed;
    QThread::msleep(kKeyPauseMs);
  }
  return KeysTaken();
}

::testing::AssertionResult XClient::KeysTaken() {
  // A round trip: the server has taken every key.
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  // The reply itself is thrown away; only the error state of the connection after the round trip
  // matters.
  if (xcb_connection_has_error(connection_)) return ::testing::AssertionFailure() << "the X server went away";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult XClient::Press(std::uint32_t symbol, bool down) {
  // X does not use 0 as a key code, so KeyCode returns it for a symbol that no key types.
  const std::uint8_t code = KeyCode(symbol);
  if (code == 0) return ::testing::AssertionFailure() << "no key types symbol " << std::hex << symbol;
  // XTest fakes the event as if from the keyboard, so it goes to the focused window; the position
  // arguments play no part for keys.
  xcb_test_fake_input(connection_, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE,
                      0, 0, 0);
  // Flushed at once so that each event leaves before the pause that follows it.
  xcb_flush(connection_);
  return ::testing::AssertionSuccess();
}

bool XClient::WindowManagerRunning() {
  // The manager's check window names itself in the same property; a manager that ended
  // leaves the root's property behind, naming a window that is gone.
  const xcb_atom_t check = Atom("_NET_SUPPORTING_WM_CHECK");
  // Reads one WINDOW value; a missing property or one of any other length than 4 bytes counts as
  // none.
  const auto named = [&](Window window) -> Window {
    const auto property = Owned(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!property || xcb_get_property_value_length(property.get()) != 4) return XCB_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(property.get()));
  };
  const Window own = named(Root());
  // The root must name a window that names itself. Example: the root says 0x400001 and 0x400001
  // says 0x400001, so a manager runs; after it ended the query on 0x400001 fails and gives none.
  return own != XCB_NONE && named(own) == own;
}

QRect XClient::ClientRect(Window window) {
  const auto geometry =
      Owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
  const auto place = Owned(xcb_translate_coordinates_reply(
      connection_, xcb_translate_coordinates(connection_, window, Root(), 0, 0), nullptr));
  // Empty when either reply is missing, as for a window that is gone.
  if (!geometry || !place) return {};
  return {place->dst_x, place->dst_y, geometry->width, geometry->height};
}

QRect XClient::FrameRect(Window window) {
  // Under a manager this is the frame; with none it is the window itself.
  const Window top = TopOf(window);
  const auto geometry =
      Owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, top), nullptr));
  if (top == XCB_NONE || !geometry) return {};
  const int border = geometry->border_width;
  // X gives width and height without the border and x, y at its outer corner, so the border is
  // added on both sides: 400×300 with border 1 gives 402×302. The top window's parent is the root,
  // so x and y are root coordinates.
  return {geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border};
}

QRect XClient::ScreenRect() {
  // Read from the setup data the connection got when it opened, so no request is sent.
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  return {0, 0, screen->width_in_pixels, screen->height_in_pixels};
}

std::vector<std::string> XClient::States(Window window) {
  std::vector<std::string> names;
  const auto property = Owned(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 32),
      nullptr));
  if (!property) return names;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(property.get()));
  // The value length is in bytes, so dividing by 4 gives the number of atoms.
  for (int i = 0; i < xcb_get_property_value_length(property.get()) / 4; ++i) {
    // One round trip per atom; an atom whose name cannot be read is left out.
    const auto name =
        Owned(xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atoms[i]), nullptr));
    if (name)
      names.emplace_back(xcb_get_atom_name_name(name.get()), xcb_get_atom_name_name_length(name.get()));
  }
  return names;
}

bool XClient::Iconic(Window window) {
  constexpr std::uint32_t kIconicState = 3;
  const xcb_atom_t state = Atom("WM_STATE");
  const auto property = Owned(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, state, state, 0, 1), nullptr));
  // A window without a 4-byte WM_STATE, such as one the manager does not manage, counts as not
  // iconic.
  return property && xcb_get_property_value_length(property.get()) == 4 &&
         *static_cast<const std::uint32_t*>(xcb_get_property_value(property.get())) == kIconicState;
}

::testing::AssertionResult XClient::Maximise(Window window) {
  // Naming both axes in one message makes the manager maximise in both directions at once.
  constexpr std::uint32_t kAdd = 1;
  return AskManager(window, "_NET_WM_STATE",
                    {kAdd, Atom("_NET_WM_STATE_MAXIMIZED_HORZ"), Atom("_NET_WM_STATE_MAXIMIZED_VERT"), 2});
}

::testing::AssertionResult XClient::Minimise(Window window) {
  constexpr std::uint32_t kIconicState = 3;
  // WM_CHANGE_STATE with the iconic state asks the manager to minimise the window.
  return AskManager(window, "WM_CHANGE_STATE", {kIconicState});
}

::testing::AssertionResult XClient::Close(Window window) {
  // As from a pager or a panel (source 2), at no particular time.
  return AskManager(window, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, 2});
}

::testing::AssertionResult XClient::AskManager(Window window, std::string_view message,
                                               std::initializer_list<std::uint32_t> data) {
  // Zero-initialised, so every data slot the caller does not fill is 0.
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  // Format 32 makes the data five 32-bit words; callers give at most five values.
  event.format = 32;
  event.window = window;
  event.type = Atom(message);
  std::uint32_t* slot = event.data.data32;
  for (const std::uint32_t value : data) *slot++ = value;
  // Sent to the root with substructure redirect and notify, the masks a manager listens on there.
  // The checked request and its check make a round trip, so a refusal such as a bad window comes
  // back here; success only means the server took the message, not that the manager acted on it.
  const auto error =
      Owned(xcb_request_check(connection_, xcb_send_event_checked(connection_, 0, Root(),
                                                                  XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
                                                                      XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                                                                  reinterpret_cast<const char*>(&event))));
  // The error code is a byte; cast to int so it prints as a number, not a character.
  if (error) return ::testing::AssertionFailure() << "the X server refused, error " << int{error->error_code};
  return ::testing::AssertionSuccess();
}

XClient::Window XClient::TopOf(Window window) {
  const Window root = Root();
  // Climbs parent links until the parent is the root. For the root itself the parent is none, so
  // the loop ends and none is returned; so it is for a window that is gone.
  while (window != XCB_NONE) {
    const auto tree = Owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    if (!tree) return XCB_NONE;
    if (tree->parent == root) return window;
    window = tree->parent;
  }
  return XCB_NONE;
}

// Interns the atom, creating it if new; every call is a round trip, nothing is cached.
std::uint32_t XClient::Atom(std::string_view name) {
  const auto atom = Owned(xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()),
      nullptr));
  return atom ? atom->atom : std::uint32_t{XCB_ATOM_NONE};
}

XClient::Window XClient::Root() {
  // The root window of the connection's first screen.
  return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

::testing::AssertionResult XClient::KillClientOf(Window window) {
  // The server closes the connection of the client that created the window, destroying that
  // client's resources with it.
  const auto error = Owned(xcb_request_check(connection_, xcb_kill_client_checked(connection_, window)));
  if (error) return ::testing::AssertionFailure() << "the X server refused, error " << int{error->error_code};
  return ::testing::AssertionSuccess();
}

pid_t XClient::ProcessOf(Window window) {
  const auto property = Owned(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1),
      nullptr));
  // 0 for a window without a 4-byte CARDINAL _NET_WM_PID, such as a frame.
  if (!property || xcb_get_property_value_length(property.get()) != 4) return 0;
  return static_cast<pid_t>(*static_cast<const std::uint32_t*>(xcb_get_property_value(property.get())));
}

bool XClient::Shown(Window window) {
  const auto attributes = Owned(
      xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
  // Viewable means the window and all its ancestors are mapped.
  return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && attributes->override_redirect == 0;
}

std::uint8_t XClient::KeyCode(std::uint32_t symbol) {
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  // Asks for the symbols of every key code the server has; for min 8 and max 255 that is 248
  // codes.
  const int count = setup->max_keycode - setup->min_keycode + 1;
  const auto mapping = Owned(xcb_get_keyboard_mapping_reply(
      connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr));
  if (!mapping) return 0;
  const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
  // The symbols come code by code, per_code to a code, so code index 2 starts at symbols[2 *
  // per_code]; only the first of each code's list is tried, so symbols typed only with Shift are
  // not found.
  const int per_code = mapping->keysyms_per_keycode;
  // The symbol without a modifier: the first of its key code's list.
  for (int code = 0; code < count; ++code)
    if (symbols[code * per_code] == symbol) return static_cast<std::uint8_t>(setup->min_keycode + code);
  // No key code has the symbol first in its list.
  return 0;
}

}  // namespace dorvelle::test
