/*
 * Exercises MachineLink and the emulator's host side through the shared HostMailbox. Each test
 * writes the bytes the firmware would leave there and serves a request with ServiceHandler. It
 * then checks the key pair in bKI and bKO, the key queue, the decoded pixels and the messages
 * posted to the RecordingWindow attached in SetUp. Memory tests reach the mailbox, RAM and LCD
 * planes by pseudo-address. Key-wait tests run the service on an async thread while the test
 * thread plays the firmware and the UI, raising the wait flag and answering through AnswerKeyWait,
 * so the order of those calls matters.
 */
#include "runtime/machine_link.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "runtime/emu_memory.h"
#include "runtime/emulator_control.h"
#include "runtime/host_mailbox.h"
#include "runtime/host_memory_access.h"
#include "runtime/link_state.h"
#include "tests/support/host_windows.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;
using dorvelle::test::RecordingWindow;
using dorvelle::test::WindowMessage;
using emu::HostMailbox;

// Every test gets a fresh link with the recording window attached, so each posted message can be
// compared in full with a vector literal.
class MachineLinkTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // The window is attached after the base fixture has set the machine up, so a test's message
    // list starts empty.
    control_.Attach(&window_);
  }

  // Serves the request the firmware would have left in the mailbox.
  void Serve(uint8_t request) {
    // The request byte must be in the mailbox before the handler runs, because ServeRequestKind
    // makes the handler read it from there; OtherKindsOnlyClearTheBusyFlag shows that another kind
    // ignores it.
    HostMailbox.Request = request;
    emu::ServiceHandler(emu::ServeRequestKind, &control_);
  }

  RecordingWindow window_;
  emu::MachineLink control_;
};

TEST_F(MachineLinkTest, QueueKeepsThirtyTwoPairsInOrderAndDropsTheRest) {
  // Thirty-three pushes: the row cycles through 1 << (i % 8), so i = 0 and i = 8 both give row 1,
  // and the column is i. The last push, i = 32, finds the queue full at 32.
  for (int i = 0; i < 33; ++i) control_.PushKey(1 << (i % 8), i);
  EXPECT_EQ(control_.KeyCount(), 32);
  int row = -1;
  int column = -1;
  // The first pop returns the first pair pushed (row 1, column 0), so the queue is first-in
  // first-out.
  ASSERT_TRUE(control_.PopKey(row, column));
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(control_.KeyCount(), 31);
  for (int i = 1; i < 32; ++i) {
    ASSERT_TRUE(control_.PopKey(row, column));
    EXPECT_EQ(row, 1 << (i % 8));
    EXPECT_EQ(column, i) << "the 33rd pair was dropped, not the first";
  }
  // A failed pop returns false and zeroes both outputs, which held row 128 and column 31 from the
  // last pop.
  EXPECT_FALSE(control_.PopKey(row, column));
  EXPECT_EQ(row, 0);
  EXPECT_EQ(column, 0);
}

// Each plane is 32 bytes per row with the leftmost pixel in the top bit. So byte 5 * 32 + 23 bit
// 0x01 is x = 23 * 8 + 7 = 191, and plane-two byte 63 * 32 + 2 bit 0x10 is x = 2 * 8 + 3 = 19.
TEST_F(MachineLinkTest, DecodeGivesEachPixelPlaneOneBitPlusTwicePlaneTwo) {
  {
    // The scope releases the lock before DecodeLcdPlanes runs.
    std::lock_guard lock(emu::LcdPlanesMutex());
    emu::LcdArea[0] = 0x80;                     // (0, 0) light
    HostMailbox.LcdPlane2[0] = 0xC0;            // (0, 0) black, (1, 0) dark
    emu::LcdArea[5 * 32 + 23] = 0x01;           // (191, 5) light
    emu::LcdArea[5 * 32 + 24] = 0xFF;           // the unused bytes of a row show nothing
    HostMailbox.LcdPlane2[63 * 32 + 2] = 0x10;  // (19, 63) dark
  }
  control_.DecodeLcdPlanes();
  const emu::PixelBuffer pixels = control_.Pixels();
  auto at = [&](int x, int y) { return pixels[y * emu::PixelStride + x]; };
  // At (0, 0) both planes have the bit set, giving 1 + 2 * 1 = 3; at (1, 0) only plane two does,
  // giving 2.
  EXPECT_EQ(at(0, 0), 3);
  EXPECT_EQ(at(1, 0), 2);
  EXPECT_EQ(at(2, 0), 0);
  EXPECT_EQ(at(191, 5), 1);
  EXPECT_EQ(at(19, 63), 2);
  int lit = 0;
  for (uint8_t p : pixels) lit += p != 0;
  // Only the four pixels written above are lit; the 0xFF at byte 24 of row 5 covers x = 192 to 199
  // and adds none.
  EXPECT_EQ(lit, 4) << "nothing past x = 191";
}

