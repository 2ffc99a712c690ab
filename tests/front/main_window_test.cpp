// The main window driven as a person would: keys and clicks into the key queue, the size
// commands, the tool windows and the About box, the placement from the settings and the
// shutdown.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLockFile>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "front/app/application.h"
#include "front/face/face_key_table.h"
#include "front/face/face_layout.h"
#include "front/storage/user_memory_store.h"
#include "front/window/about_box.h"
#include "front/window/error_dialog.h"
#include "front/window/main_toolbar.h"
#include "front/window/main_window.h"
#include "front/window/popup_display_window.h"
#include "front/window/qr_window.h"
#include "front/window/user_sizing.h"
#include "front/window/window_frame.h"
#include "platform/profile_ini.h"
#include "runtime/emu_memory.h"
#include "runtime/emulator_control.h"
#include "runtime/firmware_thread.h"
#include "runtime/host_mailbox.h"
#include "runtime/link_state.h"
#include "tests/support/file_contents.h"
#include "tests/support/qt/fake_opener.h"
#include "tests/support/qt/manager_drag.h"
#include "tests/support/qt/process_until.h"
#include "tests/support/temporary_user_folders.h"

using dorvelle::test::ProcessUntil;

namespace {

using Step = MainWindow::ShutdownStep;

constexpr KeyPair kAcPair{0x04, 0x10};
constexpr KeyPair kExePair{0x01, 0x40};
constexpr KeyPair kOnePair{0x01, 0x01};
constexpr KeyPair kTwoPair{0x01, 0x02};
// Events handled after the user lets go of a dragged frame: the window has settled by then.
constexpr int kDragSettleMs = 4 * kUserSizingSettleMs;

void ProcessEvents() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Fills every byte of both display planes and decodes them into the window's picture.
void SetDisplay(emu::MachineLink& control, uint8_t byte) {
  emu::LcdArea.fill(byte);
  emu::HostMailbox.LcdPlane2.fill(byte);
  control.DecodeLcdPlanes();
}

// What the firmware's request 7 leaves behind: the text taken as pending, of `kind`.
void HandOverText(emu::MachineLink& control, const std::string& text, int kind) {
  emu::HostMailbox.HostText.fill(0);
  std::memcpy(emu::HostMailbox.HostText.data(), text.data(), text.size());
  control.ReadFirmwareText(kind);
}

std::vector<KeyPair> DrainQueue(emu::MachineLink& control) {
  std::vector<KeyPair> keys;
  int row = 0;
  int column = 0;
  while (control.PopKey(row, column)) keys.push_back({row, column});
  return keys;
}

class MainWindowTest : public dorvelle::test::TemporaryUserFolders {
 protected:
  void SetUp() override {
    TemporaryUserFolders::SetUp();
    app_ = std::make_unique<Application>();
  }
  void TearDown() override {
    dialog_.reset();
    app_.reset();
    TemporaryUserFolders::TearDown();
  }

  MainWindow& Open() {
    dialog_ = std::make_unique<MainWindow>();
    app_->AttachMainWindow(dialog_.get());
    dialog_->show();
    ProcessEvents();
    return *dialog_;
  }
  // The window at its first size, as with nothing saved, with room around it for drags.
  MainWindow& OpenAtFirstSize() {
    AppSettings settings(false);
    settings.main_rect = {};
    settings.SaveWindowPositions(SettingId::MainWindowRect);
    MainWindow& dialog = Open();
    dialog.move(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(100, 130));
    ProcessEvents();
    return dialog;
  }
  // The window with the machine stopped, so that no service thread takes keys from the
  // queue while a test looks at it.
  MainWindow& OpenStopped() {
    MainWindow& dialog = Open();
    emu::StopEmulator();
    dialog.Control().ClearKeys();
    return dialog;
  }

