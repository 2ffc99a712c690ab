// The test's own connection to an X server: it finds the program's windows, types into them
// (XTest), asks the window manager what a person asks of it (maximise, minimise, close),
// reads where the windows and their frames lie, and takes the program's connection away as
// `xkill -id` does.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <QRect>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct xcb_connection_t;

namespace dorvelle::test {

class XClient {
 public:
  using Window = std::uint32_t;

  explicit XClient(const QString& display);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  // Waits until the process shows a top-level window, and gives it.
  ::testing::AssertionResult WaitForWindowOf(pid_t pid, Window& window);
  // The top-level windows that the process shows, framed or not; not its menus.
  std::vector<Window> WindowsOf(pid_t pid);
  // Gives the window the keyboard and types the keys (X key symbols), each pressed and
  // released.
  ::testing::AssertionResult Type(Window window, std::initializer_list<std::uint32_t> keys);
  // Types the key while the modifier (a key symbol too) is held down.
  ::testing::AssertionResult TypeWith(Window window, std::uint32_t modifier, std::uint32_t key);

  // True while a window manager (as EWMH has it) manages the screen.
  bool WindowManagerRunning();
  // The window's client area, and the frame that the manager drew around it (the client
  // area where none did), in root coordinates; empty once the window is gone.
  QRect ClientRect(Window window);
  QRect FrameRect(Window window);
  // The root window's size.
  QRect ScreenRect();
  // The window's _NET_WM_STATE, as atom names ("_NET_WM_STATE_MAXIMIZED_VERT", ...).
  std::vector<std::string> States(Window window);
  // True while the window is minimised (its WM_STATE iconic).
  bool Iconic(Window window);
  // Asks the manager, as a pager or a panel does, to maximise, to minimise, or to close
  // the window.
  ::testing::AssertionResult Maximise(Window window);
  ::testing::AssertionResult Minimise(Window window);
  ::testing::AssertionResult Close(Window window);
  // Closes the connection of the client that made the window.
  ::testing::AssertionResult KillClientOf(Window window);

 private:
  // The process that made the window, as it says in _NET_WM_PID; 0 when it does not.
  pid_t ProcessOf(Window window);
  // The shown windows of the process below `parent`, depth first: the root's children
  // where no manager runs, inside its frames where one does.
  void CollectWindowsOf(pid_t pid, Window parent, std::vector<Window>& found);
  // The ancestor of the window that is a child of the root: its frame, or itself.
  Window TopOf(Window window);
  std::uint32_t Atom(std::string_view name);
  Window Root();
  // A client message about `window` to the root, which the manager takes.
  ::testing::AssertionResult AskManager(Window window, std::string_view message,
                                        std::initializer_list<std::uint32_t> data);
  ::testing::AssertionResult Press(std::uint32_t symbol, bool down);
  // After a round trip: the server has taken every key sent before.
  ::testing::AssertionResult KeysTaken();
  // Viewable, and no menu or tooltip (which the manager leaves alone).
  bool Shown(Window window);
  // The first key code that types the symbol, or 0.
  std::uint8_t KeyCode(std::uint32_t symbol);

  xcb_connection_t* connection_;
};

}  // namespace dorvelle::test
