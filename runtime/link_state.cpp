#include "runtime/link_state.h"

#include <condition_variable>
#include <mutex>

namespace emu {
namespace {

// Each kind of waiter sleeps on a condition variable of its own and a change wakes only the
// kinds whose wait it can end: a key press wakes the service thread alone, not the firmware
// waiting for its answer as well, and a message queued for the UI thread wakes only a stop
// that pumps. Every wake-up of a thread that goes back to sleep costs the thread that has
// work a time slice on a busy machine.
enum Waiters : unsigned {
  FirmwareWaiter = 1,  // AwaitHostAnswer, AwaitTimeOrStop
  ServiceWaiter = 2,   // AwaitRequest, AwaitKeyPush
  StopWaiter = 4,      // AwaitWorkerOrPumpUntil
  AllWaiters = 7,
};

struct LinkState {
  std::mutex mutex;
  std::condition_variable firmware_wakes;
  std::condition_variable service_wakes;
  std::condition_variable stop_wakes;
  uint8_t wait_flag = 0;
  uint8_t stop_flag = 0;
  uint8_t stopped_flag = 1;
  uint64_t requests = 0;  // raises of WaitFlag so far
  uint64_t key_pushes = 0;
  uint64_t pump_wakes = 0;
  ParkedTask parked_task = nullptr;
  bool parked_task_requested = false;
  bool key_wait_open = false;      // the service thread waits for the firmware's key
  bool key_wait_answered = false;  // and a pusher answered it
  bool worker_finished[2] = {true, true};
};

LinkState& Link() {
  static LinkState state;
  return state;
}

int Index(Worker worker) {
  return worker == Worker::Firmware ? 0 : 1;
}

void Wake(LinkState& s, unsigned waiters) {
  if (waiters & FirmwareWaiter) s.firmware_wakes.notify_all();
  if (waiters & ServiceWaiter) s.service_wakes.notify_all();
  if (waiters & StopWaiter) s.stop_wakes.notify_all();
}

template <typename Change>
void ChangeAndWake(unsigned waiters, Change change) {
  LinkState& s = Link();
  {
    std::lock_guard lock(s.mutex);
    change(s);
  }
  Wake(s, waiters);
}

}  // namespace

uint8_t WaitFlag() {
  std::lock_guard lock(Link().mutex);
  return Link().wait_flag;
}

uint8_t StopFlag() {
  std::lock_guard lock(Link().mutex);
  return Link().stop_flag;
}

uint8_t StoppedFlag() {
  std::lock_guard lock(Link().mutex);
  return Link().stopped_flag;
}

void RaiseWaitFlag() {
  ChangeAndWake(ServiceWaiter, [](LinkState& s) {
    s.wait_flag = 1;
    ++s.requests;
  });
}

bool AwaitHostAnswer() {
  LinkState& s = Link();
  std::unique_lock lock(s.mutex);
  s.firmware_wakes.wait(lock, [&] { return s.wait_flag == 0 || s.stop_flag != 0; });
  return s.stop_flag != 0;
}

bool AwaitTimeOrStop(LinkClock::time_point until) {
  LinkState& s = Link();
  std::unique_lock lock(s.mutex);
  s.firmware_wakes.wait_until(lock, until, [&] { return s.stop_flag != 0; });
  return s.stop_flag != 0;
}

bool BeginFirmwareRun() {
  LinkState& s = Link();
  std::lock_guard lock(s.mutex);
  if (s.stop_flag != 0) return false;
  s.wait_flag = 0;
  return true;
}

void LowerWaitFlag() {
  ChangeAndWake(FirmwareWaiter, [](LinkState& s) { s.wait_flag = 0; });
}

bool AwaitRequest(uint64_t& served) {
  LinkState& s = Link();
  std::unique_lock lock(s.mutex);
  s.service_wakes.wait(lock, [&] {
    return s.stopped_flag != 0 || s.stop_flag != 0 || (s.wait_flag != 0 && s.requests != served);
  });
  if (s.stopped_flag != 0 || s.stop_flag != 0) return false;
  served = s.requests;
  return true;
}

uint64_t KeyPushCount() {
  std::lock_guard lock(Link().mutex);
  return Link().key_pushes;
}

namespace {

// Takes the asked-for task under the lock and runs it without: the task takes locks of its
// own and may wake other waiters.
void RunParkedTaskLocked(LinkState& s, std::unique_lock<std::mutex>& lock) {
  const ParkedTask task = s.parked_task_requested ? s.parked_task : nullptr;
  s.parked_task_requested = false;
  if (task == nullptr) return;
  lock.unlock();
  task();
  lock.lock();
}

// A pusher's answer counts as a push too, so it ends the wait either way.
KeyPushWait AwaitKeyPushOpen(uint64_t seen, std::optional<LinkClock::time_point> deadline, bool answerable) {
  LinkState& s = Link();
  std::unique_lock lock(s.mutex);
  s.key_wait_answered = false;
  const auto ended = [&] { return s.stop_flag != 0 || s.key_pushes != seen; };
  const auto woken = [&] { return ended() || s.parked_task_requested; };
  for (;;) {
    // Never open while a parked task runs: the firmware must stay parked under it.
    s.key_wait_open = answerable;
    if (deadline) {
      s.service_wakes.wait_until(lock, *deadline, woken);
    } else {
      s.service_wakes.wait(lock, woken);
    }
    s.key_wait_open = false;
    if (ended() || !s.parked_task_requested) break;
    RunParkedTaskLocked(s, lock);
  }
  // Answered before Stopped: the firmware may not have read its key yet, which an empty
  // answer would overwrite.
  if (s.key_wait_answered) return KeyPushWait::Answered;
  if (s.stop_flag != 0) return KeyPushWait::Stopped;
  return s.key_pushes != seen ? KeyPushWait::Pushed : KeyPushWait::TimedOut;
}

}  // namespace

KeyPushWait AwaitKeyPush(uint64_t seen, std::optional<LinkClock::time_point> deadline) {
  return AwaitKeyPushOpen(seen, deadline, false);
}

KeyPushWait AwaitKeyForFirmware(uint64_t seen, LinkClock::time_point deadline) {
  return AwaitKeyPushOpen(seen, deadline, true);
}

bool AnswerKeyWait(const std::function<void()>& write_key) {
  LinkState& s = Link();
  {
    std::lock_guard lock(s.mutex);
    if (!s.key_wait_open || s.stop_flag != 0) return false;
    write_key();
    s.wait_flag = 0;
    s.key_wait_open = false;
    s.key_wait_answered = true;
    ++s.key_pushes;
  }
  // The service thread sleeps on until the firmware's next request or its deadline.
  Wake(s, FirmwareWaiter);
  return true;
}

void RunRequestedParkedTask() {
  LinkState& s = Link();
  std::unique_lock lock(s.mutex);
  RunParkedTaskLocked(s, lock);
}

void SetParkedTask(ParkedTask task) {
  std::lock_guard lock(Link().mutex);
  Link().parked_task = task;
}

void RequestParkedTask() {
  ChangeAndWake(ServiceWaiter, [](LinkState& s) { s.parked_task_requested = true; });
}

void NoteKeyPushed() {
  ChangeAndWake(ServiceWaiter, [](LinkState& s) { ++s.key_pushes; });
}

void ResetWaitFlags() {
  ChangeAndWake(AllWaiters, [](LinkState& s) {
    s.stop_flag = 0;
    s.wait_flag = 0;
  });
}

void SetStoppedFlag(bool stopped) {
  ChangeAndWake(ServiceWaiter, [stopped](LinkState& s) { s.stopped_flag = stopped ? 1 : 0; });
}

void BeginStop() {
  ChangeAndWake(AllWaiters, [](LinkState& s) {
    s.stopped_flag = 1;
    s.stop_flag = 1;
  });
}

void SetWorkerRunning(Worker worker) {
  ChangeAndWake(StopWaiter, [worker](LinkState& s) { s.worker_finished[Index(worker)] = false; });
}

void MarkWorkerFinished(Worker worker) {
  // Woken under the lock: a worker that a stop let go may be the last thread to touch the
  // link, and whoever sees it finished may end the process at once, destroying the link.
  LinkState& s = Link();
  std::lock_guard lock(s.mutex);
  s.worker_finished[Index(worker)] = true;
  s.stop_wakes.notify_all();
}

void WakeThreadWaiters() {
  ChangeAndWake(StopWaiter, [](LinkState& s) { ++s.pump_wakes; });
}

WorkerWait AwaitWorkerOrPumpUntil(Worker worker, uint64_t& pumps_seen, LinkClock::time_point until) {
  LinkState& s = Link();
  std::unique_lock lock(s.mutex);
  const int i = Index(worker);
  s.stop_wakes.wait_until(lock, until, [&] { return s.worker_finished[i] || s.pump_wakes != pumps_seen; });
  if (s.worker_finished[i]) return WorkerWait::Finished;
  if (s.pump_wakes == pumps_seen) return WorkerWait::TimedOut;
  pumps_seen = s.pump_wakes;
  return WorkerWait::Pump;
}

}  // namespace emu