  // A key typed on the PC keyboard, aimed at the window's client area.
  void Type(int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(dialog_->ClientArea(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(dialog_->ClientArea(), &release);
  }

  // The centre of a key of the face table on the window, at the window's current scale.
  QPoint KeyCentre(KeyPair pair) const {
    for (const FaceKeyRow& row : FaceKeyTable) {
      if (row.bKI != pair.bKI || row.bKO != pair.bKO) continue;
      const Keyboard& face = dialog_->Face();
      return QPoint(static_cast<int>((row.x + row.width / 2.0) * face.ScaleX()),
                    face.VerticalOffset() + static_cast<int>((row.y + row.height / 2.0) * face.ScaleY()));
    }
    ADD_FAILURE() << "no such key";
    return {};
  }

  void Mouse(QEvent::Type type, QPoint point, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(point), dialog_->ClientArea()->mapToGlobal(QPointF(point)),
                      Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog_->ClientArea(), &event);
  }
  void Click(QPoint point) {
    Mouse(QEvent::MouseButtonPress, point, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, point, Qt::NoButton);
  }

  PopupDisplayWindow* Popup() const { return dialog_->findChild<PopupDisplayWindow*>(); }
  QrWindow* Qr() const { return dialog_->findChild<QrWindow*>(); }

  std::unique_ptr<Application> app_;
  std::unique_ptr<MainWindow> dialog_;
};

struct TypedKey {
  const char* name;
  int key;
  QString text;
  KeyPair expected;
};

TEST_F(MainWindowTest, PcKeysQueueTheirPairsAndTheDialogKeysStayTheCalculators) {
  MainWindow& dialog = OpenStopped();
  const TypedKey cases[] = {
      {"Enter", Qt::Key_Return, QStringLiteral("\r"), kExePair},
      {"Space", Qt::Key_Space, QStringLiteral(" "), kAcPair},
      {"Tab", Qt::Key_Tab, QStringLiteral("\t"), kAcPair},
      {"a", Qt::Key_A, QStringLiteral("a"), kAcPair},
      {"1", Qt::Key_1, QStringLiteral("1"), kOnePair},
      // The keypad's Enter is the same key to the map.
      {"keypad Enter", Qt::Key_Enter, QStringLiteral("\r"), kExePair},
  };
  for (const TypedKey& c : cases) {
    SCOPED_TRACE(c.name);
    Type(c.key, c.text);
    EXPECT_EQ(DrainQueue(dialog.Control()), std::vector<KeyPair>{c.expected});
    EXPECT_EQ(dialog.Face().PressedPair(), kNoKeyPair) << "the key-up releases the key";
  }
  EXPECT_TRUE(dialog.isVisible()) << "Enter and Tab stay with the calculator";
}

TEST_F(MainWindowTest, EscapeDoesNotCloseTheWindow) {
  MainWindow& dialog = OpenStopped();
  bool shutDown = false;
  dialog.SetShutdownObserver([&](Step) { shutDown = true; });
  Type(Qt::Key_Escape, QStringLiteral("\x1b"));
  ProcessEvents();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(shutDown);
  dialog.SetShutdownObserver(nullptr);
}

TEST_F(MainWindowTest, AcceleratorKeysReachNeitherTheQueueNorTheDialog) {
  MainWindow& dialog = OpenStopped();
  // 'r' alone is a calculator key; with Ctrl it is the accelerator.
  Type(Qt::Key_R, QStringLiteral("\x12"), Qt::ControlModifier);
  Type(Qt::Key_R, QStringLiteral("r"));
  EXPECT_EQ(DrainQueue(dialog.Control()), (std::vector<KeyPair>{{0x10, 0x04}}));
}

TEST_F(MainWindowTest, AClickOnAKeyQueuesItsPair) {
  MainWindow& dialog = OpenStopped();
  Click(KeyCentre(kTwoPair));
  Click(KeyCentre(kAcPair));
  EXPECT_EQ(DrainQueue(dialog.Control()), (std::vector<KeyPair>{kTwoPair, kAcPair}));
  Click(QPoint(2, dialog.Face().VerticalOffset() + 2));  // the face's corner: no key
  EXPECT_TRUE(DrainQueue(dialog.Control()).empty());
}

TEST_F(MainWindowTest, DraggingOffAHeldKeyReleasesIt) {
  MainWindow& dialog = OpenStopped();
  const QPoint two = KeyCentre(kTwoPair);
  Mouse(QEvent::MouseButtonPress, two, Qt::LeftButton);
  EXPECT_EQ(dialog.Face().PressedPair(), kTwoPair);
  Mouse(QEvent::MouseMove, KeyCentre(kOnePair), Qt::LeftButton);
  EXPECT_EQ(dialog.Face().PressedPair(), kNoKeyPair);
  Mouse(QEvent::MouseMove, two, Qt::LeftButton);
  EXPECT_EQ(dialog.Face().PressedPair(), kNoKeyPair) << "coming back does not press it again";
  EXPECT_EQ(DrainQueue(dialog.Control()), std::vector<KeyPair>{kTwoPair});
}

TEST_F(MainWindowTest, TheThirtyThirdWaitingKeyIsDropped) {
  MainWindow& dialog = OpenStopped();
  for (int i = 0; i < emu::KeyQueueCapacity; ++i) Type(Qt::Key_1, QStringLiteral("1"));
  Type(Qt::Key_2, QStringLiteral("2"));
  EXPECT_EQ(DrainQueue(dialog.Control()), std::vector<KeyPair>(emu::KeyQueueCapacity, kOnePair));
}

TEST_F(MainWindowTest, TheOnKeyRestartsTheMachineWithoutQueuing) {
  MainWindow& dialog = OpenStopped();
  Type(Qt::Key_1, QStringLiteral("1"));
  Type(Qt::Key_2, QStringLiteral("2"));
  ASSERT_EQ(dialog.Control().KeyCount(), 2);
  ASSERT_EQ(emu::StoppedFlag(), 1);

  Type(Qt::Key_F4, QString());  // the ON key
  EXPECT_EQ(dialog.Control().KeyCount(), 0) << "the restart empties the queue and queues nothing";
  EXPECT_EQ(emu::StoppedFlag(), 0) << "the machine runs again";

  emu::StopEmulator();
  Click(KeyCentre(kOnKeyPair));
  EXPECT_EQ(dialog.Control().KeyCount(), 0);
  EXPECT_EQ(emu::StoppedFlag(), 0);
}

std::atomic<bool> BusyFirmwareReleased{false};

// Calculates without end from the start, as the firmware once did on damaged RAM.
void BusyFirmware() {
  while (!BusyFirmwareReleased) std::this_thread::yield();
}

TEST_F(MainWindowTest, AFirmwareThatNeverStopsLeavesTheWindowFreeAndKeepsThePreviousMemoryFile) {
  const std::filesystem::path memory = ExpectedDataFolder() / "UData.mem";
  std::filesystem::create_directories(ExpectedDataFolder());
  emu::EmuRam.fill(0x42);
  ASSERT_TRUE(SaveUserMemory());
  const std::string previous = dorvelle::test::FileText(memory);
  BusyFirmwareReleased = false;
  emu::SetStopBound(std::chrono::milliseconds(100));
  emu::SetFirmwareMainRoutine(BusyFirmware);

  MainWindow& dialog = Open();
  Type(Qt::Key_F4, QString());  // the ON key: its stop gives up at the bound
  ProcessEvents();
  const QMessageBox* box = dialog.findChild<QMessageBox*>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_TRUE(box->text().startsWith(QStringLiteral("The calculator does not respond"))) << box->text().toStdString();
  EXPECT_EQ(emu::StoppedFlag(), 1) << "nothing was started beside the running firmware";
  Type(Qt::Key_F4, QString());
  ProcessEvents();
  EXPECT_EQ(dialog.findChildren<QMessageBox*>().size(), 1) << "one box, however often it is asked";

  emu::EmuRam.fill(0x17);  // what the runaway firmware might leave
  dialog.close();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dorvelle::test::FileText(memory), previous) << "the previous memory file is kept";
  EXPECT_EQ(platform::IniReadString(ExpectedDataFolder() / "ApplicationData.ini", "AppState", "POPUPDISP", "none"), "0")
      << "the settings are written";

