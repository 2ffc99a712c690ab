// The headless machine with small firmware stand-ins: what the firmware shows reaches the
// test, and typed keys reach the firmware one key wait at a time.
#include "tests/support/machine_harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "runtime/emu_memory.h"
#include "runtime/emulator_control.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "runtime/host_report.h"
#include "runtime/ram_areas.h"

namespace {

using dorvelle::test::KeyPairOf;
using dorvelle::test::MachineHarness;
using dorvelle::test::WindowMessage;

// The firmware stand-ins record what they received in APPWORK: a count, then the pairs.
constexpr int KeysReceived = 0;
// Key n's pair goes to bytes 2 + 2n (bKI) and 3 + 2n (bKO).
constexpr int FirstPair = 2;

// Raises a key wait on each pass and then logs the host's bKI and bKO; the loop has no exit, so it
// ends only when a stop makes WaitTicks throw.
void KeyWaitsForever() {
  for (;;) {
    *emu::MailboxRefs.Request = emu::RequestKeyWait;
    emu::WaitTicks(4000);
    // The post-increment returns the old count, which is the slot of the key just received.
    const int n = emu::APPWORK[KeysReceived]++;
    emu::APPWORK[FirstPair + 2 * n] = emu::HostMailbox.bKI;
    emu::APPWORK[FirstPair + 2 * n + 1] = emu::HostMailbox.bKO;
  }
}

// Lights indicator 0 and byte 32 in both planes under the plane mutex, publishes "1+2" with marker
// 0x33 and builds the report before it starts echoing keys.
void ShowThenEchoKeys() {
  {
    std::lock_guard lock(emu::LcdPlanesMutex());
    emu::LcdArea[0] = 0x01;  // indicator 0
    emu::LcdArea[32] = 0xF0;
    emu::HostMailbox.LcdPlane2[32] = 0x3C;
  }
  std::memcpy(emu::HostMailbox.ReportText.data(), "1+2", 4);
  emu::HostMailbox.ReportMarker[0] = 0x33;
  emu::BuildHostReport();
  KeyWaitsForever();
}

void BreakLoopThenKeyWaits() {
  // Starts at 1 so the stored count includes the call that answered nonzero.
  int checks = 1;
  while (emu::CheckBreakKey() == 0) ++checks;
  emu::APPWORK[100] = static_cast<uint8_t>(checks);
  KeyWaitsForever();
}

TEST(MachineHarnessTest, ReadsWhatTheFirmwareShowsAndReports) {
  MachineHarness machine;
  machine.UseFirmwareMain(ShowThenEchoKeys);
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  // Row 1 shows byte 32 of both planes together, 0xF0 in the first and 0x3C in the second.
  EXPECT_EQ(machine.ScreenArt(0, 2), "       .\n..##oo\n");
  EXPECT_EQ(machine.ReportText(), "1+2");
  EXPECT_EQ(machine.ReportMarker(), (std::array<uint8_t, 4>{0x33, 0xFF, 0x00, 0x08}));
  EXPECT_EQ(machine.StatusRecord()[0], 0x11);
  EXPECT_EQ(machine.StatusRecord()[20], 1) << "indicator 0 is lit";
  // The last message is a sent redraw, the one for the key wait the firmware is sitting in.
  EXPECT_EQ(machine.Window().Messages().back(), (WindowMessage{emu::LcdRedrawMessage, 0, 0, true}));
}

TEST(MachineHarnessTest, TypedKeysArriveInOrderOnePerKeyWait) {
  MachineHarness machine;
  machine.UseFirmwareMain(KeyWaitsForever);
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  for (int key : {35, 11, 84}) machine.Press(key);
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(emu::APPWORK[KeysReceived], 3);
  // Keys 35, 11 and 84 arrive in the order they were typed, as the pairs (4, 16), (1, 1) and (128,
  // 8).
  const uint8_t expected[] = {4, 16, 1, 1, 128, 8};
  EXPECT_EQ(std::memcmp(&emu::APPWORK[FirstPair], expected, sizeof expected), 0);
  // Four key waits: three answered and one still open.
  EXPECT_EQ(machine.KeyWaits(), 4);
  EXPECT_EQ(machine.Control().KeyCount(), 0);
}

TEST(MachineHarnessTest, BreakCheckLosesTheKeyAheadOfAcAndAcEmptiesTheQueue) {
  MachineHarness machine;
  machine.UseFirmwareMain(BreakLoopThenKeyWaits);
  // Typed during the calculation: 1, AC, 2.
  for (int key : {11, 35, 12}) machine.Control().PushKey(KeyPairOf(key).bKI, KeyPairOf(key).bKO);
  ASSERT_EQ(emu::StartEmulator(), 0);  // a start, unlike a restart, keeps the queue
  ASSERT_TRUE(machine.WaitUntilIdle());
  // The first break check takes key 1 and answers 0; the second takes AC and answers 1, so the
  // loop ran two checks.
  EXPECT_EQ(emu::APPWORK[100], 2) << "the first check took 1, the second AC";
  EXPECT_EQ(machine.Variable("LastKey"), 0x1004u);
  EXPECT_EQ(machine.Control().KeyCount(), 0) << "2 went with AC";
  // With the queue emptied by AC, the key waits afterwards have received nothing.
  EXPECT_EQ(emu::APPWORK[KeysReceived], 0);
}

TEST(MachineHarnessTest, KeysByTheirNamesOnTheFace) {
  MachineHarness machine;
  machine.UseFirmwareMain(KeyWaitsForever);
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  machine.Press("AC");
  machine.Press("[sin]");
  ASSERT_TRUE(machine.WaitUntilIdle());
  ASSERT_EQ(emu::APPWORK[KeysReceived], 2);
  // "AC" is key 35, pair (4, 16); "[sin]" is key 42.
  EXPECT_EQ(emu::APPWORK[FirstPair], 4);
  EXPECT_EQ(emu::APPWORK[FirstPair + 1], 16);
  EXPECT_EQ(emu::APPWORK[FirstPair + 2], KeyPairOf(42).bKI);
  EXPECT_EQ(emu::APPWORK[FirstPair + 3], KeyPairOf(42).bKO);
}

TEST(KeyPairOfTest, KeyNumbersGiveOneHotRowAndColumn) {
  // Each key number gives one set bit for the row and one for the column: 35 gives 4 and 16, 11
  // gives 1 and 1, and 88 gives a column of 128.
  EXPECT_EQ(KeyPairOf(35).bKI, 4);
  EXPECT_EQ(KeyPairOf(35).bKO, 16);
  EXPECT_EQ(KeyPairOf(11).bKI, 1);
  EXPECT_EQ(KeyPairOf(88).bKO, 128);
}

}  // namespace
