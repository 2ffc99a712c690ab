// Starting, stopping and restarting the machine a thousand times, with the firmware caught in
// every kind of wait, keys queued, and a window whose Send holds the service thread until
// the UI thread pumps. Nothing may hang, and a stop never waits for the key poll.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/emulator_control.h"
#include "runtime/firmware_thread.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "runtime/link_state.h"
#include "runtime/machine_link.h"
#include "tests/support/host_windows.h"
#include "tests/support/machine_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::atomic<int> ParkIn{emu::RequestKeyWait};

std::mutex ParkedMutex;
std::condition_variable ParkedChanged;
bool Parked = false;

// Settles into endless waits of one request kind; every request the host knows is covered,
// and an unknown one as well.
void ParkInOneKindOfWait() {
  const int request = ParkIn.load();
  {
    std::lock_guard lock(ParkedMutex);
    Parked = true;
  }
  ParkedChanged.notify_all();
  if (request == emu::RequestShowText || request == emu::RequestTextKind11)
    std::memcpy(emu::HostMailbox.HostText.data(), "QR", 3);
  for (;;) {
    if (request == emu::RequestBreakCheck) {
      emu::CheckBreakKey();
      continue;
    }
    *emu::MailboxRefs.Request = static_cast<uint8_t>(request);
    emu::WaitTicks(request == emu::RequestKeyWait ? 4000 : 40);
  }
}

bool WaitParked() {
  std::unique_lock lock(ParkedMutex);
  return ParkedChanged.wait_for(lock, milliseconds(2000), [] { return Parked; });
}

void ResetParked() {
  std::lock_guard lock(ParkedMutex);
  Parked = false;
}

// Ends the process, with a message, should the loop hang: a hung stop must fail the test
// rather than wait for the test runner's timeout.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds limit)
      : thread_([this, limit] {
          std::unique_lock lock(mutex_);
          if (!done_cv_.wait_for(lock, limit, [&] { return done_; })) {
            std::fprintf(stderr, "start/stop stress hung at round %d\n", round.load());
            std::abort();
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_all();
    thread_.join();
  }
  std::atomic<int> round{0};

 private:
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::thread thread_;
};

TEST(StartStopStressTest, AThousandStartsStopsAndRestartsNeverHang) {
  dorvelle::test::ResetMachine();
  emu::SetFirmwareMainRoutine(ParkInOneKindOfWait);
  dorvelle::test::BlockingWindow window;
  emu::MachineLink control;
  control.Attach(&window);

  const int kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  constexpr int Rounds = 1000;
  std::vector<double> stop_ms;
  stop_ms.reserve(Rounds);
  Watchdog watchdog(std::chrono::seconds(240));
  for (int i = 0; i < Rounds; ++i) {
    watchdog.round = i;
    ParkIn = kinds[i % std::size(kinds)];
    ResetParked();
    if (i % 3 == 0) {
      control.RestartEmulator();
    } else {
      ASSERT_EQ(emu::StartEmulator(), 0);
    }
    ASSERT_EQ(emu::StartEmulator(), 0) << "starting a running machine changes nothing";
    for (int k = 0; k < (i * 7) % 40; ++k) control.PushKey(1 << (k % 8), 1 << ((k + i) % 8));
    // Most rounds stop the firmware inside its wait; some stop it before it ran at all.
    if (i % 5 != 0) {
      ASSERT_TRUE(WaitParked()) << "round " << i;
    }
    if (i % 4 == 1) window.PumpMessages();  // now and then the UI thread is free

    const auto start = Clock::now();
    emu::StopEmulator();
    stop_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    ASSERT_EQ(emu::StoppedFlag(), 1) << "round " << i;
    ASSERT_EQ(emu::WaitFlag(), 0) << "round " << i;
    ASSERT_EQ(window.WaitingSends(), 0) << "round " << i;
    emu::StopEmulator();  // a stopped machine stays as it is
  }
  std::sort(stop_ms.begin(), stop_ms.end());
  const double median = stop_ms[stop_ms.size() / 2];
  const double slowest = stop_ms.back();
  RecordProperty("stop_ms_median", std::to_string(median));
  RecordProperty("stop_ms_max", std::to_string(slowest));
  std::printf("stop: median %.3f ms, slowest %.3f ms\n", median, slowest);
  // The key poll would hold a stop for up to 540 ms.
  EXPECT_LT(slowest, 300.0);
  emu::SetFirmwareMainRoutine(nullptr);
}

}  // namespace