  BusyFirmwareReleased = true;
  ProcessUntil([] { return !emu::MachineStuck(); });
  EXPECT_FALSE(emu::MachineStuck());
  emu::SetFirmwareMainRoutine(nullptr);
  emu::SetStopBound(emu::DefaultStopBound);
}

TEST_F(MainWindowTest, APlaceFarBeyondTheScreenInTheSettingsIsPulledBack) {
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  for (const WinRect saved : {WinRect{0, INT32_MAX, 0, 0}, WinRect{INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN},
                              WinRect{INT32_MAX - 10, INT32_MAX - 10, INT32_MAX, INT32_MAX}}) {
    SCOPED_TRACE(saved.top);
    {
      AppSettings settings(false);
      settings.main_rect = saved;
      settings.SaveWindowPositions(SettingId::MainWindowRect);
    }
    MainWindow& dialog = Open();
    // Against the work area's edges the platform may still add its frame's few pixels.
    const QRect g = dialog.geometry();
    EXPECT_TRUE(work.adjusted(-8, -8, 8, 8).contains(g)) << g.x() << "," << g.y() << " " << g.width() << "x" << g.height() << " in "
                                  << work.width() << "x" << work.height();
    dialog_.reset();
  }
}

TEST_F(MainWindowTest, CtrlCCapturesTheDisplay) {
  MainWindow& dialog = OpenStopped();
  QApplication::clipboard()->clear();
  dialog.Settings().capture_zoom = 2;
  QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  QCoreApplication::sendEvent(dialog.ClientArea(), &ctrl);
  QKeyEvent c(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
  QCoreApplication::sendEvent(dialog.ClientArea(), &c);
  const QImage picture = QApplication::clipboard()->image();
  EXPECT_EQ(picture.width(), 192 * 2 + 2);
  EXPECT_TRUE(DrainQueue(dialog.Control()).empty());
}

TEST_F(MainWindowTest, WithoutASavedPlaceTheWindowOpensAtNormalSizeAtOneZero) {
  MainWindow& dialog = Open();
  EXPECT_EQ(dialog.pos(), QPoint(1, 0));
  EXPECT_EQ(dialog.Face().Size().width(), kFaceWidth / 2);
  // Half of the odd face height is 505.5: the face keeps its aspect at scale 0.5.
  EXPECT_NEAR(dialog.Face().Size().height(), kFaceHeight / 2, 1);
  EXPECT_EQ(dialog.ClientArea()->height() - dialog.Face().VerticalOffset(), dialog.Face().Size().height());
}

TEST_F(MainWindowTest, NormalGivesHalfTheFaceSize) {
  MainWindow& dialog = Open();
  dialog.resize(dialog.width() + 100, dialog.height() + 200);
  ProcessEvents();
  ASSERT_GT(dialog.Face().Size().width(), kFaceWidth / 2);
  dialog.Actions().normalSize->trigger();
  ProcessEvents();
  EXPECT_EQ(dialog.ClientArea()->width(), kFaceWidth / 2);
  EXPECT_NEAR(dialog.ClientArea()->height() - dialog.Face().VerticalOffset(), kFaceHeight / 2, 1);
  EXPECT_EQ(dialog.Settings().main_rect.right - dialog.Settings().main_rect.left, dialog.width());
}

// Normal, after the user sized the window or maximised it, gives the size of the first
// start, the face filling the window to its last row; from maximised the window goes back
// where it was before.
TEST_F(MainWindowTest, NormalGivesTheFirstSizeAndFromMaximisedGoesBackWhereTheWindowWas) {
  MainWindow& dialog = OpenAtFirstSize();
  const QSize first = dialog.size();
  const QPoint place = dialog.frameGeometry().topLeft();
  struct Case {
    const char* name;
    std::function<void()> before;
  };
  const Case cases[] = {
      {"sized by hand", [&] { dialog.resize(dialog.width() + 100, dialog.height() + 200); }},
      {"maximised", [&] { dialog.showMaximized(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    ProcessEvents();
    ASSERT_NE(dialog.size(), first);
    dialog.Actions().normalSize->trigger();
    ProcessEvents();
    EXPECT_FALSE(dialog.isMaximized());
    EXPECT_EQ(dialog.size(), first);
    EXPECT_EQ(dialog.ClientArea()->size(), dialog.Face().Size() + QSize(0, dialog.Face().VerticalOffset()))
        << "the face fills the window";
    EXPECT_EQ(dialog.frameGeometry().topLeft(), place);
  }
}

TEST_F(MainWindowTest, FitFillsTheHeightOfAWideWorkArea) {
  MainWindow& dialog = Open();
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_GT(work.width() * kFaceHeight, work.height() * kFaceWidth) << "the test needs a wide screen";
  dialog.Actions().fitSize->trigger();
  ProcessEvents();
  EXPECT_EQ(dialog.frameGeometry().top(), work.top());
  EXPECT_EQ(dialog.frameGeometry().left(), work.left() + 1);
  EXPECT_NEAR(dialog.frameGeometry().height(), work.height(), 1);
  const double scale = dialog.Face().ScaleY();
  EXPECT_NEAR(dialog.Face().Size().width(), kFaceWidth * scale, 1) << "the face keeps its aspect";
}

// A window manager's frame follows its own view of the window's state, which it gives the
// window when it answers: a window that has asked to come back from maximised is still
// framed as maximised until then. The frames are openbox's: borders and a title bar, only
// the title bar while maximised.
class LateFramingManager : public QObject {
 public:
  explicit LateFramingManager(QWindow& window) : window_(window) {
    window_.installEventFilter(this);
    SetFrameReader([](const QWidget&) { return maximised ? QMargins(0, 19, 0, 0) : QMargins(1, 20, 1, 5); });
  }
  ~LateFramingManager() override {
    SetFrameReader(nullptr);
    window_.removeEventFilter(this);
    maximised = false;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::WindowStateChange && event->spontaneous())
      maximised = window_.windowStates().testFlag(Qt::WindowMaximized);
    return false;
  }

 private:
  static inline bool maximised = false;
  QWindow& window_;
};

// Fit while maximised first brings the window back from maximised, as Normal does, and
// then gives the size and place that Fit gives from the normal state, reckoned with the
// frame that the window manager draws around a window that is not maximised once it has
// answered.
TEST_F(MainWindowTest, FitWhileMaximisedGivesWhatFitGivesFromTheNormalState) {
  MainWindow& dialog = OpenAtFirstSize();
  LateFramingManager manager(*dialog.windowHandle());
  dialog.Actions().fitSize->trigger();
  ProcessEvents();
  const QRect fitted = dialog.geometry();
  const QSize face = dialog.Face().Size();
  dialog.Actions().normalSize->trigger();
  ProcessEvents();
  dialog.showMaximized();
  ProcessEvents();
  ASSERT_TRUE(dialog.isMaximized());
  dialog.Actions().fitSize->trigger();
  ProcessEvents();
  EXPECT_FALSE(dialog.isMaximized());
  EXPECT_EQ(dialog.geometry(), fitted);
  EXPECT_EQ(dialog.Face().Size(), face);
}

// The start fits the window before it is shown, when its widgets still have their earlier
// sizes: it must come out as Fit makes it, face and frame alike.
TEST_F(MainWindowTest, AWindowSavedTallerThanTheScreenStartsAsFitLaysItOut) {
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  {
    AppSettings settings(false);
    settings.main_rect = {work.x() + 10, work.y(), work.x() + 10 + 700, work.y() + work.height() + 300};
    settings.SaveWindowPositions(SettingId::MainWindowRect);
  }
  MainWindow& dialog = Open();
  const QRect started = dialog.frameGeometry();
  const QSize startedFace = dialog.Face().Size();
  EXPECT_TRUE(work.contains(started)) << started.width() << "x" << started.height();
  dialog.Actions().fitSize->trigger();
  ProcessEvents();
  EXPECT_EQ(started, dialog.frameGeometry());
  EXPECT_EQ(startedFace, dialog.Face().Size());
}

// The window may take the whole desktop, as a window manager maximises it, but a drag ends
// at the largest size that shows the face at its aspect, the sides not dragged where they
// were.
TEST_F(MainWindowTest, ADragPastTheLargestSizeEndsAtItWithTheSidesNotDraggedKept) {
  MainWindow& dialog = OpenAtFirstSize();
  const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
  EXPECT_EQ(dialog.maximumSize().boundedTo(desktop), desktop) << "room to maximise";
  dialog.move(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(300, 130));
  ProcessEvents();
  const QRect before = dialog.geometry();
  ASSERT_LT(before.right(), desktop.width()) << "the test needs room beside the window";
  for (const auto requests : dorvelle::test::ManagerDrag::kBothRequests) {
    SCOPED_TRACE(dorvelle::test::ManagerDrag::Describe(requests));
    dorvelle::test::ManagerDrag drag(dialog, requests);
    drag.DragTo(before.adjusted(-150, 0, 0, 0));
    drag.Release(kDragSettleMs);
    EXPECT_EQ(dialog.geometry().right(), before.right()) << "the right side, never dragged";
    EXPECT_EQ(dialog.geometry().top(), before.top()) << "the top side, never dragged";
    EXPECT_LE(dialog.height(), desktop.height());
    EXPECT_NEAR(dialog.Face().Size().width(), kFaceWidth * dialog.Face().ScaleY(), 1) << "the face keeps its aspect";
    EXPECT_EQ(dialog.ClientArea()->size(), dialog.Face().Size() + QSize(0, dialog.Face().VerticalOffset()));
  }
}

TEST_F(MainWindowTest, AResizeFarBeyondTheDesktopIsHeldAtTheFacesAspect) {
  MainWindow& dialog = Open();
  const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
  ASSERT_GT(desktop.width() * kFaceHeight, desktop.height() * kFaceWidth) << "the test needs a wide desktop";
  dialog.resize(desktop * 4);
  ProcessEvents();
  // The window may grow by its frame beyond the desktop, as on Windows.
  EXPECT_EQ(dialog.height(), desktop.height()) << "the face and the bars fill the desktop's height";
  EXPECT_EQ(dialog.ClientArea()->width(), dialog.Face().Size().width())
      << "and the window is no wider than it";
  EXPECT_NEAR(dialog.Face().Size().width(), kFaceWidth * dialog.Face().ScaleY(), 1)
      << "the face keeps its aspect";

  dialog.Actions().normalSize->trigger();
  ProcessEvents();
  EXPECT_EQ(dialog.ClientArea()->width(), kFaceWidth / 2) << "the limit leaves the Normal size alone";
}

TEST_F(MainWindowTest, TheShutdownRunsOnceInOrder) {
  MainWindow& dialog = Open();
  std::vector<Step> steps;
  std::vector<int> stoppedAt;
  dialog.SetShutdownObserver([&](Step step) {
    steps.push_back(step);
    stoppedAt.push_back(emu::StoppedFlag());
  });
  dialog.close();
  dialog.done(0);
  dialog_.reset();  // the destructor would run it too
  const std::vector<Step> expected = {Step::WindowPositionSaved, Step::EmulatorStopped, Step::SettingsWritten,
                                      Step::ToolWindowsClosed, Step::UserMemorySaved};
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(stoppedAt, (std::vector<int>{0, 1, 1, 1, 1})) << "the memory is saved only after the stop";
  EXPECT_TRUE(std::filesystem::exists(ExpectedDataFolder() / "UData.mem"));
}

TEST_F(MainWindowTest, TheShutdownDoesNotHangWhileTheServiceThreadSends) {
  MainWindow& dialog = Open();
  // The UI thread handles no events now: the service thread's redraw at its next key wait
  // waits for it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (dialog.WaitingMessageCount() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_GT(dialog.WaitingMessageCount(), 0);
  dialog.close();
  EXPECT_EQ(emu::StoppedFlag(), 1);
  EXPECT_EQ(dialog.WaitingMessageCount(), 0);
}

TEST_F(MainWindowTest, ACloseUnderAModalBoxShutsDownOnceAndClosesTheBox) {
  MainWindow& dialog = Open();
  int shutdowns = 0;
  dialog.SetShutdownObserver([&](Step step) { shutdowns += step == Step::UserMemorySaved; });
  QTimer closer;
  closer.setInterval(10);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (dialog.ModalBox() == nullptr) return;
    closer.stop();
    dialog.close();
  });
  closer.start();
  // Asks its question in a modal box, queued as when a key finds the log full.
  QMetaObject::invokeMethod(&dialog, &MainWindow::AskToClearFullKeyLog, Qt::QueuedConnection);
  ASSERT_TRUE(ProcessUntil([&] { return !dialog.isVisible() && dialog.ModalBox() == nullptr; }));
  EXPECT_EQ(shutdowns, 1);
  EXPECT_EQ(dialog.result(), 2);
  EXPECT_EQ(emu::StoppedFlag(), 1);
}

TEST_F(MainWindowTest, ASecondStartRestoresSizeAndPlace) {
  MainWindow& first = Open();
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  first.setGeometry(work.x() + 40, work.y() + 30, first.width(), first.height());
  ProcessEvents();
  const QRect placed = first.geometry();
  first.close();
  dialog_.reset();

  MainWindow& second = Open();
  EXPECT_EQ(second.geometry(), placed);
}

TEST_F(MainWindowTest, ASavedPlacePartlyOffTheScreenIsPulledBack) {
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  {
    AppSettings settings(false);
    settings.main_rect = {work.right() - 100, work.bottom() - 50, work.right() - 100 + 260,
                          work.bottom() - 50 + 560};
    settings.SaveWindowPositions(SettingId::MainWindowRect);
  }
  MainWindow& dialog = Open();
  EXPECT_TRUE(work.contains(dialog.geometry())) << dialog.geometry().x() << "," << dialog.geometry().y();
}

// A drag of the window's frame: how far each side goes outwards. Each, from the first size
// at the place below, keeps the window within the test screen and the face's largest size.
struct FrameDrag {
  const char* name;
  QMargins outwards;
};

const FrameDrag kFrameDrags[] = {
    {"bottom-right corner (+80, -30)", {0, 0, 80, -30}},
    {"bottom-right corner (+100, +150)", {0, 0, 100, 150}},
    {"right edge +80", {0, 0, 80, 0}},
    {"left edge +60", {60, 0, 0, 0}},
    {"bottom edge +151", {0, 0, 0, 151}},
    {"top-left corner (+40, +120)", {40, 120, 0, 0}},
};

// The face at the end of a drag from `face`: the dragged side decides its scale (the
// smaller of the two for a corner), never below half the face picture; the other side
// follows the face's aspect.
QSize FaceAfterDrag(QSize face, const QMargins& outwards) {
  const int dx = outwards.left() + outwards.right();
  const int dy = outwards.top() + outwards.bottom();
  const double sx = static_cast<double>(face.width() + dx) / kFaceWidth;
  const double sy = static_cast<double>(face.height() + dy) / kFaceHeight;
  double scale = dx != 0 && dy != 0 ? std::min(sx, sy) : dx != 0 ? sx : sy;
  scale = std::max(scale, 0.5);
  return {static_cast<int>(std::lround(kFaceWidth * scale)),
          static_cast<int>(std::lround(kFaceHeight * scale))};
}

// After a drag by `outwards` from `before`, the sides opposite those dragged stay where they
// were.
void ExpectUndraggedSidesStay(const QRect& before, const QRect& after, const QMargins& outwards) {
  if (outwards.left() != 0) {
    EXPECT_EQ(after.right(), before.right()) << "the right side, not dragged";
  } else {
    EXPECT_EQ(after.left(), before.left()) << "the left side, not dragged";
  }
  if (outwards.top() != 0) {
    EXPECT_EQ(after.bottom(), before.bottom()) << "the bottom side, not dragged";
  } else {
    EXPECT_EQ(after.top(), before.top()) << "the top side, not dragged";
  }
}

// The colours of the face's body, as the face shows them at its left edge from its top to
// its bottom row (or the window's, when the face runs past it), a step of rounding allowed:
// whatever lies beside the face while the user holds the frame must be one of them.
class BodyColours {
 public:
  BodyColours(const QImage& shown, const QRect& face) {
    const QRgb top = shown.pixel(face.left(), face.top());
    const QRgb bottom = shown.pixel(face.left(), std::min(face.bottom(), shown.height() - 1));
    for (int channel = 0; channel < 3; ++channel) {
      const int a = Channel(top, channel);
      const int b = Channel(bottom, channel);
      low_[channel] = std::min(a, b) - 1;
      high_[channel] = std::max(a, b) + 1;
    }
  }
  bool Contain(QRgb colour) const {
    for (int channel = 0; channel < 3; ++channel) {
      const int value = Channel(colour, channel);
      if (value < low_[channel] || value > high_[channel]) return false;
    }
    return true;
  }

 private:
  static int Channel(QRgb colour, int channel) { return (colour >> (8 * channel)) & 0xFF; }
  int low_[3];
  int high_[3];
};

// The pixels of the client area below the toolbar that lie beside the face and are not the
// body's.
int PixelsBesideTheFaceOffTheBody(MainWindow& dialog) {
  const QImage shown = dialog.ClientArea()->grab().toImage();
  const QRect face(QPoint(0, dialog.Face().VerticalOffset()), dialog.Face().Size());
  const BodyColours body(shown, face);
  int off = 0;
  for (int y = face.top(); y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) off += !face.contains(x, y) && !body.Contain(shown.pixel(x, y));
  }
  return off;
}

// The user drags the frame slowly, in three steps with a pause after each, under a window
// manager that ignores what the window asks for while the frame is held, or grants it until
// the pointer moves on and gives its own size back at the release. While held the window
// follows the hand, asks for no size and paints all of the size it is given, the face's
// body around the face; once the user lets go it takes the face's shape, once, the dragged
// side carrying the other, and the screen shows exactly the window that is painted.
TEST_F(MainWindowTest, WhileTheUserHoldsTheFrameTheWindowFollowsAndAtTheReleaseTakesTheFacesShape) {
  using Requests = dorvelle::test::ManagerDrag::Requests;
  for (const Requests requests : dorvelle::test::ManagerDrag::kBothRequests) {
    for (const FrameDrag& d : kFrameDrags) {
      SCOPED_TRACE(testing::Message() << d.name << dorvelle::test::ManagerDrag::Describe(requests));
      MainWindow& dialog = OpenAtFirstSize();
      const QRect before = dialog.geometry();
      const QSize face = dialog.Face().Size();
      dorvelle::test::ManagerDrag drag(dialog, requests);
      int unpainted = 0;
      drag.SampleWhileHeld([&] { unpainted += PixelsBesideTheFaceOffTheBody(dialog); });
      drag.DragSlowlyTo(before.marginsAdded(d.outwards), 3, kUserSizingSettleMs + 100);
      EXPECT_GT(drag.Samples(), 20);
      EXPECT_EQ(drag.SamplesAstray(), 0) << "samples where the window was not where the hand had it";
      EXPECT_EQ(unpainted, 0) << "pixels beside the face not of the body's colour, while the frame is held";
      EXPECT_EQ(drag.RequestsWhileHeld(), 0) << "sizes asked for while the frame is held";
      drag.Release(kDragSettleMs);

      EXPECT_EQ(drag.RequestsAfterRelease(), 1) << "the window takes its shape once";
      EXPECT_EQ(drag.OnScreen(), dialog.size()) << "the screen shows what the window paints";
      const QSize expected = FaceAfterDrag(face, d.outwards);
      EXPECT_EQ(dialog.Face().Size(), expected);
      EXPECT_EQ(dialog.ClientArea()->size(), expected + QSize(0, dialog.Face().VerticalOffset()))
          << "the face fills the window";
      ExpectUndraggedSidesStay(before, dialog.geometry(), d.outwards);
      dialog.close();
      dialog_.reset();
    }
  }
}

// Each drag is measured from the shape that the one before left.
TEST_F(MainWindowTest, DragAfterDragTheDraggedSideDecides) {
  MainWindow& dialog = OpenAtFirstSize();
  const FrameDrag drags[] = {
      {"right edge +80", {0, 0, 80, 0}},
      {"bottom edge -60", {0, 0, 0, -60}},
      {"left edge +50", {50, 0, 0, 0}},
  };
  for (const FrameDrag& d : drags) {
    SCOPED_TRACE(d.name);
    const QSize face = dialog.Face().Size();
    dorvelle::test::ManagerDrag drag(dialog, dorvelle::test::ManagerDrag::Requests::GrantedTillTheNextMove);
    drag.DragTo(dialog.geometry().marginsAdded(d.outwards));
    drag.Release(kDragSettleMs);
    EXPECT_EQ(dialog.Face().Size(), FaceAfterDrag(face, d.outwards));
    EXPECT_EQ(drag.OnScreen(), dialog.size());
  }
}

// Each drag is judged on its own, from where the window stood when it began: a drag that
// ends on the rectangle where the manager left the one before, or on one of its sides, is
// a new one all the same, and its own sides decide.
TEST_F(MainWindowTest, ADragEndingWhereTheLastOneLeftTheManagerIsANewOne) {
  using Requests = dorvelle::test::ManagerDrag::Requests;
  struct Sequence {
    const char* name;
    QMargins first;
    // The second drag, from the window as the first one left it.
    std::function<QMargins(const QRect& start, const QRect& firstLeft)> second;
  };
  const Sequence sequences[] = {
      {"right edge +60, then the bottom edge back to the height the manager showed",
       {0, 0, 60, 0},
       [](const QRect& start, const QRect& firstLeft) {
         return QMargins(0, 0, 0, start.height() - firstLeft.height());
       }},
      {"at the smallest size: the top-right corner in by (-40, +40), then the bottom-left one by (+40, -40)",
       {0, -40, -40, 0},
       [](const QRect&, const QRect&) { return QMargins(-40, 0, 0, -40); }},
  };
  for (const Requests requests : dorvelle::test::ManagerDrag::kBothRequests) {
    for (const Sequence& q : sequences) {
      SCOPED_TRACE(testing::Message() << q.name << dorvelle::test::ManagerDrag::Describe(requests));
      MainWindow& dialog = OpenAtFirstSize();
      const QRect start = dialog.geometry();
      {
        dorvelle::test::ManagerDrag drag(dialog, requests);
        drag.DragTo(start.marginsAdded(q.first));
        drag.Release(kDragSettleMs);
      }
      const QRect firstLeft = dialog.geometry();
      const QMargins second = q.second(start, firstLeft);
      const QSize face = dialog.Face().Size();
      dorvelle::test::ManagerDrag drag(dialog, requests);
      drag.DragTo(firstLeft.marginsAdded(second));
      drag.Release(kDragSettleMs);

      EXPECT_EQ(dialog.Face().Size(), FaceAfterDrag(face, second)) << "the second drag's sides decide";
      EXPECT_EQ(drag.OnScreen(), dialog.size());
      ExpectUndraggedSidesStay(firstLeft, dialog.geometry(), second);
      dialog.close();
      dialog_.reset();
    }
  }
}

// A size by the keyboard holds no button: the manager's grab of the keyboard tells that it
// goes on. However long the user pauses, the window takes no shape until the user ends the
// size, and then takes it once. Where the window system tells neither a button nor a grab,
// a pause still stands for the end.
TEST_F(MainWindowTest, ASizeByTheKeyboardTakesItsShapeWhenTheUserEndsIt) {
  using dorvelle::test::ManagerDrag;
  struct Case {
    const char* name;
    ManagerDrag::Held held;
    QMargins outwards;
  };
  const Case cases[] = {
      {"keyboard grab, right edge +80", ManagerDrag::Held::ByTheKeyboardGrab, {0, 0, 80, 0}},
      {"keyboard grab, top-left corner (+40, +120)", ManagerDrag::Held::ByTheKeyboardGrab, {40, 120, 0, 0}},
      {"neither button nor grab, right edge +80", ManagerDrag::Held::Untold, {0, 0, 80, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindow& dialog = OpenAtFirstSize();
    const QRect before = dialog.geometry();
    const QSize face = dialog.Face().Size();
    // Under X11 the manager grants what the window asks for while the keyboard sizes it, and
    // measures its next size from where the size began.
    ManagerDrag drag(dialog, ManagerDrag::Requests::GrantedTillTheNextMove, c.held);
    drag.DragSlowlyTo(before.marginsAdded(c.outwards), 3, kUserSizingSettleMs + 100);
    if (c.held == ManagerDrag::Held::Untold) {
      EXPECT_GE(drag.RequestsWhileHeld(), 1) << "a pause ends a size that nothing tells of";
    } else {
      EXPECT_EQ(drag.RequestsWhileHeld(), 0) << "sizes asked for while the keyboard sizes the window";
      EXPECT_EQ(drag.SamplesAstray(), 0) << "samples where the window was not where the manager had it";
    }
    drag.Release(kDragSettleMs);

    if (c.held != ManagerDrag::Held::Untold) {
      EXPECT_EQ(drag.RequestsAfterRelease(), 1) << "the shape, once";
    }
    EXPECT_EQ(dialog.Face().Size(), FaceAfterDrag(face, c.outwards));
    EXPECT_EQ(drag.OnScreen(), dialog.size());
    ExpectUndraggedSidesStay(before, dialog.geometry(), c.outwards);
    dialog.close();
    dialog_.reset();
  }
}

// Left at the size the screen shows after the user's drag, the window comes back at that
// size, start after start.
TEST_F(MainWindowTest, AfterTheUsersDragTheWindowComesBackAtTheSizeItWasLeft) {
  for (const FrameDrag& d : kFrameDrags) {
    SCOPED_TRACE(d.name);
    MainWindow& dialog = OpenAtFirstSize();
    dorvelle::test::ManagerDrag drag(dialog, dorvelle::test::ManagerDrag::Requests::Ignored);
    drag.DragTo(dialog.geometry().marginsAdded(d.outwards));
    drag.Release(kDragSettleMs);
    const QSize left = drag.OnScreen();
    dialog.close();
    dialog_.reset();
    for (int start = 1; start <= 3; ++start) {
      EXPECT_EQ(Open().size(), left) << "start " << start;
      dialog_->close();
      dialog_.reset();
    }
  }
}

TEST_F(MainWindowTest, ThePopUpCommandTogglesThePopUpAndItsSetting) {
  MainWindow& dialog = OpenStopped();
  // The menu's command opens, the toolbar's closes and opens again.
  dialog.Actions().popupDisplay->trigger();
  ASSERT_NE(Popup(), nullptr);
  EXPECT_TRUE(Popup()->isVisible());
  EXPECT_EQ(ReadSetting(SettingId::PopupDisplayShown), 1);
  QAction* button = dialog.ClientArea()->findChild<MainToolBar*>()->actions().at(2);
  button->trigger();
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_EQ(ReadSetting(SettingId::PopupDisplayShown), 0);
  button->trigger();
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(ReadSetting(SettingId::PopupDisplayShown), 1);

  // The pop-up's Capture button is the main window's capture.
  QApplication::clipboard()->clear();
  emit Popup()->CaptureRequested();
  EXPECT_FALSE(QApplication::clipboard()->image().isNull());

  // Closed by the user: the window goes once its close has finished, and the setting with it.
  EXPECT_TRUE(Popup()->close());
  ProcessEvents();
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_EQ(dialog.Settings().popup_display_shown, 0);
  EXPECT_EQ(ReadSetting(SettingId::PopupDisplayShown), 0);
  dialog.Actions().popupDisplay->trigger();
  EXPECT_NE(Popup(), nullptr) << "the command opens it again";
}

TEST_F(MainWindowTest, TheToolbarsButtonsAreTheWindowsActions) {
  MainWindow& dialog = OpenStopped();
  const MainWindowActions& actions = dialog.Actions();
  std::vector<QAction*> triggered;
  for (QAction* action : {actions.normalSize, actions.fitSize, actions.popupDisplay, actions.captureScreen})
    QObject::connect(action, &QAction::triggered, [&triggered, action] { triggered.push_back(action); });
  for (QAction* button : dialog.ClientArea()->findChild<MainToolBar*>()->actions()) button->trigger();
  EXPECT_EQ(triggered, (std::vector<QAction*>{actions.normalSize, actions.fitSize, actions.popupDisplay,
                                              actions.captureScreen}));
}

TEST_F(MainWindowTest, APopUpOpenAtTheEndOpensAgainAtTheNextStart) {
  Open().Actions().popupDisplay->trigger();
  dialog_->close();
  dialog_.reset();
  EXPECT_EQ(ReadSetting(SettingId::PopupDisplayShown), 1);

  Open();
  ASSERT_TRUE(ProcessUntil([&] { return Popup() != nullptr; }));
  EXPECT_TRUE(Popup()->isVisible());
}

// The pop-up's toolbar button is checked exactly while the pop-up is open, however it was
// opened or closed: by the menu, by the button itself, by its close box, or from the
// setting at start.
TEST_F(MainWindowTest, ThePopUpButtonIsCheckedWhileThePopUpIsOpen) {
  MainWindow& dialog = OpenStopped();
  auto* bar = dialog.ClientArea()->findChild<MainToolBar*>();
  ASSERT_NE(bar, nullptr);
  QAction* button = bar->actions().at(2);
  const auto buttonChecked = [&] {
    auto* widget = qobject_cast<QToolButton*>(bar->widgetForAction(button));
    return widget != nullptr && widget->isChecked();
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    bool open;
  };
  const Step steps[] = {
      {"menu opens", [&] { dialog.Actions().popupDisplay->trigger(); }, true},
      {"menu closes", [&] { dialog.Actions().popupDisplay->trigger(); }, false},
      {"button opens", [&] { qobject_cast<QToolButton*>(bar->widgetForAction(button))->click(); }, true},
      {"button closes", [&] { qobject_cast<QToolButton*>(bar->widgetForAction(button))->click(); }, false},
      {"button opens again", [&] { qobject_cast<QToolButton*>(bar->widgetForAction(button))->click(); },
       true},
      {"close box closes", [&] { Popup()->close(); }, false},
  };
  for (const Step& step : steps) {
    step.act();
    ProcessEvents();
    EXPECT_EQ(Popup() != nullptr, step.open) << step.what;
    EXPECT_EQ(buttonChecked(), step.open) << step.what;
    EXPECT_EQ(dialog.Actions().popupDisplay->isChecked(), step.open) << step.what;
  }

  dialog.Actions().popupDisplay->trigger();
  dialog_->close();
  dialog_.reset();
  MainWindow& again = Open();
  ASSERT_TRUE(ProcessUntil([&] { return Popup() != nullptr; }));
  auto* nextBar = again.ClientArea()->findChild<MainToolBar*>();
  auto* nextButton = qobject_cast<QToolButton*>(nextBar->widgetForAction(nextBar->actions().at(2)));
  ASSERT_NE(nextButton, nullptr);
  EXPECT_TRUE(nextButton->isChecked()) << "opened from the setting at start";
}

// Alt pressed in a tool window, then the window manager's Alt+F4 there: the tool window
// closes and the main window stays. A calculator key typed there still brings the main
// window forward.
TEST_F(MainWindowTest, AltF4InAToolWindowClosesThatWindowOnly) {
  MainWindow& dialog = OpenStopped();
  dialog.Actions().popupDisplay->trigger();
  ProcessEvents();
  PopupDisplayWindow* popup = Popup();
  ASSERT_NE(popup, nullptr);
  popup->activateWindow();
  ASSERT_TRUE(ProcessUntil([&] { return QApplication::activeWindow() == popup; }));

  QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  QCoreApplication::sendEvent(popup, &alt);
  QKeyEvent altF4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
  QCoreApplication::sendEvent(popup, &altF4);
  ProcessEvents();
  ASSERT_EQ(QApplication::activeWindow(), popup) << "the keys moved the focus";
  // What the window manager does with Alt+F4: it closes the active window.
  QApplication::activeWindow()->close();
  ProcessEvents();
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_TRUE(dialog.isVisible());

  dialog.Actions().popupDisplay->trigger();
  ProcessEvents();
  Popup()->activateWindow();
  ASSERT_TRUE(ProcessUntil([&] { return QApplication::activeWindow() == Popup(); }));
  QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  QCoreApplication::sendEvent(Popup(), &shift);
  ProcessEvents();
  EXPECT_EQ(QApplication::activeWindow(), Popup()) << "a modifier alone";
  QKeyEvent five(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
  QCoreApplication::sendEvent(Popup(), &five);
  EXPECT_TRUE(ProcessUntil([&] { return QApplication::activeWindow() == &dialog; })) << "a calculator key";
}

TEST_F(MainWindowTest, ThePopUpShowsTheDisplayOnOpeningAndAtEveryRedraw) {
  MainWindow& dialog = OpenStopped();
  SetDisplay(dialog.Control(), 0xFF);
  dialog.Actions().popupDisplay->trigger();
  ASSERT_NE(Popup(), nullptr);
  const QImage opened = Popup()->grab().toImage();
  dialog.Send(emu::LcdRedrawMessage, 0, 0);
  EXPECT_EQ(Popup()->grab().toImage(), opened) << "it showed the dark display from the start";

  SetDisplay(dialog.Control(), 0);
  dialog.Send(emu::LcdRedrawMessage, 0, 0);
  EXPECT_NE(Popup()->grab().toImage(), opened) << "the cleared display reached it";
}

TEST_F(MainWindowTest, AQrTextOpensTheQrWindowWithTheSymbolAndDroppingItClosesIt) {
  MainWindow& dialog = OpenStopped();
  SetDisplay(dialog.Control(), 0);
  // One dot where the symbol starts: display row 2, column 64.
  emu::LcdArea[2 * emu::LcdRowBytes + 64 / 8] = 0x80;
  dialog.Control().DecodeLcdPlanes();
  HandOverText(dialog.Control(), "https://example.org/q?a=1", emu::TextKindQr);
  dialog.Send(emu::TextWindowMessage, 1, emu::TextKindQr);

  QrWindow* qr = Qr();
  ASSERT_NE(qr, nullptr);
  EXPECT_TRUE(qr->isVisible());
  EXPECT_EQ(qr->Text(), QStringLiteral("https://example.org/q?a=1"));
  EXPECT_EQ(qr->Kind(), emu::TextKindQr);
  const QImage picture = qr->QrPicture();
  EXPECT_EQ(picture.width(), 58);
  EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::black)) << "the display's dot";
  EXPECT_EQ(picture.pixelColor(1, 0), QColor(Qt::white));

  // A new text at a later key wait goes to the same window.
  HandOverText(dialog.Control(), "https://example.org/r", emu::TextKindQr11);
  dialog.Send(emu::TextWindowMessage, 1, emu::TextKindQr11);
  EXPECT_EQ(Qr(), qr);
  EXPECT_EQ(qr->Text(), QStringLiteral("https://example.org/r"));
  EXPECT_EQ(qr->Kind(), emu::TextKindQr11);

  dialog.Send(emu::TextWindowMessage, 0, 0);
  EXPECT_EQ(Qr(), nullptr);
}

TEST_F(MainWindowTest, AQrWindowClosedByHandStaysClosedUntilTheTextIsDropped) {
  MainWindow& dialog = OpenStopped();
  HandOverText(dialog.Control(), "https://example.org/q", emu::TextKindQr);
  dialog.Send(emu::TextWindowMessage, 1, emu::TextKindQr);
  ASSERT_NE(Qr(), nullptr);
  EXPECT_TRUE(Qr()->close());
  ProcessEvents();
  EXPECT_EQ(Qr(), nullptr);

  dialog.Send(emu::TextWindowMessage, 1, emu::TextKindQr);
  EXPECT_EQ(Qr(), nullptr) << "the next key wait does not bring it back";

  dialog.Send(emu::TextWindowMessage, 0, 0);
  dialog.Send(emu::TextWindowMessage, 1, emu::TextKindQr);
  EXPECT_NE(Qr(), nullptr) << "after the text was dropped, a new one opens it";
}

TEST_F(MainWindowTest, TheAboutBoxIsModalAndLocksTheToolWindowsWhileOpen) {
  MainWindow& dialog = OpenStopped();
  dialog.Actions().popupDisplay->trigger();
  HandOverText(dialog.Control(), "https://example.org/q", emu::TextKindQr);
  dialog.Send(emu::TextWindowMessage, 1, emu::TextKindQr);
  PopupDisplayWindow* popup = Popup();
  QrWindow* qr = Qr();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(qr, nullptr);

  bool sawBox = false;
  bool sawModal = false;
  bool sawLocks = false;
  QTimer closer;
  closer.setInterval(10);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<AboutBox*>(dialog.ModalBox());
    if (box == nullptr) return;
    closer.stop();
    sawBox = box->isVisible();
    sawModal = QApplication::activeModalWidget() == box;
    sawLocks = popup->IsLocked() && qr->IsLocked();
    box->reject();
  });
  closer.start();
  dialog.Actions().about->trigger();  // returns when the box has closed
  EXPECT_TRUE(sawBox);
  EXPECT_TRUE(sawModal);
  EXPECT_TRUE(sawLocks);
  EXPECT_EQ(dialog.ModalBox(), nullptr);
  EXPECT_FALSE(popup->IsLocked());
  EXPECT_FALSE(qr->IsLocked());
}

