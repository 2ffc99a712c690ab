// An X server of the test's own, virtual (Xvfb), on a display that no other server uses, for
// tests of the program on a real window system.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

namespace dorvelle::test {

class VirtualXServer {
 public:
  // False where Xvfb is not installed.
  static bool Installed();

  VirtualXServer() = default;
  // Ends the server when it still runs.
  ~VirtualXServer();
  VirtualXServer(const VirtualXServer&) = delete;
  VirtualXServer& operator=(const VirtualXServer&) = delete;

  // Starts it and waits until it takes connections.
  ::testing::AssertionResult Start();
  // ":N", for DISPLAY.
  QString Display() const { return display_; }
  // Ends it (SIGTERM) and waits until it has gone: every client has lost its connection.
  ::testing::AssertionResult End();

 private:
  QProcess server_;
  QString display_;
};

}  // namespace dorvelle::test
