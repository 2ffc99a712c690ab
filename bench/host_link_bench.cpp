// What the host link costs: the CPU the whole process uses while the calculator waits for a
// key, and the time from a key push to the firmware holding the key.
//
// Prints exactly two lines:
//   idle_cpu_percent <CPU time per wall time, in percent of one core; median of 5 seconds>
//   key_latency_us_median <microseconds from PushKey to the firmware's wait returning>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/emulator_control.h"
#include "runtime/firmware_thread.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "runtime/machine_link.h"

namespace {

using Clock = std::chrono::steady_clock;

template <typename T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double IdleCpuPercent() {
  std::vector<double> percents;
  for (int run = 0; run < 5; ++run) {
    const std::clock_t cpu_start = std::clock();
    const auto wall_start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double cpu = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    const double wall = std::chrono::duration<double>(Clock::now() - wall_start).count();
    percents.push_back(100.0 * cpu / wall);
  }
  return Median(percents);
}

// The firmware side of the latency probe: notes when each key arrives.
std::mutex ArrivalMutex;
std::condition_variable Arrived;
Clock::time_point ArrivalTime;
int Arrivals = 0;

void NoteEveryKey() {
  for (;;) {
    *emu::MailboxRefs.Request = emu::RequestKeyWait;
    emu::WaitTicks(4000);
    if (emu::HostMailbox.bKI == 0) continue;  // the poll gave up without a key
    const auto now = Clock::now();
    {
      std::lock_guard lock(ArrivalMutex);
      ArrivalTime = now;
      ++Arrivals;
    }
    Arrived.notify_all();
  }
}

double KeyLatencyMicroseconds(emu::MachineLink& control) {
  std::vector<double> latencies;
  for (int i = 0; i < 200; ++i) {
    // Let the firmware get back into its key wait and the host into its poll.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    std::unique_lock lock(ArrivalMutex);
    const int before = Arrivals;
    lock.unlock();
    const auto pushed = Clock::now();
    control.PushKey(1, 1);
    lock.lock();
    Arrived.wait(lock, [&] { return Arrivals != before; });
    latencies.push_back(std::chrono::duration<double, std::micro>(ArrivalTime - pushed).count());
  }
  return Median(latencies);
}

}  // namespace

int main() {
  emu::MachineLink control;
  control.Attach(nullptr);

  // The real firmware, idling at its first key wait.
  control.RestartEmulator();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const double idle = IdleCpuPercent();
  emu::StopEmulator();

  emu::SetFirmwareMainRoutine(NoteEveryKey);
  control.RestartEmulator();
  const double latency = KeyLatencyMicroseconds(control);
  emu::StopEmulator();

  std::printf("idle_cpu_percent %.3f\n", idle);
  std::printf("key_latency_us_median %.1f\n", latency);
  return 0;
}