// The documents of the Help menu beside this test program, removed again at the end. CTest
// runs the cases of this program in parallel processes, and every case that places documents
// uses the one folder, so each holds a lock on it from before it looks until it has removed it.
class DocumentsBesideTheProgram {
 public:
  DocumentsBesideTheProgram()
      : folder_(QCoreApplication::applicationDirPath() + QStringLiteral("/doc")),
        lock_(folder_ + QStringLiteral(".lock")) {
    lock_.setStaleLockTime(0);
    EXPECT_TRUE(lock_.lock());
    taken_ = QDir(folder_).exists();
  }
  ~DocumentsBesideTheProgram() {
    if (!taken_) QDir(folder_).removeRecursively();
  }
  // A doc folder that was there before: the program would find its documents, not ours.
  bool Taken() const { return taken_; }
  QString Write(const QString& relative) {
    const QString path = folder_ + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("document");
    return path;
  }

 private:
  QString folder_;
  QLockFile lock_;
  bool taken_ = false;
};

TEST_F(MainWindowTest, EachHelpItemOpensItsDocumentOrSaysWhyItCannot) {
  DocumentsBesideTheProgram shipped;
  if (shipped.Taken()) GTEST_SKIP() << "a doc folder already lies beside the test program";
  dorvelle::test::FakeOpener opener;
  MainWindow& dialog = OpenStopped();
  QMenu* help = nullptr;
  for (QMenu* menu : dialog.findChildren<QMenu*>())
    if (menu->title() == QStringLiteral("&Help")) help = menu;
  ASSERT_NE(help, nullptr);
  const MainWindowActions& items = dialog.Actions();
  const std::vector<QAction*> documents = {items.onlineManual, items.simulatorManual, items.license};

  // Nothing beside the program, no address in the settings: no item opens anything, and
  // each one says what is missing.
  emit help->aboutToShow();
  for (QAction* item : documents) {
    EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    item->trigger();
  }
  EXPECT_TRUE(items.onlineManual->toolTip().contains(QStringLiteral("MANUAL=")));
  EXPECT_TRUE(items.simulatorManual->toolTip().contains(QStringLiteral("guide")));
  EXPECT_TRUE(items.license->toolTip().contains(QStringLiteral("LICENSE")));
  EXPECT_TRUE(opener.Opened().isEmpty());

  const QString guide = shipped.Write(QStringLiteral("guide/index.html"));
  const QString license = shipped.Write(QStringLiteral("LICENSE"));
  ASSERT_TRUE(platform::IniWriteString(ExpectedDataFolder() / "ApplicationData.ini", "ApplicationData",
                                       "MANUAL", "https://manual.example.org/fr/"));
  emit help->aboutToShow();
  for (QAction* item : documents) {
    EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    item->trigger();
  }
  const QStringList opened = opener.Opened();
  ASSERT_EQ(opened.size(), 3);
  EXPECT_EQ(QUrl(opened[0]), QUrl::fromLocalFile(license));
  EXPECT_EQ(QUrl(opened[1]), QUrl::fromLocalFile(guide));
  EXPECT_EQ(QUrl(opened[2]), QUrl(QStringLiteral("https://manual.example.org/fr/")));
  EXPECT_TRUE(dorvelle::test::ErrorBoxesShown().isEmpty());
}

