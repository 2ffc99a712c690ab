// The log player's keys on the real main window: a key-down presses and queues the face
// key, a key-up releases it, and the window says when the calculator is ready for the next
// key. Round trip: keys typed into the key log, its export saved as a log file and played
// back into the cleared log.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>

#include <cstring>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "front/app/application.h"
#include "front/devtools/developer_tools.h"
#include "front/devtools/key_log_window.h"
#include "front/devtools/log_player_window.h"
#include "front/face/face_key_table.h"
#include "front/storage/data_folder.h"
#include "front/window/main_window.h"
#include "runtime/emulator_control.h"
#include "runtime/host_mailbox.h"
#include "runtime/host_report.h"
#include "tests/support/developer_main_window.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/qt/process_until.h"

using dorvelle::test::ProcessUntil;

namespace {

constexpr KeyPair kOne{0x01, 0x01};

class PlayerOnMainWindowTest : public dorvelle::test::DeveloperMainWindow {
 protected:
  void SetUp() override {
    DeveloperMainWindow::SetUp();
    QObject::connect(&CreateMainWindow(), &MainWindow::SimulatorReady, [this] { ++readySignals_; });
    ShowMainWindow();
  }
  void Pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  void ClickKey(KeyPair pair) {
    const Keyboard& face = dialog_->Face();
    for (const FaceKeyRow& row : FaceKeyTable) {
      if (KeyPair{row.bKI, row.bKO} != pair) continue;
      const QPointF at((row.x + row.width / 2.0) * face.ScaleX(),
                       face.VerticalOffset() + (row.y + row.height / 2.0) * face.ScaleY());
      for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, dialog_->ClientArea()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog_->ClientArea(), &event);
      }
    }
  }
  QString Export(KeyLogWindow& log) {
    log.SelectAll();
    log.CopyToClipboard();
    return QApplication::clipboard()->text();
  }

  int readySignals_ = 0;
};

TEST_F(PlayerOnMainWindowTest, KeyDownPressesAndQueuesKeyUpReleases) {
  emu::StopEmulator();
  dialog_->Control().ClearKeys();
  dialog_->Actions().logPlayer->trigger();
  LogPlayerWindow& player = *dialog_->LogPlayer();
  emit player.KeyPressed(kOne.bKI, kOne.bKO);
  EXPECT_EQ(dialog_->Face().PressedPair(), kNoKeyPair) << "the key goes once the player's turn is over";
  Pump();
  EXPECT_EQ(dialog_->Face().PressedPair(), kOne);
  int row = 0;
  int column = 0;
  ASSERT_TRUE(dialog_->Control().PopKey(row, column));
  EXPECT_EQ((KeyPair{row, column}), kOne);
  emit player.KeyReleased();
  Pump();
  EXPECT_EQ(dialog_->Face().PressedPair(), kNoKeyPair);
  EXPECT_EQ(readySignals_, 0);

  // The host's pseudo keys press no face key: ready at once, nothing queued.
  emit player.KeyPressed(0x10, 0x80);
  Pump();
  EXPECT_EQ(readySignals_, 1);
  EXPECT_EQ(dialog_->Control().KeyCount(), 0);
}

TEST_F(PlayerOnMainWindowTest, ReadyOnceTheCalculatorWaitsForTheNextKey) {
  ASSERT_TRUE(ProcessUntil([&] { return dialog_->Control().KeyCount() == 0; }));
  Pump();
  const int before = readySignals_;
  dialog_->PressKeyPair(kOne.bKI, kOne.bKO);
  dialog_->ReleasePressedKey();
  ASSERT_TRUE(ProcessUntil([&] { return readySignals_ > before; }));
  EXPECT_EQ(dialog_->Control().KeyCount(), 0);
}

TEST_F(PlayerOnMainWindowTest, APlayedExportLogsTheSameKeys) {
  dialog_->Actions().keyLog->trigger();
  KeyLogWindow& log = *dialog_->KeyLog();
  const KeyPair typed[] = {{0x40, 0x08}, kOne, {0x01, 0x08}, {0x01, 0x02}, {0x01, 0x40}, {0x20, 0x01}};
  for (const KeyPair key : typed) ClickKey(key);
  const QString exported = Export(log);
  ASSERT_EQ(exported, QStringLiteral("[OK][1][+][2][=][SHIFT]"));
  const std::filesystem::path logs = DataFolder().Path() / "logs";
  std::filesystem::create_directories(logs);
  std::ofstream(logs / "000-00.log") << exported.toStdString() << "\n";
  log.ClearLog();

  dialog_->Actions().logPlayer->trigger();
  LogPlayerWindow& player = *dialog_->LogPlayer();
  ASSERT_EQ(player.PlayList().size(), 6u);
  player.OnPlayPause();
  ASSERT_TRUE(ProcessUntil([&] { return player.State() == LogPlayerWindow::Stopped && player.IsKeyIdle(); }));
  EXPECT_EQ(Export(log), exported);
  // The last key-up is on its way.
  EXPECT_TRUE(ProcessUntil([&] { return dialog_->Face().PressedPair() == kNoKeyPair; }));
}

// A calculation played from a log file on fresh RAM leaves its result in Ans.
TEST_F(PlayerOnMainWindowTest, APlayedCalculationLeavesItsAnswer) {
  emu::StopEmulator();
  dorvelle::test::ResetMachine();
  dialog_->Control().RestartEmulator();
  const std::filesystem::path logs = DataFolder().Path() / "logs";
  std::filesystem::create_directories(logs);
  std::ofstream(logs / "000-00.log") << "/* one plus two\n*/\n[OK][1][+][2][=]\n";
  dialog_->Actions().logPlayer->trigger();
  LogPlayerWindow& player = *dialog_->LogPlayer();
  ASSERT_EQ(player.PlayList().size(), 5u);
  player.OnPlayPause();
  ASSERT_TRUE(ProcessUntil([&] { return player.State() == LogPlayerWindow::Stopped && player.IsKeyIdle(); }));

  // [Cap.Ans], as the capture tools send it, reports Ans in the mailbox.
  auto& report = emu::HostMailbox.ReportArea;
  report.fill(0);
  dialog_->Control().PushKey(0x40, 0x80);
  ASSERT_TRUE(ProcessUntil([&] { return report[0] == 0x40 && report[2] == 0x43; }));
  const auto* text = reinterpret_cast<const char*>(report.data() + 4);
  EXPECT_EQ(std::string(text, strnlen(text, emu::ReportNumberTextSize)), "+3.0000000000000000000000E+000");
}

}  // namespace
