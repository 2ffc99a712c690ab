// Keys typed into a tool window that has the focus, on the running calculator: the main
// window comes forward and every key reaches the calculator in its turn, the first one
// included, whether the focus has moved by the next key or not yet; the main window's key
// commands answer from the tool window as they do on it, while Alt and a modifier alone
// leave the main window behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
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

// One key of the PC keyboard going down or up, with the modifiers held meanwhile.
struct KeyStroke {
  QEvent::Type type;
  int key;
  Qt::KeyboardModifiers modifiers;
  const char* text;
};

KeyStroke Down(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const char* text = "") {
  return {QEvent::KeyPress, key, modifiers, text};
}
KeyStroke Up(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const char* text = "") {
  return {QEvent::KeyRelease, key, modifiers, text};
}

std::string Described(const QImage& picture) {
  if (picture.isNull()) return "no picture";
  return "a picture of " + std::to_string(picture.width()) + "x" + std::to_string(picture.height());
}

const std::vector<KeyStroke> kCtrlC = {Down(Qt::Key_Control, Qt::ControlModifier),
                                       Down(Qt::Key_C, Qt::ControlModifier, "\x03"),
                                       Up(Qt::Key_C, Qt::ControlModifier, "\x03"), Up(Qt::Key_Control)};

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

  // All to `window`, as the window system delivers the keys of a quick chord before the
  // focus has moved.
  static void Stroke(const std::vector<KeyStroke>& strokes, QWidget& window) {
    for (const KeyStroke& s : strokes) {
      QKeyEvent event(s.type, s.key, s.modifiers, QString::fromLatin1(s.text));
      QCoreApplication::sendEvent(&window, &event);
    }
  }

  PopupDisplayWindow* OpenPopup() {
    dialog_->Actions().popupDisplay->trigger();
    return dialog_->findChild<PopupDisplayWindow*>();
  }
  QrWindow* OpenQrWindow() {
    dialog_->Send(emu::TextWindowMessage, 1, emu::TextKindQr);
    return dialog_->findChild<QrWindow*>();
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
    PopupDisplayWindow* popup = OpenPopup();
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
  PopupDisplayWindow* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  Focus(*popup);
  Type({{Qt::Key_Home, ""}});
  Ans();
  EXPECT_EQ(fw::StateMain, 1) << "the mode menu";

  // The QR window's keys go the same way.
  Click(kOk);
  Ans();
  ASSERT_EQ(fw::StateMain, 0);
  QrWindow* qr = OpenQrWindow();
  ASSERT_NE(qr, nullptr);
  Focus(*qr);
  Type({{Qt::Key_Home, ""}});
  Ans();
  EXPECT_EQ(fw::StateMain, 1) << "the mode menu";
}

// The display's picture that the main window's own Ctrl+C copies is what the same keys
// typed into a tool window copy; a Ctrl let go before the key copies nothing, and Ctrl
// alone or Alt+F4 leave the main window where it is.
TEST_F(ToolWindowKeysOnMachine, TheMainWindowsKeyCommandsAnswerFromAToolWindow) {
  // The mode menu stands still: no cursor blinks on it between two copies.
  Focus(*dialog_);
  QApplication::clipboard()->clear();
  Stroke(kCtrlC, *dialog_);
  const QImage display = QApplication::clipboard()->image();
  ASSERT_FALSE(display.isNull()) << "the main window's Ctrl+C";

  struct Case {
    const char* keys;
    std::vector<KeyStroke> strokes;
    bool copies;
    bool mainWindowComesForward;
  };
  const std::vector<Case> cases = {
      {"Ctrl+C", kCtrlC, true, true},
      {"Ctrl+Insert",
       {Down(Qt::Key_Control, Qt::ControlModifier), Down(Qt::Key_Insert, Qt::ControlModifier),
        Up(Qt::Key_Insert, Qt::ControlModifier), Up(Qt::Key_Control)},
       true,
       true},
      {"Ctrl let go, then Insert",
       {Down(Qt::Key_Control, Qt::ControlModifier), Up(Qt::Key_Control), Down(Qt::Key_Insert),
        Up(Qt::Key_Insert)},
       false,
       true},
      {"Ctrl alone", {Down(Qt::Key_Control, Qt::ControlModifier), Up(Qt::Key_Control)}, false, false},
      {"Alt+F4",
       {Down(Qt::Key_Alt, Qt::AltModifier), Down(Qt::Key_F4, Qt::AltModifier),
        Up(Qt::Key_F4, Qt::AltModifier), Up(Qt::Key_Alt)},
       false,
       false},
  };
  const std::vector<std::pair<const char*, QWidget*>> windows = {{"pop-up", OpenPopup()},
                                                                 {"QR window", OpenQrWindow()}};
  for (const auto& [name, window] : windows) {
    ASSERT_NE(window, nullptr) << name;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.keys) + " typed into the " + name);
      Focus(*window);
      QApplication::clipboard()->clear();
      Stroke(c.strokes, *window);
      const QImage copied = QApplication::clipboard()->image();
      EXPECT_TRUE(c.copies ? copied == display : copied.isNull())
          << "copied " << Described(copied) << "; the display is " << Described(display);
      if (c.mainWindowComesForward) {
        EXPECT_TRUE(ProcessUntil([&] { return QApplication::activeWindow() == dialog_.get(); }));
      } else {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), window) << "the main window stays behind";
      }
    }
  }
}

}  // namespace
