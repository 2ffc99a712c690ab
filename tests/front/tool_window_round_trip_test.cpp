// Tool windows that keep their place come back exactly where and as large as they were
// left, under a window manager that frames a window only once it is shown (as X11 managers
// do), as well as under the offscreen platform's own frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMargins>
#include <QScreen>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "front/devtools/key_log_window.h"
#include "front/storage/app_settings.h"
#include "front/window/display_manager.h"
#include "front/window/popup_display_window.h"
#include "front/window/qr_window.h"
#include "front/window/window_frame.h"
#include "tests/support/temporary_user_folders.h"

// Failures name the rectangle's sides.
static void PrintTo(const WinRect& r, std::ostream* out) {
  *out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

namespace {

// A title bar of 20 pixels and thin borders, drawn around a window once it is shown and
// not before: the shape of openbox's frame.
const QMargins kManagerFrame(1, 20, 1, 5);

QMargins FramedOnceShown(const QWidget& window) {
  return window.isVisible() ? kManagerFrame : QMargins();
}

void ProcessEvents() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

struct ToolKind {
  std::string name;
  // Opens the window as its owner does, shown.
  std::function<std::unique_ptr<ToolWindow>(QWidget& owner, AppSettings& settings)> open;
};

std::vector<ToolKind> Kinds() {
  return {
      {"pop-up display",
       [](QWidget& owner, AppSettings& settings) {
         auto window = std::make_unique<PopupDisplayWindow>(&owner, settings);
         window->show();
         return std::unique_ptr<ToolWindow>(std::move(window));
       }},
      {"QR window",
       [](QWidget& owner, AppSettings& settings) {
         auto window = std::make_unique<QrWindow>(&owner, settings);
         window->SetQrText("QR", 1);
         return std::unique_ptr<ToolWindow>(std::move(window));
       }},
      {"key log",
       [](QWidget& owner, AppSettings&) {
         return std::unique_ptr<ToolWindow>(std::make_unique<KeyLogWindow>(owner));
       }},
  };
}

class ToolWindowRoundTrip : public dorvelle::test::TemporaryUserFolders,
                            public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    TemporaryUserFolders::SetUp();
    if (GetParam()) SetFrameReader(&FramedOnceShown);
    DisplayManager::RefreshMonitorList();
    owner_.setGeometry(20, 40, 250, 500);
    owner_.show();
    ProcessEvents();
  }
  void TearDown() override {
    SetFrameReader(nullptr);
    TemporaryUserFolders::TearDown();
  }

  QDialog owner_;
};

// Left somewhere by the user, closed and opened again five times: the same frame every
// time, and the settings keep that frame.
TEST_P(ToolWindowRoundTrip, EachWindowComesBackWhereAndAsLargeAsItWasLeft) {
  for (const ToolKind& kind : Kinds()) {
    AppSettings settings(true);
    auto window = kind.open(owner_, settings);
    ProcessEvents();
    // Placed as the user leaves it, near the top left of the screen's free area, at the
    // size it chose for itself.
    const QRect work = owner_.screen()->availableGeometry();
    const WinRect opened = window->WindowRect();
    const QRect frame(work.x() + 13, work.y() + 31, opened.right - opened.left, opened.bottom - opened.top);
    const WinRect left{frame.x(), frame.y(), frame.x() + frame.width(), frame.y() + frame.height()};
    window->SetWindowRect(left);
    ProcessEvents();
    ASSERT_EQ(window->WindowRect(), left) << kind.name;
    for (int reopening = 1; reopening <= 5; ++reopening) {
      window.reset();
      window = kind.open(owner_, settings);
      ProcessEvents();
      EXPECT_EQ(window->WindowRect(), left) << kind.name << ", reopening " << reopening;
      EXPECT_EQ(window->geometry(), frame.marginsRemoved(FrameMargins(*window)))
          << kind.name << ", reopening " << reopening;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, ToolWindowRoundTrip, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("FramedOnceShown") : std::string("OffscreenFrame");
                         });

}  // namespace
