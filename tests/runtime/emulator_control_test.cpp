/*
 * Exercises starting, stopping and restarting the emulator through a MachineLink attached to a
 * recording or blocking test window, often with a replacement firmware main routine. Each test
 * reads where the firmware thread has got to from window messages (sent or posted redraws, text
 * window messages) and from the global flags StoppedFlag, WaitFlag and MachineStuck. The fixture's
 * TearDown puts back the default firmware routine and stop bound after every test.
 * BusyUntilReleased and its two atomics let a test hold the firmware thread outside any wait and
 * then let it end.
 */
#include "runtime/emulator_control.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "runtime/emu_memory.h"
#include "runtime/firmware_thread.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "runtime/link_state.h"
#include "runtime/machine_link.h"
#include "runtime/register_file.h"
#include "runtime/startup_registration.h"
#include "tests/support/host_windows.h"
#include "tests/support/machine_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using dorvelle::test::BlockingWindow;
using dorvelle::test::MachineTest;
using dorvelle::test::RecordingWindow;
using dorvelle::test::WindowMessage;
using emu::HostMailbox;
using std::chrono::milliseconds;

// True once a redraw was sent rather than posted; the tests wait for it as the sign that the
// firmware has reached its key wait.
bool HasKeyWaitRedraw(const std::vector<WindowMessage>& messages) {
  for (const WindowMessage& m : messages)
    if (m.message == emu::LcdRedrawMessage && m.sent) return true;
  return false;
}

// Counts calls of TextThenLongWait across restarts, so only the very first run publishes the QR
// text.
int TextRuns = 0;

// On its first run publishes a text; then waits for one key, asks for a redraw (the posted
// redraw tells the test it got there) and sits in a ten-second plain wait, so that keys
// pushed now stay in the queue.
void TextThenLongWait() {
  // Post-increment: the first call sees 0 and publishes the text, every later call skips it.
  if (TextRuns++ == 0) {
    // Three bytes copy "QR" together with its terminator.
    std::memcpy(HostMailbox.HostText.data(), "QR", 3);
    HostMailbox.Request = emu::RequestShowText;
    // One tick gives the host time to serve the show-text request before Request is overwritten by
    // the key wait.
    emu::WaitTicks(1);
  }
  HostMailbox.Request = emu::RequestKeyWait;
  emu::WaitTicks(4000);
  HostMailbox.Request = emu::RequestRedraw;
  emu::WaitTicks(4);
  HostMailbox.Request = emu::RequestPlainWait;
  emu::WaitTicks(80000);
}

// Matches the posted redraw of RequestRedraw in TextThenLongWait, which comes only after the key
// wait has ended.
bool HasPostedRedraw(const std::vector<WindowMessage>& messages) {
  for (const WindowMessage& m : messages)
    if (m.message == emu::LcdRedrawMessage && !m.sent) return true;
  return false;
}

class EmulatorControlTest : public MachineTest {
 protected:
  // Tests that swap the firmware routine or shorten the stop bound would otherwise leave them set
  // for later tests.
  void TearDown() override {
    emu::SetFirmwareMainRoutine(nullptr);
    emu::SetStopBound(emu::DefaultStopBound);
  }
};

// Shared between the firmware thread and the test thread, hence atomic: the first is set by the
// firmware, the second by the test.
std::atomic<bool> BusyEntered{false};
std::atomic<bool> BusyReleased{false};

// A calculation that reaches no wait, as a digit loop over damaged RAM once did, until the
// test lets it go.
void BusyUntilReleased() {
  // Lets the test know that the firmware thread is inside this routine before it tries to stop it.
  BusyEntered = true;
  while (!BusyReleased) std::this_thread::yield();
}

// Polls `done` for up to ten seconds.
template <typename Done>
bool Eventually(Done done) {
  // Returns true as soon as done() holds, polling every 5 ms, and false once ten seconds have
  // passed.
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(milliseconds(5));
  }
  return true;
}

