// The RAM map against the running machine: its requests are served on the service thread
// while the firmware waits for a key, and the snapshots show what the keys changed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "front/devtools/ram_map_state.h"
#include "front/devtools/ram_map_window.h"
#include "runtime/emu_memory.h"
#include "runtime/link_state.h"
#include "runtime/register_file.h"
#include "tests/support/machine_harness.h"

namespace {

using dorvelle::test::MachineHarness;

// The RAM map's own task, counted, so that the test knows when a request was served.
std::mutex ServedLock;
std::condition_variable ServedChanged;
int Served = 0;

// Serves the pending requests first, and only then raises Served under ServedLock and wakes the
// waiters, so Served reaching n means n runs have finished.
void CountedService() {
  ServeRamMapRequestsOnMachine();
  {
    std::lock_guard lock(ServedLock);
    ++Served;
  }
  ServedChanged.notify_all();
}

class RamMapOnMachineTest : public ::testing::Test {
 protected:
  // Order matters here. The shared images and request flags are cleared under RamMapLock, and the
  // machine is started and left idle before the new window queues its first snapshot. Only after
  // that is CountedService made the parked task and requested, and AwaitServed(1) waits for it, so
  // each test starts with one snapshot served.
  void SetUp() override {
    {
      std::lock_guard lock(RamMapLock);
      RamImageCurrent.fill(0);
      RamImagePrevious.fill(0);
      RamSnapshotCount = 0;
      RamMapRefreshRequest = RamMapMemsetRequest = RamMapFillStackRequest = 0;
    }
    {
      std::lock_guard lock(ServedLock);
      Served = 0;
    }
    machine_.Start();
    ASSERT_TRUE(machine_.WaitUntilIdle());
    dialog_ = std::make_unique<RamMapWindow>();  // asks for the first snapshot
    emu::SetParkedTask(CountedService);
    emu::RequestParkedTask();
    AwaitServed(1);
  }
  void TearDown() override {
    machine_.Stop();
    // The parked task is cleared once the machine has stopped, so it is not left set for a later
    // start.
    emu::SetParkedTask(nullptr);
  }

  // Until the task ran `count` times; then the window handles the message it was sent.
  void AwaitServed(int count) {
    std::unique_lock lock(ServedLock);
    // A request that is never served fails here after ten seconds instead of hanging. The lock is
    // dropped before processEvents, so the service thread can count again while the window handles
    // its message.
    ASSERT_TRUE(ServedChanged.wait_for(lock, std::chrono::seconds(10), [&] { return Served >= count; }));
    lock.unlock();
    QCoreApplication::processEvents();
  }

  // Walks down from the first top-level item one path part at a time, matching column 0 exactly.
  // It returns null if the last part is missing, and every earlier part must exist.
  QTreeWidgetItem* Item(const QString& path) {
    QTreeWidgetItem* item = dialog_->Tree()->topLevelItem(0);
    for (const QString& name : path.split(u'/')) {
      QTreeWidgetItem* child = nullptr;
      for (int i = 0; i < item->childCount() && !child; ++i)
        if (item->child(i)->text(0) == name) child = item->child(i);
      item = child;
    }
    return item;
  }

  // Red characters in the pane's line that starts with the given text.
  int RedIn(const QString& lineStart) {
    QTextDocument* document = dialog_->Pane()->document();
    const QTextBlock line =
        document->findBlock(static_cast<int>(dialog_->Pane()->toPlainText().indexOf(lineStart)));
    int red = 0;
    // QTextCursor's charFormat gives the format of the character before its position. Positions 1
    // to length−1 past the block start therefore cover each character, since the block's length
    // counts its trailing separator.
    for (int i = 1; i < line.length(); ++i) {
      QTextCursor cursor(document);
      cursor.setPosition(line.position() + i);
      red += cursor.charFormat().foreground().color() == QColor(255, 0, 0);
    }
    return red;
  }