// With no opener, or one that fails, each item that has a document shows one error box over
// the window that names the document's path or address.
TEST_F(MainWindowTest, AHelpDocumentThatCannotBeOpenedIsNamedInOneBox) {
  DocumentsBesideTheProgram shipped;
  if (shipped.Taken()) GTEST_SKIP() << "a doc folder already lies beside the test program";
  MainWindow& dialog = OpenStopped();
  const QString guide = shipped.Write(QStringLiteral("guide/index.html"));
  const QString license = shipped.Write(QStringLiteral("LICENSE"));
  const QString manual = QStringLiteral("https://manual.example.org/fr/");
  ASSERT_TRUE(platform::IniWriteString(ExpectedDataFolder() / "ApplicationData.ini", "ApplicationData",
                                       "MANUAL", manual.toStdString()));
  const MainWindowActions& items = dialog.Actions();
  const std::pair<QAction*, QString> documents[] = {
      {items.onlineManual, manual}, {items.simulatorManual, guide}, {items.license, license}};
  for (const int status : {3, dorvelle::test::FakeOpener::kMissing}) {
    dorvelle::test::FakeOpener opener(status);
    for (const auto& [item, location] : documents) {
      SCOPED_TRACE(location.toStdString());
      item->trigger();
      const QStringList boxes = dorvelle::test::ErrorBoxesShown();
      ASSERT_EQ(boxes.size(), 1) << status;
      EXPECT_TRUE(boxes[0].split('\n').contains(location)) << boxes[0].toStdString();
      const ErrorDialog* box = nullptr;
      for (const ErrorDialog* child : dialog.findChildren<ErrorDialog*>())
        if (child->isVisible()) box = child;
      ASSERT_NE(box, nullptr) << "the box stands over the main window";
      EXPECT_TRUE(box->findChild<QTextEdit*>(QStringLiteral("message"))->textInteractionFlags() &
                  Qt::TextSelectableByMouse);
      dorvelle::test::CloseErrorBoxes();
    }
  }
}

