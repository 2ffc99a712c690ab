// Host tasks run while the firmware is parked: at the next request the service thread serves,
// or inside a key wait, which wakes for the task and then goes on waiting for its key.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "runtime/link_state.h"
#include "tests/support/machine_harness.h"

namespace {

std::atomic<int> Runs{0};
std::atomic<std::thread::id> RanOn{};

void CountingTask() {
  RanOn = std::this_thread::get_id();
  ++Runs;
}

class ParkedTaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    emu::ResetWaitFlags();
    emu::SetParkedTask(CountingTask);
    emu::RunRequestedParkedTask();  // nothing left over from other tests
    Runs = 0;
  }
  void TearDown() override { emu::SetParkedTask(nullptr); }
};

TEST_F(ParkedTaskTest, RunsOnceWhenAskedAndNotOtherwise) {
  emu::RunRequestedParkedTask();
  EXPECT_EQ(Runs, 0);
  emu::RequestParkedTask();
  emu::RequestParkedTask();  // asking twice before it ran is one run
  emu::RunRequestedParkedTask();
  emu::RunRequestedParkedTask();
  EXPECT_EQ(Runs, 1);
  emu::SetParkedTask(nullptr);
  emu::RequestParkedTask();
  emu::RunRequestedParkedTask();
  EXPECT_EQ(Runs, 1);
}

TEST_F(ParkedTaskTest, AKeyWaitRunsTheTaskAndWaitsOnForItsKey) {
  const uint64_t pushes = emu::KeyPushCount();
  std::promise<std::thread::id> waiter;
  auto waiterId = waiter.get_future();
  auto result = std::async(std::launch::async, [&] {
    waiter.set_value(std::this_thread::get_id());
    return emu::AwaitKeyPush(pushes, std::nullopt);
  });
  const std::thread::id id = waiterId.get();
  emu::RequestParkedTask();
  while (Runs == 0) std::this_thread::yield();
  EXPECT_EQ(RanOn.load(), id);
  EXPECT_EQ(result.wait_for(std::chrono::seconds(0)), std::future_status::timeout);  // still waiting
  emu::NoteKeyPushed();
  EXPECT_EQ(result.get(), emu::KeyPushWait::Pushed);
  EXPECT_EQ(Runs, 1);
}

// A calculation that never reads a key: it only hands the host short waits.
void CalculateForever() {
  for (;;) {
    emu::HostMailbox.Request = emu::RequestWake;
    emu::WaitTicks(1);
  }
}

TEST_F(ParkedTaskTest, ACalculationRunsTheTaskAtItsNextWait) {
  dorvelle::test::MachineHarness machine;
  machine.UseFirmwareMain(CalculateForever);
  machine.Start();
  emu::RequestParkedTask();
  while (Runs == 0) std::this_thread::yield();
  EXPECT_NE(RanOn.load(), std::this_thread::get_id());
  machine.Stop();
  EXPECT_EQ(Runs, 1);
}

}  // namespace
