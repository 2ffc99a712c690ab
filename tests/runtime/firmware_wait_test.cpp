/*
 * Tests WaitTicks, CheckBreakKey and ProcessClockMs against a host reduced to a thread. ServeWith
 * starts that thread: it calls AwaitRequest in a loop and runs `serve` for each raised request,
 * and `serve` ends the wait with LowerWaitFlag. TearDown calls BeginStop, which ends the loop, and
 * then joins the thread. Requests 1, 2, 3, 4 and 8 end as soon as they are answered; other
 * requests last their whole delay; a stop ends either kind by throwing MachineStop.
 */
#include "runtime/firmware_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "firmware/system/admin_mcs.h"
#include "runtime/host_mailbox.h"
#include "runtime/link_state.h"
#include "tests/support/machine_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The host side of the wait reduced to its protocol: a thread that serves every raised
// request with `serve` until the test ends.
class FirmwareWaitTest : public dorvelle::test::MachineTest {
 protected:
  // Clears the mailbox and wait flags and marks the machine running, so every test starts its
  // waits on a running machine.
  void SetUp() override {
    MachineTest::SetUp();
    emu::HostMailbox = {};
    emu::ResetWaitFlags();
    emu::SetStoppedFlag(false);
  }
  // BeginStop has to come before the join, since it is what makes AwaitRequest return false and
  // lets the host loop end.
  void TearDown() override {
    emu::BeginStop();
    if (host_.joinable()) host_.join();
    emu::ResetWaitFlags();
  }

  void ServeWith(std::function<void()> serve) {
    // The lambda copies `serve` so the thread keeps it after ServeWith returns.
    host_ = std::thread([serve] {
      uint64_t served = 0;
      while (emu::AwaitRequest(served)) serve();
    });
  }

  std::thread host_;
};

milliseconds TimeOf(const std::function<void()>& f) {
  const auto start = Clock::now();
  f();
  return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

TEST_F(FirmwareWaitTest, AnsweredRequestsEndWithTheAnswerNotTheDeadline) {
  ServeWith([] {
    emu::HostMailbox.bKI = 4;
    emu::HostMailbox.bKO = 16;
    emu::LowerWaitFlag();
  });
  for (uint8_t request : {1, 2, 3, 4, 8}) {
    emu::HostMailbox.bKI = 0;
    emu::HostMailbox.Request = request;
    // 4000 ticks would be a 500 ms delay if the deadline applied.
    const auto took = TimeOf([] { emu::WaitTicks(4000, 0.125); });
    EXPECT_LT(took, milliseconds(400)) << int{request};
    EXPECT_EQ(emu::HostMailbox.bKI, 4) << int{request};
    EXPECT_EQ(emu::WaitFlag(), 0) << int{request};
  }
}

TEST_F(FirmwareWaitTest, OtherRequestsLastTheirDelayEvenWhenAnsweredAtOnce) {
  ServeWith([] { emu::LowerWaitFlag(); });
  struct Case {
    uint8_t request;
    unsigned ticks;
    milliseconds at_least;
  };
  // At 0.125 ms a tick, 40 ticks last 5 ms and 80 ticks 10 ms, even though the host answers at
  // once.
  const Case cases[] = {
      {7, 1, milliseconds(1)}, {5, 4, milliseconds(1)}, {0, 40, milliseconds(5)}, {9, 80, milliseconds(10)}};
  for (const Case& c : cases) {
    emu::HostMailbox.Request = c.request;
    EXPECT_GE(TimeOf([&] { emu::WaitTicks(c.ticks, 0.125); }), c.at_least) << int{c.request};
    EXPECT_EQ(emu::WaitFlag(), 0);
  }
}

TEST_F(FirmwareWaitTest, StopEndsAKeyWaitAndTheDelayOfAnyOtherRequest) {
  for (uint8_t request : {1, 7}) {
    emu::ResetWaitFlags();
    emu::SetStoppedFlag(false);
    emu::HostMailbox.Request = request;
    // A host that never answers but stops the machine once the firmware waits.
    ServeWith([] { emu::BeginStop(); });
    bool stopped = false;
    // 80000 ticks: ten seconds of delay for request 7, had the stop not ended it.
    const auto took = TimeOf([&] {
      try {
        emu::WaitTicks(80000, 0.125);
      } catch (const emu::MachineStop&) {
        stopped = true;
      }
    });
    // Joined before the next pass, because assigning a new thread to a joinable std::thread calls
    // std::terminate.
    host_.join();
    EXPECT_TRUE(stopped) << int{request};
    EXPECT_LT(took, milliseconds(5000)) << int{request};
    EXPECT_EQ(emu::WaitFlag(), 0) << int{request};
  }
}

// The host sees RequestBreakCheck and writes its answer into Request; CheckBreakKey returns that
// answer and leaves Request at 0.
TEST_F(FirmwareWaitTest, BreakCheckTakesTheHostsAnswer) {
  uint8_t answer = 0;
  ServeWith([&answer] {
    EXPECT_EQ(emu::HostMailbox.Request, emu::RequestBreakCheck);
    emu::HostMailbox.Request = answer;
    emu::LowerWaitFlag();
  });
  fw::LastKey = 0x2020;
  // An answer of 0 leaves LastKey untouched.
  EXPECT_EQ(emu::CheckBreakKey(), 0);
  EXPECT_EQ(fw::LastKey, 0x2020);
  EXPECT_EQ(emu::HostMailbox.Request, 0);

  answer = 1;
  EXPECT_EQ(emu::CheckBreakKey(), 1);
  // An answer of 1 stores the key 0x1004 in LastKey at 0x91E4, low byte 0x04 at the lower address.
  EXPECT_EQ(fw::LastKey, 0x1004);
  EXPECT_EQ(fw::LastKey.Address(), 0x91E4);
  EXPECT_EQ(emu::EmuRam[0x91E4 - 0x9000], 0x04) << "the row byte comes first";
  EXPECT_EQ(emu::HostMailbox.Request, 0);
}

TEST_F(FirmwareWaitTest, ProcessClockIsMonotonicMilliseconds) {
  const int64_t first = emu::ProcessClockMs();
  std::this_thread::sleep_for(milliseconds(3));
  // At least 3 ms must pass over a 3 ms sleep, and the clock never reads below zero.
  EXPECT_GE(emu::ProcessClockMs() - first, 3);
  EXPECT_GE(first, 0);
}

}  // namespace
