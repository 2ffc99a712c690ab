// Keys typed into a tool window that has the focus, on the running calculator: the main
// window comes forward and every key reaches the calculator in its turn, the first one
// included, whether the focus has moved by the next key or not yet.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "front/app/application.h"
#include "front/face/face_key_table.h"
#include "front/window/main_window.h"
#include "front/window/popup_display_window.h"
#include "front/window/qr_window.h"
#include "runtime/emulator_control.h"
#include "runtime/host_mailbox.h"
#include "runtime/host_report.h"
#include "runtime/link_state.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/qt/process_until.h"
#include "tests/support/temporary_user_folders.h"

using dorvelle::test::ProcessUntil;

namespace {

constexpr KeyPair kHome{0x80, 0x02};
constexpr KeyPair kOk{0x40, 0x08};
constexpr KeyPair kAc{0x04, 0x10};
constexpr KeyPair kCapAns{0x40, 0x80};

struct PcKey {
  int key;
  const char* text;
};

class ToolWindowKeysOnMachine : public dorvelle::test::TemporaryUserFolders {
 protected:
  void SetUp() override {
    TemporaryUserFolders::SetUp();
    app_ = std::make_unique<Application>();
    dialog_ = std::make_unique<MainWindow>();
    app_->AttachMainWindow(dialog_.get());
    dialog_->show();
    // Fresh memory: the calculator starts on its mode menu.
    emu::StopEmulator();
    dorvelle::test::ResetMachine();
    dialog_->Control().RestartEmulator();
    ASSERT_TRUE(ProcessUntil([] { return fw::StateMain == 1; }));
  }
  void TearDown() override {
    dialog_.reset();
    app_.reset();
    TemporaryUserFolders::TearDown();
  }

  void Click(KeyPair key) {
    dialog_->PressKeyPair(key.bKI, key.bKO);
    dialog_->ReleasePressedKey();
  }
  // The calculation screen with an empty line, from the mode menu.
  void EnterCalculation() {
    Click(kHome);
    Click(kOk);
    Click(kAc);
    Ans();
    ASSERT_EQ(fw::StateMain, 0);
  }

  void Focus(QWidget& window) {
    window.activateWindow();
    ASSERT_TRUE(ProcessUntil([&] { return QApplication::activeWindow() == &window; }));
  }
  // Keys of the PC keyboard, each to whichever window has the focus when it comes, as the
  // window system delivers them; with `window`, all to that one, typed before the window
  // system has moved the focus.
  void Type(const std::vector<PcKey>& keys, QWidget* window = nullptr) {
    for (const PcKey& k : keys) {
      for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, k.key, Qt::NoModifier, QString::fromLatin1(k.text));
        QCoreApplication::sendEvent(window != nullptr ? window : QApplication::activeWindow(), &event);
      }
      if (window == nullptr)
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
  }

  // Ans as the calculator reports it for [Cap.Ans], once it has taken every key before.
  std::string Ans() {
    auto& report = emu::HostMailbox.ReportArea;
    report.fill(0);
    dialog_->Control().PushKey(kCapAns.bKI, kCapAns.bKO);
    if (!ProcessUntil([&] { return report[0] == 0x40 && report[2] == 0x43; })) return "no report";
    const auto* text = reinterpret_cast<const char*>(report.data() + 4);
    return std::string(text, strnlen(text, emu::ReportNumberTextSize));
  }

  std::unique_ptr<Application> app_;
  std::unique_ptr<MainWindow> dialog_;
};

TEST_F(ToolWindowKeysOnMachine, EveryKeyTypedIntoTheFocusedPopUpReachesTheCalculatorInItsTurn) {
  const std::vector<PcKey> line = {
      {Qt::Key_7, "7"}, {Qt::Key_8, "8"}, {Qt::Key_9, "9"}, {Qt::Key_Return, "\r"}};
  for (const bool settle : {true, false}) {
    SCOPED_TRACE(settle ? "the focus moves after the first key" : "all typed before the focus moves");
    EnterCalculation();
    dialog_->Actions().popupDisplay->trigger();
    PopupDisplayWindow* popup = dialog_->findChild<PopupDisplayWindow*>();
    ASSERT_NE(popup, nullptr);
    Focus(*popup);
    Type(line, settle ? nullptr : popup);
    EXPECT_EQ(Ans(), "+7.8900000000000000000000E+002");
    EXPECT_TRUE(ProcessUntil([&] { return QApplication::activeWindow() == dialog_.get(); }))
        << "the main window came forward";
    dialog_->Actions().popupDisplay->trigger();
  }
}

TEST_F(ToolWindowKeysOnMachine, HomeTypedFirstIntoAToolWindowLeavesTheApplication) {
  EnterCalculation();
  dialog_->Actions().popupDisplay->trigger();
  PopupDisplayWindow* popup = dialog_->findChild<PopupDisplayWindow*>();
  ASSERT_NE(popup, nullptr);
  Focus(*popup);
  Type({{Qt::Key_Home, ""}});
  Ans();
  EXPECT_EQ(fw::StateMain, 1) << "the mode menu";

  // The QR window's keys go the same way.
  Click(kOk);
  Ans();
  ASSERT_EQ(fw::StateMain, 0);
  dialog_->Send(emu::TextWindowMessage, 1, emu::TextKindQr);
  QrWindow* qr = dialog_->findChild<QrWindow*>();
  ASSERT_NE(qr, nullptr);
  Focus(*qr);
  Type({{Qt::Key_Home, ""}});
  Ans();
  EXPECT_EQ(fw::StateMain, 1) << "the mode menu";
}

}  // namespace