TEST_F(EmulatorControlTest, StartRunsTheFirmwareToItsFirstKeyWaitAndStopEndsIt) {
  RecordingWindow window;
  emu::MachineLink control;
  control.Attach(&window);
  // Before any start the machine reports itself stopped.
  EXPECT_EQ(emu::StoppedFlag(), 1);
  EXPECT_EQ(emu::StartEmulator(), 0);
  EXPECT_EQ(emu::StoppedFlag(), 0);
  ASSERT_TRUE(window.WaitFor(HasKeyWaitRedraw));
  // A start while the machine runs returns 0 and does not start a second firmware.
  EXPECT_EQ(emu::StartEmulator(), 0) << "a running machine is left alone";
  EXPECT_EQ(emu::WaitFlag(), 1) << "the firmware waits for a key";

  // The stop is timed: it must return within 250 ms even though the firmware sits in a key wait.
  const auto start = Clock::now();
  emu::StopEmulator();
  EXPECT_LT(Clock::now() - start, milliseconds(250)) << "the key poll does not hold the stop";
  EXPECT_EQ(emu::StoppedFlag(), 1);
  EXPECT_EQ(emu::WaitFlag(), 0);
  // A stop on a stopped machine leaves the flags as they are.
  emu::StopEmulator();  // stopped: nothing happens
  EXPECT_EQ(emu::StoppedFlag(), 1);
}

TEST_F(EmulatorControlTest, RestartEmptiesQueuePlanesPictureAndTextAndClosesTheTextWindow) {
  emu::SetFirmwareMainRoutine(TextThenLongWait);
  RecordingWindow window;
  emu::MachineLink control;
  control.Attach(&window);
  // RestartEmulator also starts the machine, so no StartEmulator call is needed.
  control.RestartEmulator();
  ASSERT_TRUE(window.WaitFor(HasKeyWaitRedraw));
  // A restart first closes the text window (0, 0); the firmware's show-text request then opens it
  // with kind QR.
  EXPECT_EQ(window.Messages().front(), (WindowMessage{emu::TextWindowMessage, 0, 0, true}));
  EXPECT_EQ(window.Messages()[1], (WindowMessage{emu::TextWindowMessage, 1, emu::TextKindQr, true}));
  control.PushKey(1, 1);  // ends the key wait; the firmware goes on to its long wait
  // The posted redraw means the firmware is in its ten-second plain wait, so the next keys stay
  // queued.
  ASSERT_TRUE(window.WaitFor(HasPostedRedraw));
  for (int i = 0; i < 3; ++i) control.PushKey(2, 2);
  {
    // Both LCD planes are written under their mutex, the same lock the firmware takes when it
    // draws.
    std::lock_guard lock(emu::LcdPlanesMutex());
    emu::LcdArea[100] = 0xFF;
    HostMailbox.LcdPlane2[100] = 0xFF;
  }
  // Builds Pixels from the planes, so that the restart's clearing of the picture can be checked.
  control.DecodeLcdPlanes();
  emu::EmuRam[0x100] = 0x42;
  window.ClearMessages();

  control.RestartEmulator();
  EXPECT_EQ(window.Messages().front(), (WindowMessage{emu::TextWindowMessage, 0, 0, true}));
  EXPECT_EQ(control.KeyCount(), 0);
  EXPECT_FALSE(control.PendingText().has_value());
  const emu::PixelBuffer pixels = control.Pixels();
  // Each LcdArea byte holds 8 pixels, 32 bytes to a row: byte 100 is row 100 / 32 = 3, byte 4 of
  // that row, first pixel 4 * 8 = 32, so index 3 * PixelStride + 32.
  EXPECT_EQ(pixels[(100 / 32) * emu::PixelStride + (100 % 32) * 8], 0);
  emu::StopEmulator();
  EXPECT_EQ(emu::LcdArea[100], 0);
  EXPECT_EQ(HostMailbox.LcdPlane2[100], 0);
  EXPECT_EQ(emu::EmuRam[0x100], 0x42) << "the RAM survives a restart";
}

