#include "runtime/emulator_control.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "runtime/emu_memory.h"
#include "runtime/firmware_thread.h"
#include "runtime/host_mailbox.h"
#include "runtime/link_state.h"
#include "runtime/register_file.h"
#include "runtime/startup_registration.h"

namespace emu {
namespace {

struct HandlerSlot {
  ServiceHandlerFunction handler = nullptr;
  void* context = nullptr;
  HostWindow* pump_window = nullptr;
};

std::mutex SlotMutex;
HandlerSlot Slot;

HandlerSlot InstalledSlot() {
  std::lock_guard lock(SlotMutex);
  return Slot;
}

// Holds both new threads until the machine's state is ready, so that both exist before
// either runs; a start that fails half-way lets the first one go without running.
class StartGate {
 public:
  void Close() {
    std::lock_guard lock(mutex_);
    state_ = State::Closed;
  }
  void Open(bool run) {
    {
      std::lock_guard lock(mutex_);
      state_ = run ? State::Run : State::Abandon;
    }
    opened_.notify_all();
  }
  // True when the thread is to run.
  bool Pass() {
    std::unique_lock lock(mutex_);
    opened_.wait(lock, [&] { return state_ != State::Closed; });
    return state_ == State::Run;
  }

 private:
  enum class State { Closed, Run, Abandon };
  std::mutex mutex_;
  std::condition_variable opened_;
  State state_ = State::Closed;
};

StartGate Gate;
std::thread FirmwareThread;
std::thread ServiceThread;
LinkClock::duration StopBound = DefaultStopBound;
// Workers that a stop gave up on, detached and perhaps still running. Touched on the UI
// thread only.
bool Abandoned[2] = {false, false};

int Index(Worker worker) {
  return worker == Worker::Firmware ? 0 : 1;
}

// True while an abandoned worker still runs; forgets it once it has ended.
bool StillRunning(Worker worker) {
  bool& abandoned = Abandoned[Index(worker)];
  if (!abandoned) return false;
  uint64_t pumps = 0;
  abandoned = AwaitWorkerOrPumpUntil(worker, pumps, LinkClock::now()) != WorkerWait::Finished;
  return abandoned;
}

// Named, so that the scheduler's account (top, perf, /proc/<pid>/task) tells the threads apart.
void FirmwareThreadBody() {
  pthread_setname_np(pthread_self(), "firmware");
  if (Gate.Pass()) FirmwareThreadProc();
  MarkWorkerFinished(Worker::Firmware);
}

void ServiceThreadBody() {
  pthread_setname_np(pthread_self(), "service");
  if (Gate.Pass()) ServiceThreadProc();
  MarkWorkerFinished(Worker::Service);
}

// Waits for a worker to end while running the host's pump whenever a message is queued for
// it, so that a Send of the service thread is handled and cannot block the stop. A worker
// still running at the deadline is let go (detached and remembered); false then.
bool WaitThreadPumping(Worker worker, std::thread& thread, LinkClock::time_point deadline) {
  if (!thread.joinable()) return true;
  uint64_t pumps_seen = 0;  // a wake-up from before the stop still gets its pump
  for (;;) {
    switch (AwaitWorkerOrPumpUntil(worker, pumps_seen, deadline)) {
      case WorkerWait::Finished:
        thread.join();
        return true;
      case WorkerWait::Pump:
        if (HostWindow* window = InstalledSlot().pump_window) window->PumpMessages();
        continue;
      case WorkerWait::TimedOut:
        thread.detach();
        Abandoned[Index(worker)] = true;
        return false;
    }
  }
}

}  // namespace

void InstallServiceHandler(ServiceHandlerFunction handler, void* context, HostWindow* pump_window) {
  std::lock_guard lock(SlotMutex);
  Slot = HandlerSlot{handler, context, pump_window};
}

void* InstalledServiceContext() {
  return InstalledSlot().context;
}

void InitEmulatorState() {
  {
    std::lock_guard lock(LcdPlanesMutex());
    HostMailbox = HostMailboxBlock{};
  }
  ResetWaitFlags();
  Regs.SP = StackTop;
  RunStartupRegistration();  // once per process
}

int StartEmulator() {
  if (!StoppedFlag() || FirmwareThread.joinable() || ServiceThread.joinable()) return 0;
  // Two firmware threads on one machine would corrupt it.
  if (StillRunning(Worker::Firmware) || StillRunning(Worker::Service)) return 1;
  Gate.Close();
  SetWorkerRunning(Worker::Firmware);
  try {
    FirmwareThread = std::thread(FirmwareThreadBody);
  } catch (const std::system_error&) {
    MarkWorkerFinished(Worker::Firmware);
    return 1;
  }
  SetWorkerRunning(Worker::Service);
  try {
    ServiceThread = std::thread(ServiceThreadBody);
  } catch (const std::system_error&) {
    MarkWorkerFinished(Worker::Service);
    Gate.Open(false);
    FirmwareThread.join();
    return 1;
  }
  SetStoppedFlag(false);
  InitEmulatorState();
  Gate.Open(true);
  return 0;
}

StopOutcome StopEmulator() {
  if (!StoppedFlag()) {
    BeginStop();
    const LinkClock::time_point deadline = LinkClock::now() + StopBound;
    // The firmware first: once it is gone no new request can reach the service thread. A
    // service thread's waits all end on the stop, so it needs no time of its own.
    WaitThreadPumping(Worker::Firmware, FirmwareThread, deadline);
    WaitThreadPumping(Worker::Service, ServiceThread, std::max(deadline, LinkClock::now() + StopBound / 4));
  }
  return MachineStuck() ? StopOutcome::Stuck : StopOutcome::Stopped;
}

bool MachineStuck() {
  const bool firmware = StillRunning(Worker::Firmware);
  return StillRunning(Worker::Service) || firmware;
}

void SetStopBound(LinkClock::duration bound) {
  StopBound = bound;
}

int ServiceThreadProc() {
  uint64_t served = 0;
  while (AwaitRequest(served)) {
    RunRequestedParkedTask();
    const HandlerSlot slot = InstalledSlot();
    if (slot.handler != nullptr) slot.handler(ServeRequestKind, slot.context);
  }
  return 0;
}

}  // namespace emu
