/*
 * RecordingWindow logs each message under a mutex and wakes waiters after every change.
 * BlockingWindow has its own mutex and condition variable. A Send from any thread but its creator
 * is queued and blocks until the creator calls PumpMessages, which replays the message through
 * RecordingWindow::Send and marks it handled.
 */
#include "tests/support/host_windows.h"

#include "runtime/link_state.h"

namespace dorvelle::test {

void RecordingWindow::Send(unsigned message, uintptr_t wparam, intptr_t lparam) {
  const WindowMessage m{message, wparam, lparam, true};
  Record(m);
  // The hook runs after the message is in the record, so a waiter woken by the hook already sees
  // it.
  OnSent(m);
}

void RecordingWindow::Post(unsigned message, uintptr_t wparam, intptr_t lparam) {
  Record(WindowMessage{message, wparam, lparam, false});
}

void RecordingWindow::Record(const WindowMessage& m) {
  {
    std::lock_guard lock(mutex_);
    messages_.push_back(m);
  }
  // The waiters are woken after the lock is released.
  changed_.notify_all();
}

std::vector<WindowMessage> RecordingWindow::Messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

void RecordingWindow::ClearMessages() {
  std::lock_guard lock(mutex_);
  messages_.clear();
}

bool RecordingWindow::WaitFor(const std::function<bool(const std::vector<WindowMessage>&)>& done,
                              std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return done(messages_); });
}

void BlockingWindow::Send(unsigned message, uintptr_t wparam, intptr_t lparam) {
  if (std::this_thread::get_id() == ui_thread_) {
    RecordingWindow::Send(message, wparam, lparam);
    return;
  }
  // The entry lives on the sending thread's stack. The queue's pointer to it stays valid because
  // this thread does not return until the entry is handled.
  Waiting waiting{WindowMessage{message, wparam, lparam, true}};
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back(&waiting);
  }
  changed_.notify_all();
  emu::WakeThreadWaiters();
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return waiting.handled; });
}

void BlockingWindow::PumpMessages() {
  std::unique_lock lock(mutex_);
  while (!waiting_.empty()) {
    Waiting* w = waiting_.front();
    waiting_.pop_front();
    // The lock is dropped while the message is handled, so other threads can queue Sends
    // meanwhile; the same loop handles them.
    lock.unlock();
    RecordingWindow::Send(w->message.message, w->message.wparam, w->message.lparam);
    lock.lock();
    w->handled = true;
  }
  lock.unlock();
  // One wake after the loop releases every sender whose entry was marked handled.
  changed_.notify_all();
}

int BlockingWindow::WaitingSends() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(waiting_.size());
}

bool BlockingWindow::WaitForBlockedSend(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return !waiting_.empty(); });
}

}  // namespace dorvelle::test
