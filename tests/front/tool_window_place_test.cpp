// Where tool windows first open: beside the main window, clear of it and of each other, on
// the screen's free area; a place saved on the screen is kept.
#include "front/window/tool_window_place.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "front/devtools/evaluation_tool_window.h"
#include "front/devtools/key_log_window.h"
#include "front/devtools/log_player_window.h"
#include "front/window/popup_display_window.h"
#include "front/window/qr_window.h"
#include "runtime/emulator_control.h"
#include "runtime/link_state.h"
#include "tests/support/developer_main_window.h"

namespace {

void ProcessEvents() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

using ToolWindowsOnTheMainWindow = dorvelle::test::DeveloperMainWindow;

TEST(ToolWindowOpeningPlace, BesideTheMainWindowOnTheWorkArea) {
  const QRect work(0, 0, 1000, 700);
  const QSize popup(200, 150);
  struct Case {
    const char* name;
    QRect main;
    QPoint place;
  };
  const Case cases[] = {
      {"room on the right", {100, 50, 300, 600}, {400, 50}},
      {"room on the left only", {750, 50, 250, 600}, {550, 50}},
      {"low on the screen: raised into it", {100, 600, 300, 600}, {400, 550}},
      {"as wide as the screen: below", {0, 0, 1000, 500}, {0, 500}},
      {"as wide as the screen, low: above", {0, 200, 1000, 500}, {0, 50}},
      {"everywhere covered: where it covers least", {0, 0, 1000, 650}, {0, 550}},
      {"off the left edge", {-400, 0, 500, 700}, {100, 0}},
  };
  for (const Case& c : cases) {
    const QPoint place = ToolWindowOpeningPlace(c.main, popup, work, {});
    EXPECT_EQ(place, c.place) << c.name;
    EXPECT_TRUE(work.contains(QRect(place, popup))) << c.name;
  }
}

// Frames as the tool windows open at their first size: the pop-up display, the key log, the
// QR window (kind 11, zoom 3), the log player, the evaluation tool and the RAM map.
constexpr QSize kPopup(198, 124);
constexpr QSize kKeyLog(484, 154);
constexpr QSize kQr(267, 347);
constexpr QSize kPlayer(295, 218);
constexpr QSize kEvaluation(234, 171);
constexpr QSize kRamMap(984, 564);

std::string Describe(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

TEST(ToolWindowOpeningPlace, WindowsOpenedInTurnCoverNeitherTheMainWindowNorEachOther) {
  struct Case {
    const char* name;
    QRect available;
    QRect main;
    std::vector<QSize> windows;  // in the order they open
  };
  const Case cases[] = {
      {"full HD, the main window where it first opens",
       {0, 0, 1920, 1080},
       {1, 0, 254, 559},
       {kPopup, kKeyLog, kQr, kPlayer, kEvaluation, kRamMap}},
      {"full HD, the RAM map first",
       {0, 0, 1920, 1080},
       {1, 0, 254, 559},
       {kRamMap, kQr, kKeyLog, kPopup, kEvaluation, kPlayer}},
      {"full HD, against the right edge",
       {0, 0, 1920, 1080},
       {1666, 300, 254, 559},
       {kPopup, kKeyLog, kQr, kPlayer, kEvaluation, kRamMap}},
      {"full HD, fitted to the height",
       {0, 0, 1920, 1080},
       {1, 0, 514, 1080},
       {kPopup, kKeyLog, kQr, kPlayer, kEvaluation, kRamMap}},
      {"full HD, in the middle",
       {0, 0, 1920, 1080},
       {833, 260, 254, 559},
       {kPopup, kKeyLog, kQr, kPlayer, kEvaluation}},
      {"a second screen left of the first, with a task bar",
       {-1366, 0, 1366, 728},
       {-800, 100, 254, 559},
       {kPopup, kKeyLog, kQr, kPlayer, kEvaluation}},
      {"a laptop with a task bar",
       {0, 0, 1366, 728},
       {1, 0, 254, 559},
       {kPopup, kKeyLog, kQr, kPlayer, kEvaluation}},
  };
  for (const Case& c : cases) {
    std::vector<QRect> open;
    for (const QSize& size : c.windows) {
      const QRect place(ToolWindowOpeningPlace(c.main, size, c.available, open), size);
      SCOPED_TRACE(std::string(c.name) + ": window " + std::to_string(open.size()) + " at " +
                   Describe(place));
      EXPECT_TRUE(c.available.contains(place));
      EXPECT_FALSE(place.intersects(c.main));
      for (const QRect& other : open) EXPECT_FALSE(place.intersects(other)) << Describe(other);
      open.push_back(place);
    }
  }
}

// All six open, in every order, on screens that hold them side by side, with frames as
// an X11 window manager draws them (openbox): none covers the main window or another, as
// a large window opened last (the RAM map) still finds room beside the others.
TEST(ToolWindowOpeningPlace, InEveryOrderAllSixOpenClearOfEachOtherWhereTheScreenHasRoom) {
  struct Case {
    const char* name;
    QRect available;
    QRect main;
  };
  const Case cases[] = {
      {"1600x1200, the main window where it first opens", {0, 0, 1600, 1200}, {0, 0, 252, 580}},
      {"1600x1200, the main window grown", {0, 0, 1600, 1200}, {0, 0, 352, 815}},
      {"full HD, the main window where it first opens", {0, 0, 1920, 1080}, {0, 0, 252, 580}},
      {"full HD, fitted to the height", {0, 0, 1920, 1080}, {0, 0, 504, 1080}},
      {"1600x1200, against the right edge", {0, 0, 1600, 1200}, {1348, 0, 252, 580}},
      {"full HD, against the right edge, lower", {0, 0, 1920, 1080}, {1668, 300, 252, 580}},
  };
  const std::vector<QSize> sizes = {{196, 145}, {482, 175}, {265, 318}, {293, 239}, {232, 192}, {982, 585}};
  const char* const names[] = {"pop-up", "key log", "QR", "player", "evaluation", "RAM map"};
  for (const Case& c : cases) {
    std::vector<int> order = {0, 1, 2, 3, 4, 5};
    do {
      std::vector<QRect> open;
      std::string opened;
      for (const int i : order) {
        const QRect place(ToolWindowOpeningPlace(c.main, sizes[i], c.available, open), sizes[i]);
        opened += std::string(opened.empty() ? "" : ", ") + names[i] + " at " + Describe(place);
        bool clear = c.available.contains(place) && !place.intersects(c.main);
        for (const QRect& other : open) clear = clear && !place.intersects(other);
        ASSERT_TRUE(clear) << c.name << ": " << opened;
        open.push_back(place);
      }
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

// The main window's commands open the tool windows in turn, each beside the main window,
// clear of it and of the others, on the screen's free area; closed and opened again, the
// pop-up display and the key log come back at the places they were left at.
TEST_F(ToolWindowsOnTheMainWindow, EachOpensClearOfTheOthersAndComesBackWhereItWasLeft) {
  MainWindow& dialog = OpenMainWindow();
  emu::StopEmulator();
  const QRect available = dialog.screen()->availableGeometry();
  struct Opener {
    const char* name;
    std::function<QWidget*()> open;
  };
  const Opener openers[] = {
      {"pop-up display",
       [&] {
         dialog.Actions().popupDisplay->trigger();
         return dialog.findChild<PopupDisplayWindow*>();
       }},
      {"key log",
       [&] {
         dialog.Actions().keyLog->trigger();
         return dialog.KeyLog();
       }},
      {"QR window",
       [&] {
         dialog.Send(emu::TextWindowMessage, 1, emu::TextKindQr);
         return dialog.findChild<QrWindow*>();
       }},
      {"log player",
       [&] {
         dialog.Actions().logPlayer->trigger();
         return dialog.LogPlayer();
       }},
      {"evaluation tool",
       [&] {
         dialog.Actions().evaluationTool->trigger();
         return dialog.findChild<EvaluationToolWindow*>();
       }},
  };
  std::vector<QRect> open{dialog.frameGeometry()};
  for (const Opener& opener : openers) {
    QWidget* window = opener.open();
    ProcessEvents();
    ASSERT_NE(window, nullptr) << opener.name;
    const QRect frame = window->frameGeometry();
    SCOPED_TRACE(std::string(opener.name) + " at " + Describe(frame));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(available.contains(frame));
    for (const QRect& other : open) EXPECT_FALSE(frame.intersects(other)) << Describe(other);
    open.push_back(frame);
  }

  // Moved by the user, closed, and opened again once the place beside the main window is
  // free: each keeps the place it was left at.
  const auto popupFrame = [&] { return dialog.findChild<PopupDisplayWindow*>()->frameGeometry(); };
  dialog.findChild<PopupDisplayWindow*>()->move(available.topLeft() + QPoint(300, 400));
  dialog.KeyLog()->move(available.topLeft() + QPoint(20, 600));
  ProcessEvents();
  const QRect leftPopup = popupFrame();
  const QRect leftLog = dialog.KeyLog()->frameGeometry();
  dialog.Actions().popupDisplay->trigger();
  dialog.Actions().keyLog->trigger();
  ProcessEvents();
  ASSERT_EQ(dialog.KeyLog(), nullptr);
  dialog.Actions().popupDisplay->trigger();
  dialog.Actions().keyLog->trigger();
  ProcessEvents();
  EXPECT_EQ(popupFrame(), leftPopup);
  ASSERT_NE(dialog.KeyLog(), nullptr);
  EXPECT_EQ(dialog.KeyLog()->frameGeometry(), leftLog);

  // Left partly past the screen's edge (or on a screen since removed), the key log comes
  // back whole on the free area, against that edge.
  const QPoint past = available.bottomRight() - QPoint(100, 50);
  dialog.KeyLog()->move(past);
  ProcessEvents();
  dialog.Actions().keyLog->trigger();
  dialog.Actions().keyLog->trigger();
  ProcessEvents();
  ASSERT_NE(dialog.KeyLog(), nullptr);
  const QRect back = dialog.KeyLog()->frameGeometry();
  EXPECT_TRUE(available.contains(back)) << Describe(back);
  EXPECT_EQ(back.bottomRight(), available.bottomRight());
}

}  // namespace
