// Keys, snapshots and fills all at once on the running machine, with a window whose Send
// waits for the UI thread: the RAM map's lock and the machine's waits must neither race
// (run it under ThreadSanitizer) nor block one another.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <mutex>
#include <thread>

#include "front/devtools/ram_map_state.h"
#include "front/devtools/ram_map_window.h"
#include "runtime/emulator_control.h"
#include "runtime/machine_link.h"
#include "tests/support/host_windows.h"

namespace {

uint8_t PendingRefresh() {
  std::lock_guard lock(RamMapLock);
  return RamMapRefreshRequest;
}

TEST(RamMapHammerTest, KeysRefreshesAndFillsTogether) {
  {
    std::lock_guard lock(RamMapLock);
    RamSnapshotCount = 0;
  }
  dorvelle::test::BlockingWindow window;
  emu::MachineLink control;
  control.Attach(&window);
  RamMapWindow dialog;
  // A table keep of the graph's g(x): nothing of the calculation mode reads it.
  dialog.DestinationField()->setText(QStringLiteral("0x986A"));
  dialog.ValueField()->setText(QStringLiteral("0x5A"));
  dialog.SizeField()->setText(QStringLiteral("200"));
  control.RestartEmulator();

  const auto pump = [&] {
    window.PumpMessages();
    QCoreApplication::processEvents();
  };
  for (int i = 0; i < 400; ++i) {
    if (i % 3 == 0) control.PushKey(4, 16);  // AC
    if (i % 2 == 0) {
      dialog.OnRefresh();
    } else {
      dialog.OnMemset();
    }
    if (i % 4 != 3) pump();  // now and then the UI thread is busy elsewhere
  }
  // The last request is answered too.
  while (PendingRefresh() != 0) {
    pump();
    std::this_thread::yield();
  }
  pump();
  emu::StopEmulator();
  std::lock_guard lock(RamMapLock);
  EXPECT_GT(RamSnapshotCount, 0);
  EXPECT_EQ(RamImageCurrent[0x986A - 0x9000], 0x5A);
}

}  // namespace