  MachineHarness machine_;
  std::unique_ptr<RamMapWindow> dialog_;
};

TEST_F(RamMapOnMachineTest, ASnapshotCopiesTheRamAndLeavesTheMachineIdle) {
  EXPECT_EQ(RamSnapshotCount, 1);
  EXPECT_TRUE(std::equal(emu::EmuRam.begin(), emu::EmuRam.end(), RamImageCurrent.begin()));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"))
                  .match(dialog_->TimeLabel()->text())
                  .hasMatch());
  EXPECT_TRUE(machine_.WaitUntilIdle(std::chrono::milliseconds(0)));
  const int keyWaits = machine_.KeyWaits();
  dialog_->OnRefresh();
  AwaitServed(2);
  EXPECT_EQ(machine_.KeyWaits(), keyWaits);  // the key wait went on; no key came
  EXPECT_TRUE(machine_.WaitUntilIdle(std::chrono::milliseconds(0)));
}

TEST_F(RamMapOnMachineTest, TheShiftKeyShowsInTheSystemVariables) {
  dialog_->Tree()->setCurrentItem(Item("MAIN/ADMINTOP/ADMINMCS"));
  machine_.Press("SHIFT");
  ASSERT_TRUE(machine_.WaitUntilIdle());
  dialog_->OnRefresh();
  AwaitServed(2);
  EXPECT_GT(RedIn(QStringLiteral("91A0: ")), 0);
  const unsigned shifted = machine_.Variable("KEY_MODIFY");
  EXPECT_NE(shifted, 0u);
  EXPECT_TRUE(dialog_->Pane()->toPlainText().contains(
      QString::asprintf("91A0: %02X (%03u) --- KEY_MODIFY", shifted, shifted)));
}

TEST_F(RamMapOnMachineTest, MemsetFillsTheAnswerAndMarksIt) {
  dialog_->Tree()->setCurrentItem(Item("MAIN/OBCD_RE"));
  dialog_->DestinationField()->setText(QStringLiteral("0x965E"));
  dialog_->ValueField()->setText(QStringLiteral("0xFF"));
  dialog_->SizeField()->setText(QStringLiteral("14"));
  dialog_->OnMemset();
  AwaitServed(2);
  ASSERT_TRUE(machine_.WaitUntilIdle());
  // The 14 bytes from 0x965E to 0x966B, indexed in EmuRam as the address minus 0x9000.
  for (unsigned a = 0x965E; a < 0x966C; ++a) EXPECT_EQ(emu::EmuRam[a - 0x9000], 0xFF) << std::hex << a;
  EXPECT_TRUE(dialog_->Pane()->toPlainText().contains(
      QStringLiteral("965E: FF FF FF FF FF FF FF FF FF FF FF FF  FFFF  #001 --- ANS")));
  EXPECT_GT(RedIn(QStringLiteral("965E: ")), 0);
  EXPECT_EQ(RedIn(QStringLiteral("966C: ")), 0);
}

// SP is read before the fill. Every byte from FillStackStart up to SP must hold the pattern, and
// every other byte from 0x9000 to 0xEFFF must equal the copy taken before. ASSERT stops at the
// first wrong byte instead of reporting thousands.
TEST_F(RamMapOnMachineTest, FillStackWritesOnlyBelowTheStackPointer) {
  const uint16_t sp = emu::Regs.SP;
  ASSERT_GT(sp, FillStackStart);
  const auto before = std::make_unique<RamSnapshot>(emu::EmuRam);
  dialog_->OnFillStack();
  AwaitServed(2);
  for (unsigned a = 0x9000; a < 0xF000; ++a) {
    const uint8_t expected = a >= FillStackStart && a < sp ? FillStackPattern : (*before)[a - 0x9000];
    ASSERT_EQ(emu::EmuRam[a - 0x9000], expected) << std::hex << a;
  }
}

}  // namespace