TEST_F(MachineLinkTest, MemoryAccessByPseudoAddress) {
  // A RAM image written through PseudoRam is accepted only at exactly SavedRamSize bytes; one byte
  // short leaves RAM untouched.
  std::vector<uint8_t> image(emu::SavedRamSize, 0x5A);
  emu::WriteEmuMemory(emu::PseudoRam, image.size() - 1, image.data());
  EXPECT_EQ(emu::EmuRam[0], 0) << "a length other than 0x4000 writes nothing";
  emu::WriteEmuMemory(emu::PseudoRam, image.size(), image.data());
  EXPECT_EQ(emu::EmuRam[0], 0x5A);
  EXPECT_EQ(emu::EmuRam[emu::SavedRamSize - 1], 0x5A);
  EXPECT_EQ(emu::EmuRam[emu::SavedRamSize], 0) << "only the first 16 KB";

  std::vector<uint8_t> out(100, 0xEE);
  // The buffer is prefilled with 0xEE so that an untouched byte shows the read was refused.
  emu::ReadEmuMemory(emu::PseudoRam, 100, out.data());
  EXPECT_EQ(out[0], 0xEE) << "a 100-byte read of RAM reads nothing";

  const uint8_t bytes[] = {0x11, 0x22, 0x33};
  // Each one-byte write takes its value by its offset from PseudoRequest, so the key row gets 0x22
  // and the key column 0x33.
  for (uint32_t address : {emu::PseudoRequest, emu::PseudoKeyRow, emu::PseudoKeyColumn})
    emu::WriteEmuMemory(address, 1, bytes + (address - emu::PseudoRequest));
  EXPECT_EQ(HostMailbox.Request, 0x11);
  EXPECT_EQ(HostMailbox.bKI, 0x22);
  EXPECT_EQ(HostMailbox.bKO, 0x33);

  HostMailbox.MailboxFlags = 0x10;
  // Three bytes copy "QR" with its terminating zero, which the 3-byte read below expects back.
  std::memcpy(HostMailbox.HostText.data(), "QR", 3);
  struct Read {
    uint32_t address;
    std::size_t length;
    std::vector<uint8_t> expected;
  };
  // The key row and column read back as 0 although the mailbox now holds 0x22 and 0x33, and an
  // address that maps to nothing reads 0.
  const Read reads[] = {
      {emu::PseudoRequest, 1, {0x11}},         {emu::PseudoKeyRow, 1, {0}},
      {emu::PseudoKeyColumn, 1, {0}},          {emu::PseudoMailboxFlags, 1, {0x10}},
      {emu::PseudoHostText, 3, {'Q', 'R', 0}}, {0x12345, 1, {0}},
  };
  for (const Read& r : reads) {
    std::vector<uint8_t> got(r.length, 0xEE);
    emu::ReadEmuMemory(r.address, r.length, got.data());
    EXPECT_EQ(got, r.expected) << std::hex << r.address;
  }

  // The text area and the flags byte are not writable; the planes take what fits.
  emu::WriteEmuMemory(emu::PseudoHostText, 1, bytes);
  emu::WriteEmuMemory(emu::PseudoMailboxFlags, 1, bytes);
  EXPECT_EQ(HostMailbox.HostText[0], 'Q');
  EXPECT_EQ(HostMailbox.MailboxFlags, 0x10);
  // The plane holds 2048 bytes (64 rows of 32), so a 4096-byte write fills it and stops, leaving
  // ReportLength after it unchanged.
  std::vector<uint8_t> plane(4096, 0x77);
  emu::WriteEmuMemory(emu::PseudoLcdPlane2, plane.size(), plane.data());
  EXPECT_EQ(HostMailbox.LcdPlane2[2047], 0x77);
  EXPECT_EQ(HostMailbox.ReportLength[0], 0) << "the field after the plane is untouched";
  // Only the first two bytes of the LCD area change; the 4096-byte read then fills 2048 bytes and
  // leaves the rest at 0xEE.
  emu::WriteEmuMemory(emu::PseudoLcd, 2, bytes);
  std::vector<uint8_t> lcd(4096, 0xEE);
  emu::ReadEmuMemory(emu::PseudoLcd, lcd.size(), lcd.data());
  EXPECT_EQ(lcd[0], 0x11);
  EXPECT_EQ(lcd[2048], 0xEE) << "a long read stops at the end of the area";
}