// A BlockingWindow holds a sent message until the UI thread pumps it, so the firmware is stuck
// inside a send; StopEmulator must pump that send or it would wait forever.
TEST_F(EmulatorControlTest, StopPumpsASendThatWaitsForTheUiThread) {
  BlockingWindow window;
  emu::MachineLink control;
  control.Attach(&window);
  ASSERT_EQ(emu::StartEmulator(), 0);
  ASSERT_TRUE(window.WaitForBlockedSend());
  const auto start = Clock::now();
  emu::StopEmulator();
  EXPECT_LT(Clock::now() - start, milliseconds(250));
  EXPECT_EQ(window.WaitingSends(), 0);
  EXPECT_TRUE(HasKeyWaitRedraw(window.Messages()));
}

// Leaving the scope destroys the attached MachineLink, which must stop the machine and leave no
// service context installed.
TEST_F(EmulatorControlTest, DestroyingTheAttachedControlStopsTheMachine) {
  RecordingWindow window;
  {
    emu::MachineLink control;
    control.Attach(&window);
    ASSERT_EQ(emu::StartEmulator(), 0);
    ASSERT_TRUE(window.WaitFor(HasKeyWaitRedraw));
  }
  EXPECT_EQ(emu::StoppedFlag(), 1);
  EXPECT_EQ(emu::InstalledServiceContext(), nullptr);
}

// Uses no fixture: constructing a MachineLink alone, without Attach, registers the tables and
// resets the mailbox, the stack pointer (to 0xF000) and the wait and stop flags.
TEST(EmulatorStateTest, TheControlRegistersTheTablesAndResetsTheMachinesSharedState) {
  HostMailbox.Request = 7;
  HostMailbox.LcdPlane2[5] = 1;
  emu::Regs.SP = 0xE000;
  emu::MachineLink control;
  EXPECT_TRUE(emu::TablesRegistered);
  EXPECT_EQ(HostMailbox.Request, 0);
  EXPECT_EQ(HostMailbox.LcdPlane2[5], 0);
  EXPECT_EQ(emu::Regs.SP, 0xF000);
  EXPECT_EQ(emu::WaitFlag(), 0);
  EXPECT_EQ(emu::StopFlag(), 0);
}

TEST_F(EmulatorControlTest, AFirmwareThatReachesNoWaitIsLetGoAtTheBoundAndNothingStartsBesideIt) {
  // A 100 ms bound keeps the stuck stop short.
  emu::SetStopBound(milliseconds(100));
  BusyEntered = false;
  BusyReleased = false;
  emu::SetFirmwareMainRoutine(BusyUntilReleased);
  RecordingWindow window;
  emu::MachineLink control;
  control.Attach(&window);
  ASSERT_EQ(emu::StartEmulator(), 0);
  ASSERT_TRUE(Eventually([] { return BusyEntered.load(); }));

  // Returning at all proves the bound: the firmware runs on until it is released.
  EXPECT_EQ(emu::StopEmulator(), emu::StopOutcome::Stuck);
  EXPECT_TRUE(emu::MachineStuck());
  EXPECT_EQ(emu::StoppedFlag(), 1);
  EXPECT_EQ(emu::StopEmulator(), emu::StopOutcome::Stuck) << "a second stop still finds it running";
  // With the default routine back, any start that got through would run the real firmware, so the
  // refusals below show the start is blocked by the stuck thread, not by the routine.
  emu::SetFirmwareMainRoutine(nullptr);
  EXPECT_EQ(emu::StartEmulator(), 1) << "no second firmware beside the first";
  EXPECT_FALSE(control.RestartEmulator());
  EXPECT_EQ(emu::StoppedFlag(), 1);

  // Once released, the firmware thread ends on its own and MachineStuck clears.
  BusyReleased = true;
  ASSERT_TRUE(Eventually([] { return !emu::MachineStuck(); }));
  EXPECT_EQ(emu::StopEmulator(), emu::StopOutcome::Stopped);
  window.ClearMessages();
  // After the old thread has ended, a restart runs the real firmware up to its key wait.
  ASSERT_TRUE(control.RestartEmulator()) << "once it has ended, the machine starts again";
  EXPECT_TRUE(window.WaitFor(HasKeyWaitRedraw));
  EXPECT_EQ(emu::StopEmulator(), emu::StopOutcome::Stopped);
}

}  // namespace