struct PlacementCase {
  const char* name;
  WinRect rect;
  WinRect expected;
  bool moved;
};

TEST(KeepRectOnScreen, MovesTheRectangleIntoTheWorkArea) {
  const QRect work(0, 0, 800, 600);  // right and bottom edges at 800 and 600
  const PlacementCase cases[] = {
      {"inside", {10, 20, 110, 220}, {10, 20, 110, 220}, false},
      {"past the right edge", {750, 20, 850, 220}, {700, 20, 800, 220}, true},
      {"left of the area", {-30, 20, 70, 220}, {0, 20, 100, 220}, true},
      {"past the bottom", {10, 500, 110, 700}, {10, 400, 110, 600}, true},
      {"above the area", {10, -5, 110, 195}, {10, 0, 110, 200}, true},
      // Too wide to fit: it ends at the right edge first, then starts at the left one.
      {"at the far end of the plane", {INT32_MAX - 100, INT32_MAX - 200, INT32_MAX, INT32_MAX},
       {700, 400, 800, 600}, true},
      {"at the near end of the plane", {INT32_MIN, INT32_MIN, INT32_MIN + 100, INT32_MIN + 200},
       {0, 0, 100, 200}, true},
      {"wider than the area", {100, 20, 1000, 220}, {0, 20, 900, 220}, true},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    WinRect rect = c.rect;
    EXPECT_EQ(KeepRectOnScreen(rect, work), c.moved);
    EXPECT_EQ(rect, c.expected);
  }
}

