// Stand-ins for the host window in headless tests: one that records what the service thread
// sends and posts, and one whose Send blocks until the test's "UI thread" pumps it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/host_window.h"

namespace dorvelle::test {

struct WindowMessage {
  unsigned message;
  uintptr_t wparam;
  intptr_t lparam;
  bool sent;  // Send rather than Post

  bool operator==(const WindowMessage&) const = default;
};

// Handles every message at once on the calling thread and keeps a record of it.
class RecordingWindow : public emu::HostWindow {
 public:
  void Send(unsigned message, uintptr_t wparam, intptr_t lparam) override;
  void Post(unsigned message, uintptr_t wparam, intptr_t lparam) override;
  void PumpMessages() override {}

  std::vector<WindowMessage> Messages() const;
  void ClearMessages();
  // Until `done` holds for the record; false when the timeout passed first.
  bool WaitFor(const std::function<bool(const std::vector<WindowMessage>&)>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

 protected:
  void Record(const WindowMessage& m);
  // Runs on the thread that sent the message, after it was recorded.
  virtual void OnSent(const WindowMessage&) {}

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<WindowMessage> messages_;
};

// A window whose Send from another thread waits until the owning thread pumps: a UI thread
// that is busy elsewhere. The thread that creates it is its UI thread.
class BlockingWindow : public RecordingWindow {
 public:
  void Send(unsigned message, uintptr_t wparam, intptr_t lparam) override;
  void PumpMessages() override;
  // Sends waiting for a pump right now.
  int WaitingSends() const;
  // Until a Send waits for the pump (or the timeout passed).
  bool WaitForBlockedSend(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

 private:
  struct Waiting {
    WindowMessage message;
    bool handled = false;
  };
  const std::thread::id ui_thread_ = std::this_thread::get_id();
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::deque<Waiting*> waiting_;
};

}  // namespace dorvelle::test