// A second queued byte does not replace the first: the record keeps the value pending before the
// test, or 0x10 if none was. The flags byte in the mailbox stays 0.
TEST_F(MachineLinkTest, PendingWriteOfTheFlagsByteIsRecordedOnceAndNeverApplied) {
  const emu::PendingEventRecord before = emu::PendingEvent();
  emu::QueueEventByte(0x10);
  emu::QueueEventByte(0x20);
  const emu::PendingEventRecord after = emu::PendingEvent();
  EXPECT_TRUE(after.pending);
  EXPECT_EQ(after.pseudo_address, emu::PseudoMailboxFlags);
  EXPECT_EQ(after.length, 1u);
  EXPECT_EQ(after.value, before.pending ? before.value : 0x10);
  EXPECT_EQ(HostMailbox.MailboxFlags, 0);
}

// With LcdArea[0] = 0x80, pixel 0 decodes to 1, showing the key wait decoded the planes. It posts
// one redraw and hands over the head pair (0x08, 0x04), leaving the second pair queued.
TEST_F(MachineLinkTest, KeyWaitDecodesRedrawsAndHandsOverTheFirstPair) {
  control_.PushKey(0x08, 0x04);
  control_.PushKey(0x01, 0x01);
  emu::LcdArea[0] = 0x80;
  Serve(emu::RequestKeyWait);
  EXPECT_EQ(HostMailbox.bKI, 0x08);
  EXPECT_EQ(HostMailbox.bKO, 0x04);
  EXPECT_EQ(control_.KeyCount(), 1);
  EXPECT_EQ(control_.Pixels()[0], 1);
  EXPECT_EQ(window_.Messages(), (std::vector<WindowMessage>{{emu::LcdRedrawMessage, 0, 0, true}}));
}

// With no key, 36 polls of at least 15 ms give a floor of 540 ms; the preset 9 in bKI is then
// cleared to the empty pair.
TEST_F(MachineLinkTest, KeyWaitWithoutKeyAnswersTheEmptyPairAfterThirtySixPolls) {
  HostMailbox.bKI = 9;
  const auto start = std::chrono::steady_clock::now();
  Serve(emu::RequestKeyWait);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(36 * 15));
  EXPECT_EQ(HostMailbox.bKI, 0);
  EXPECT_EQ(HostMailbox.bKO, 0);
}

// The key the UI thread puts straight into the waiting firmware's mailbox.
void WriteTwoFour() {
  HostMailbox.bKI = 0x02;
  HostMailbox.bKO = 0x04;
}

