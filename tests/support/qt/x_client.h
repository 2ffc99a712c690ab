// The test's own connection to an X server: it finds the program's window, types into it
// (XTest) and takes the program's connection away as `xkill -id` does.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <QString>

#include <cstdint>
#include <initializer_list>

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
  // Gives the window the keyboard and types the keys (X key symbols), each pressed and
  // released.
  ::testing::AssertionResult Type(Window window, std::initializer_list<std::uint32_t> keys);
  // Closes the connection of the client that made the window.
  ::testing::AssertionResult KillClientOf(Window window);

 private:
  // The process that made the window, as it says in _NET_WM_PID; 0 when it does not.
  pid_t ProcessOf(Window window);
  bool Viewable(Window window);
  // The first key code that types the symbol, or 0.
  std::uint8_t KeyCode(std::uint32_t symbol);

  xcb_connection_t* connection_;
};

}  // namespace dorvelle::test