struct AspectLimitCase {
  const char* name;
  QSize maxTrack;
  QSize frame;
  QSize expected;
};

TEST(AspectKeepingMaxTrackSize, TheSideWithLessRoomForTheFaceBoundsTheOther) {
  const QSize face(kFaceWidth, kFaceHeight);
  const AspectLimitCase cases[] = {
      // Height room 980 / 1011 = 0.969 below width room 1904 / 500: the width becomes
      // 500 * 0.969 + 16 = 500.67, cut to 500.
      {"wide desktop", {1920, 1080}, {16, 100}, {500, 1080}},
      {"two screens side by side", {3840, 1080}, {16, 100}, {500, 1080}},
      // Width room 584 / 500 = 1.168 below height room 1900 / 1011: the height becomes
      // 1011 * 1.168 + 100 = 1280.848, cut to 1280.
      {"tall desktop", {600, 2000}, {16, 100}, {600, 1280}},
      // Equal room: the width is worked out and comes to what it was.
      {"exactly the face's aspect", {516, 1111}, {16, 100}, {516, 1111}},
      {"no window-manager frame", {800, 800}, {0, 49}, {371, 800}},
  };
  for (const AspectLimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AspectKeepingMaxTrackSize(c.maxTrack, c.frame, face), c.expected);
  }
}

}  // namespace