TEST_F(MachineLinkTest, AKeyIntoTheWaitingKeyWaitGoesToTheFirmwareAndTheServiceThreadLeavesIt) {
  // Without the raised flag the service thread would find no firmware waiting for an answer.
  emu::RaiseWaitFlag();  // as the firmware does before it waits
  const uint64_t pushes = emu::KeyPushCount();
  auto serving = std::async(std::launch::async, [&] { Serve(emu::RequestKeyWait); });
  // Refused until the service thread has redrawn and waits with the queue empty.
  while (!emu::AnswerKeyWait(WriteTwoFour)) std::this_thread::yield();
  // Answering lowers the wait flag and counts as one key push, yet leaves the link's own queue
  // empty.
  EXPECT_EQ(emu::WaitFlag(), 0) << "the firmware goes on";
  EXPECT_EQ(emu::KeyPushCount(), pushes + 1) << "it counts as a push";
  EXPECT_EQ(control_.KeyCount(), 0);
  EXPECT_FALSE(emu::AnswerKeyWait(WriteTwoFour)) << "one answer per wait";
  // A zero-length wait that times out shows the service thread is still inside the key wait.
  EXPECT_EQ(serving.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout)
      << "the service thread is not woken for it";
  emu::RaiseWaitFlag();  // the firmware's next request
  // The new raise releases the key wait; the ten-second bound keeps a hang from blocking the
  // suite.
  ASSERT_EQ(serving.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(HostMailbox.bKI, 0x02) << "no empty answer over the key";
  EXPECT_EQ(HostMailbox.bKO, 0x04);
  // Only the one redraw from the start of the wait is posted, with no second message for the
  // answered key.
  EXPECT_EQ(window_.Messages(), (std::vector<WindowMessage>{{emu::LcdRedrawMessage, 0, 0, true}}));
}

// -1 marks that the parked task has not run yet, 0 that its AnswerKeyWait was refused, and 1 that
// it was accepted.
std::atomic<int> AnsweredUnderTask{-1};

void TryToAnswer() {
  AnsweredUnderTask = emu::AnswerKeyWait(WriteTwoFour) ? 1 : 0;
}

TEST_F(MachineLinkTest, NoKeyGoesToTheFirmwareWhileAParkedTaskRunsInTheKeyWait) {
  emu::SetParkedTask(TryToAnswer);
  AnsweredUnderTask = -1;
  // Requested before the wait starts, so the parked task is already running when the wait flag
  // rises and its own answer attempt is refused.
  emu::RequestParkedTask();  // runs as soon as the key wait begins
  emu::RaiseWaitFlag();
  auto serving = std::async(std::launch::async, [&] { Serve(emu::RequestKeyWait); });
  while (!emu::AnswerKeyWait(WriteTwoFour)) std::this_thread::yield();
  EXPECT_EQ(AnsweredUnderTask, 0) << "the firmware stays parked under the task";
  emu::RaiseWaitFlag();
  serving.get();
  // Cleared so that later tests do not run this task in their key waits.
  emu::SetParkedTask(nullptr);
  EXPECT_EQ(HostMailbox.bKI, 0x02) << "after the task the wait took the key";
}

// (4, 16) is the AC pair here. The first check drops the non-AC head (1, 2) and answers 0. The
// second finds AC at the head, answers 1 and empties both remaining pairs. The third finds nothing
// and answers 0.
TEST_F(MachineLinkTest, BreakCheckLosesAKeyThatIsNotAcAndFindsAcAtTheHead) {
  control_.PushKey(0x01, 0x02);
  control_.PushKey(4, 16);
  control_.PushKey(0x02, 0x02);
  Serve(emu::RequestBreakCheck);
  EXPECT_EQ(HostMailbox.Request, 0);
  EXPECT_EQ(control_.KeyCount(), 2) << "the first key is gone";
  Serve(emu::RequestBreakCheck);
  EXPECT_EQ(HostMailbox.Request, 1);
  EXPECT_EQ(control_.KeyCount(), 0) << "AC empties the queue";
  Serve(emu::RequestBreakCheck);
  EXPECT_EQ(HostMailbox.Request, 0) << "an empty queue is no break";
}

// The redrawing break check posts a redraw and sets the busy flag while the head key is not AC.
// Once AC is taken it answers 1 with the flag at 0.
TEST_F(MachineLinkTest, BreakCheckWithRedrawIsBusyUntilAcIsTaken) {
  control_.PushKey(0x01, 0x02);
  Serve(emu::RequestBreakCheckRedraw);
  EXPECT_EQ(control_.BusyFlag(), 1);
  EXPECT_EQ(HostMailbox.Request, 0);
  EXPECT_EQ(window_.Messages(), (std::vector<WindowMessage>{{emu::LcdRedrawMessage, 0, 0, true}}));

  control_.PushKey(4, 16);
  Serve(emu::RequestBreakCheckRedraw);
  EXPECT_EQ(control_.BusyFlag(), 0);
  EXPECT_EQ(HostMailbox.Request, 1);

  // After a third check on the empty queue, any following request, here Wake, leaves the busy flag
  // at 0.
  Serve(emu::RequestBreakCheckRedraw);
  Serve(emu::RequestWake);
  EXPECT_EQ(control_.BusyFlag(), 0) << "the next request clears it";
}

// RequestTextKind11 copies the host text and sets kind TextKindQr11. RequestShowText with an empty
// text keeps "ABC" but switches the kind to TextKindQr. The window hears nothing until the key
// wait posts the text window (1, kind) before its redraw. RequestDropText clears the text and
// posts the text window with (0, 0).
TEST_F(MachineLinkTest, TextRequestsTakeAndDropTheTextAndTheKeyWaitShowsIt) {
  std::memcpy(HostMailbox.HostText.data(), "ABC", 4);
  Serve(emu::RequestTextKind11);
  EXPECT_EQ(control_.PendingText(), "ABC");
  EXPECT_EQ(control_.TextKind(), emu::TextKindQr11);

  HostMailbox.HostText[0] = 0;
  Serve(emu::RequestShowText);
  EXPECT_EQ(control_.PendingText(), "ABC") << "an empty text keeps the old one";
  EXPECT_EQ(control_.TextKind(), emu::TextKindQr);
  EXPECT_TRUE(window_.Messages().empty()) << "the window opens only at the next key wait";

  control_.PushKey(1, 1);
  Serve(emu::RequestKeyWait);
  Serve(emu::RequestDropText);
  EXPECT_FALSE(control_.PendingText().has_value());
  EXPECT_EQ(window_.Messages(),
            (std::vector<WindowMessage>{{emu::TextWindowMessage, 1, emu::TextKindQr, true},
                                        {emu::LcdRedrawMessage, 0, 0, true},
                                        {emu::TextWindowMessage, 0, 0, true}}));
}

TEST_F(MachineLinkTest, RedrawPostsAndUnknownRequestsClearThePair) {
  Serve(emu::RequestRedraw);
  // A plain redraw posts the message with its last field false, whereas key waits and break checks
  // post it true.
  EXPECT_EQ(window_.Messages(), (std::vector<WindowMessage>{{emu::LcdRedrawMessage, 0, 0, false}}));
  // Request 0 and the unknown values 9 and 255 each clear the pair and lower the wait flag, which
  // is raised anew each time.
  for (uint8_t request : {0, 9, 255}) {
    HostMailbox.bKI = 4;
    HostMailbox.bKO = 16;
    emu::RaiseWaitFlag();
    Serve(request);
    EXPECT_EQ(HostMailbox.bKI, 0) << int{request};
    EXPECT_EQ(HostMailbox.bKO, 0) << int{request};
    EXPECT_EQ(emu::WaitFlag(), 0) << int{request};
  }
}

TEST_F(MachineLinkTest, OtherKindsOnlyClearTheBusyFlag) {
  Serve(emu::RequestBreakCheckRedraw);
  ASSERT_EQ(control_.BusyFlag(), 1);
  HostMailbox.Request = emu::RequestKeyWait;
  control_.PushKey(1, 1);
  // Kind 1 is not ServeRequestKind: the handler clears the busy flag but does not serve the
  // KeyWait left in the mailbox, so the queued key stays.
  emu::ServiceHandler(1, &control_);
  EXPECT_EQ(control_.BusyFlag(), 0);
  EXPECT_EQ(control_.KeyCount(), 1);
}

}  // namespace
