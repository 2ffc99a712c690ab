// The pop-up display: placement, sizing by the user, painting, closing and the lock that
// the main window sets while a modal box is open.
#include "front/window/popup_display_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QRegion>
#include <QScreen>
#include <algorithm>
#include <array>
#include <memory>
#include <ostream>
#include <vector>

#include "front/window/main_toolbar.h"
#include "front/window/user_sizing.h"
#include "tests/support/qt/manager_drag.h"
#include "tests/support/temporary_user_folders.h"

// Failures show rectangles as a person reads them.
static void PrintTo(const QRect& r, std::ostream* out) {
  *out << r.width() << "x" << r.height() << "@" << r.x() << "," << r.y();
}

namespace {

// The glass of the display, under the indicators and the dots alike.
const QColor kGlass(0xD6, 0xE3, 0xD6);

class PopupDisplayTest : public dorvelle::test::TemporaryUserFolders {
 protected:
  void SetUp() override {
    TemporaryUserFolders::SetUp();
    DisplayManager::RefreshMonitorList();
    owner_.setGeometry(20, 20, 250, 500);
  }
  static void SaveRect(const WinRect& rect) {
    AppSettings stored(false);
    stored.popup_rect = rect;
    stored.SaveWindowPositions(SettingId::PopupDisplayRect);
  }
  static WinRect StoredRect() { return AppSettings(true).popup_rect; }
  static QRect WorkArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

  QWidget owner_;
  AppSettings settings_{true};
};

TEST_F(PopupDisplayTest, WithNoSavedRectangleItOpensAtTheBaseSize) {
  PopupDisplayWindow popup(&owner_, settings_);
  const int t = popup.ToolBarHeight();
  EXPECT_GT(t, 0);
  EXPECT_EQ(popup.size(), QSize(194, t + 90));
  EXPECT_EQ(popup.Display().VerticalOffset(), t);
  EXPECT_DOUBLE_EQ(popup.Display().ScaleX(), 1.0);
  EXPECT_DOUBLE_EQ(popup.Display().ScaleY(), 1.0);
  EXPECT_EQ(popup.windowTitle(), QStringLiteral("Pop-up Display"));
}

TEST_F(PopupDisplayTest, ASavedRectangleGivesPlaceAndScale) {
  struct Case {
    int width, height;  // client area below the toolbar, as saved
    QSize fitted;       // what the display's aspect makes of it
    double scale;
  };
  const Case cases[] = {
      {388, 180, {388, 180}, 2.0},
      {400, 180, {400, 180}, 400.0 / 194},  // scales within a tenth stay as they are
      {582, 180, {388, 180}, 2.0},          // too wide: the smaller scale holds
  };
  for (const Case& c : cases) {
    SaveRect({});
    const PopupDisplayWindow probe(&owner_, settings_);
    const int t = probe.ToolBarHeight();
    const QSize frame = probe.FrameExtras();
    SaveRect({30, 40, 30 + frame.width() + c.width, 40 + frame.height() + t + c.height});
    PopupDisplayWindow popup(&owner_, settings_);
    EXPECT_EQ(popup.pos(), QPoint(30, 40)) << c.width;
    EXPECT_EQ(popup.size(), QSize(c.fitted.width(), t + c.fitted.height())) << c.width;
    EXPECT_DOUBLE_EQ(popup.Display().ScaleX(), c.scale) << c.width;
  }
}

TEST_F(PopupDisplayTest, TheRectangleIsSavedWhenTheWindowGoes) {
  auto popup = std::make_unique<PopupDisplayWindow>(&owner_, settings_);
  popup->move(70, 90);
  const QSize frame = popup->frameGeometry().size();
  const WinRect expected{70, 90, 70 + frame.width(), 90 + frame.height()};
  popup.reset();
  EXPECT_EQ(StoredRect(), expected);
  EXPECT_EQ(settings_.popup_rect, expected);
  // And the next window opens there, at the same size, frame included.
  PopupDisplayWindow again(&owner_, settings_);
  EXPECT_EQ(again.WindowRect(), expected);
  again.show();
  EXPECT_EQ(again.WindowRect(), expected);
}

TEST_F(PopupDisplayTest, ClosingNotifiesTheOwnerOnceAfterTheCloseHasFinished) {
  PopupDisplayWindow* popup = new PopupDisplayWindow(&owner_, settings_);
  popup->show();
  int closed = 0;
  QObject::connect(popup, &ToolWindow::Closed, [&] {
    ++closed;
    delete popup;  // what the main window does
  });
  EXPECT_TRUE(popup->close());
  EXPECT_EQ(closed, 0);
  QApplication::processEvents();
  EXPECT_EQ(closed, 1);
  EXPECT_NE(StoredRect(), WinRect{});
}

TEST_F(PopupDisplayTest, EnterAndEscapeDoNothingAndKeysRaiseTheOwner) {
  owner_.show();
  PopupDisplayWindow popup(&owner_, settings_);
  popup.show();
  popup.activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &popup);
  int closed = 0;
  QObject::connect(&popup, &ToolWindow::Closed, [&] { ++closed; });
  for (const int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&popup, &press);
    QApplication::sendEvent(&popup, &release);
  }
  QApplication::processEvents();
  EXPECT_TRUE(popup.isVisible());
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(QApplication::activeWindow(), &owner_);
}

TEST_F(PopupDisplayTest, TheCaptureButtonGoesToTheOwner) {
  PopupDisplayWindow popup(&owner_, settings_);
  int captures = 0;
  QObject::connect(&popup, &PopupDisplayWindow::CaptureRequested, [&] { ++captures; });
  const QList<QAction*> actions = popup.findChild<MainToolBar*>()->actions();
  ASSERT_EQ(actions.size(), 1);
  actions.front()->trigger();
  EXPECT_EQ(captures, 1);
}

TEST_F(PopupDisplayTest, KeepOnScreenAgainstThePrimaryWorkArea) {
  PopupDisplayWindow popup(&owner_, settings_);
  ASSERT_EQ(popup.PopupClientSize(), QSize(196, 90));
  // With a frame of 4 pixels across and 10 down, the window spans 200 x 100.
  const QRect work = WorkArea();
  const int left = work.x();
  const int top = work.y();
  const int right = work.x() + work.width();
  const int bottom = work.y() + work.height();
  struct Case {
    WinRect rect, kept;
    bool moved;
  };
  const Case cases[] = {
      {{left + 10, top + 10, left + 210, top + 110}, {left + 10, top + 10, left + 210, top + 110}, false},
      {{right - 200, top, right, top + 100},
       {right - 200, top, right, top + 100},
       false},  // ends at the edge
      {{right - 100, top, right + 100, top + 100}, {right - 200, top, right, top + 100}, true},
      {{left - 50, top - 20, left + 150, top + 80}, {left, top, left + 200, top + 100}, true},
      {{left, bottom - 50, left + 200, bottom + 50}, {left, bottom - 100, left + 200, bottom}, true},
      // The size being fitted is the display's, not the rectangle's.
      {{right - 150, top, right + 500, top + 30}, {right - 200, top, right + 450, top + 30}, true},
  };
  for (const Case& c : cases) {
    WinRect rect = c.rect;
    EXPECT_EQ(popup.KeepOnScreen(rect, 4, 10), c.moved) << c.rect.left << "," << c.rect.top;
    EXPECT_EQ(rect, c.kept) << c.rect.left << "," << c.rect.top;
  }
}

TEST_F(PopupDisplayTest, TheUsersSizeKeepsTheDisplaysAspect) {
  struct Case {
    QSize dragged;  // client area below the toolbar after the drag
    double scale;   // of both directions
  };
  const Case cases[] = {
      {{388, 90}, 2.0},   // only wider: the height follows
      {{194, 270}, 3.0},  // only taller: the width follows
      {{600, 180}, 2.0},  // both: the smaller scale
      {{100, 40}, 1.0},   // never below the base size
  };
  for (const Case& c : cases) {
    SaveRect({});
    PopupDisplayWindow popup(&owner_, settings_);
    const int t = popup.ToolBarHeight();
    popup.move(WorkArea().topLeft() + QPoint(5, 5));
    popup.show();
    popup.resize(c.dragged.width(), t + c.dragged.height());
    EXPECT_DOUBLE_EQ(popup.Display().ScaleX(), c.scale) << c.dragged.width();
    EXPECT_DOUBLE_EQ(popup.Display().ScaleY(), c.scale) << c.dragged.width();
    // The window takes the display's client size: two base columns wider than the dots'
    // share of the base size.
    EXPECT_EQ(popup.size(), QSize(static_cast<int>(196 * c.scale), t + static_cast<int>(90 * c.scale)))
        << c.dragged.width();
  }
}

// Left at the size that the user's drag gave it, the window comes back at that size and
// scale, opening after opening.
TEST_F(PopupDisplayTest, AWindowLeftAtASizeComesBackAtThatSize) {
  const QSize drags[] = {{603, 277}, {640, 300}, {500, 240}, {800, 400}, {388, 180}, {300, 135}};
  for (const QSize& dragged : drags) {
    SCOPED_TRACE(testing::Message() << dragged.width() << "x" << dragged.height());
    SaveRect({});
    WinRect left;
    double scale = 0;
    {
      PopupDisplayWindow popup(&owner_, settings_);
      popup.move(WorkArea().topLeft() + QPoint(5, 5));
      popup.show();
      popup.resize(dragged.width(), popup.ToolBarHeight() + dragged.height());
      left = popup.WindowRect();
      scale = popup.Display().ScaleY();
    }
    for (int opening = 1; opening <= 3; ++opening) {
      PopupDisplayWindow again(&owner_, settings_);
      again.show();
      EXPECT_EQ(again.WindowRect(), left) << "opening " << opening;
      // The dots keep their size: the scale stays within what one pixel of height allows.
      EXPECT_NEAR(again.Display().ScaleY(), scale, 1.0 / 90) << "opening " << opening;
      EXPECT_EQ(again.Display().ScaleX(), again.Display().ScaleY()) << "opening " << opening;
    }
  }
}

// The user drags the frame slowly, in three steps with a pause after each, under a window
// manager that ignores what the window asks for while the frame is held, or grants it until
// the pointer moves on and gives its own size back at the release. While held the window
// follows the hand and asks for no size, the display fitted in it on its glass to the
// edges; once the user lets go it takes, once, the display's size at the scale that the
// dragged side gives.
TEST_F(PopupDisplayTest, WhileTheUserHoldsTheFrameTheWindowFollowsAndAtTheReleaseTakesTheDisplaysSize) {
  using Requests = dorvelle::test::ManagerDrag::Requests;
  enum Side { kLeft = 1, kRight = 2, kBottom = 4 };
  struct Case {
    const char* name;
    int sides;      // dragged
    QSize dragged;  // client area below the toolbar that the drag leaves
    double scale;
  };
  const Case cases[] = {
      {"bottom-right corner", kRight | kBottom, {388, 180}, 2.0},
      {"right edge: the height follows", kRight, {388, 90}, 2.0},
      {"bottom edge: the width follows", kBottom, {194, 225}, 2.5},
      {"left edge", kLeft, {388, 90}, 2.0},
  };
  const std::array<std::uint8_t, kPixelBufferSize> unlit{};
  for (const Requests requests : dorvelle::test::ManagerDrag::kBothRequests) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << dorvelle::test::ManagerDrag::Describe(requests));
      SaveRect({});
      PopupDisplayWindow popup(&owner_, settings_);
      const int t = popup.ToolBarHeight();
      popup.move(WorkArea().topLeft() + QPoint(220, 5));
      popup.show();
      popup.RenderPopup(unlit, false);
      QApplication::processEvents();
      const QRect before = popup.geometry();
      const int across = c.dragged.width() - before.width();
      const int down = t + c.dragged.height() - before.height();
      const QMargins outwards((c.sides & kLeft) != 0 ? across : 0, 0, (c.sides & kRight) != 0 ? across : 0,
                              (c.sides & kBottom) != 0 ? down : 0);
      dorvelle::test::ManagerDrag drag(popup, requests);
      int offTheGlass = 0;
      drag.SampleWhileHeld([&] {
        const QImage shown = popup.grab().toImage();
        for (int y = t; y < shown.height(); ++y) {
          for (int x = 0; x < shown.width(); ++x) offTheGlass += shown.pixelColor(x, y) != kGlass;
        }
      });
      drag.DragSlowlyTo(before.marginsAdded(outwards), 3, kUserSizingSettleMs + 100);
      EXPECT_GT(drag.Samples(), 20);
      EXPECT_EQ(drag.SamplesAstray(), 0) << "samples where the window was not where the hand had it";
      EXPECT_EQ(offTheGlass, 0)
          << "pixels below the toolbar off the display's glass, while the frame is held";
      EXPECT_EQ(drag.RequestsWhileHeld(), 0) << "sizes asked for while the frame is held";
      drag.Release(4 * kUserSizingSettleMs);

      EXPECT_EQ(drag.RequestsAfterRelease(), 1) << "the window takes its shape once";
      EXPECT_DOUBLE_EQ(popup.Display().ScaleX(), c.scale);
      EXPECT_DOUBLE_EQ(popup.Display().ScaleY(), c.scale);
      EXPECT_EQ(popup.size(), QSize(static_cast<int>(196 * c.scale), t + static_cast<int>(90 * c.scale)));
      EXPECT_EQ(drag.OnScreen(), popup.size()) << "the screen shows what the window paints";
      if ((c.sides & kLeft) != 0) {
        EXPECT_EQ(popup.geometry().right(), before.right()) << "the right side, not dragged";
        EXPECT_EQ(popup.geometry().top(), before.top());
      } else {
        EXPECT_EQ(popup.geometry().topLeft(), before.topLeft());
      }
    }
  }
}

// The display's size at a scale is not the size that the dragged edge gave: at each
// release the window takes it with the sides that the user did not drag where they were, so
// that drags of the left edge out and back leave the right side in its place. It takes its
// place and size in one request: a move and then a resize would show it for a moment moved
// at its old size.
TEST_F(PopupDisplayTest, DragsOfTheLeftEdgeOutAndBackLeaveTheRightSide) {
  SaveRect({});
  PopupDisplayWindow popup(&owner_, settings_);
  popup.move(WorkArea().topLeft() + QPoint(220, 5));
  popup.show();
  QApplication::processEvents();
  const QRect start = popup.geometry();
  for (int round = 1; round <= 3; ++round) {
    for (const int outwards : {60, -60}) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", left edge by " << outwards);
      const QRect before = popup.geometry();
      dorvelle::test::ManagerDrag drag(popup, dorvelle::test::ManagerDrag::Requests::Ignored);
      drag.DragTo(before.adjusted(-outwards, 0, 0, 0));
      drag.Release(4 * kUserSizingSettleMs);
      EXPECT_EQ(popup.geometry().right(), start.right()) << "the right side, never dragged";
      EXPECT_EQ(popup.geometry().top(), start.top()) << "the top side, never dragged";
      EXPECT_EQ(drag.OnScreen(), popup.size());
      EXPECT_EQ(drag.ShapesAfterRelease(), std::vector<QRect>{popup.geometry()})
          << "placed and sized in one request, never shown moved at the old size";
    }
  }
}

TEST_F(PopupDisplayTest, AfterTheUsersSizeTheWindowIsBackOnThePrimaryWorkArea) {
  const QRect work = WorkArea();
  PopupDisplayWindow popup(&owner_, settings_);
  const int t = popup.ToolBarHeight();
  popup.move(work.x() + work.width() - 300, work.y() + work.height() - 150);
  popup.show();
  popup.resize(388, t + 180);
  const QSize frame = popup.FrameExtras();
  EXPECT_EQ(popup.frameGeometry().topLeft(), QPoint(work.x() + work.width() - 392 - frame.width(),
                                                    work.y() + work.height() - t - 180 - frame.height()));
}

TEST_F(PopupDisplayTest, PaintsTheBackgroundAndTheDisplay) {
  PopupDisplayWindow popup(&owner_, settings_);
  const int t = popup.ToolBarHeight();
  popup.move(WorkArea().topLeft());
  popup.show();
  popup.resize(388, t + 180);  // scale 2: each dot is 2 x 2 window pixels
  std::array<std::uint8_t, kPixelBufferSize> pixels{};
  pixels[5 * kPixelBufferStride + 10] = 3;  // display row 5 (dot row 4), column 10
  popup.RenderPopup(pixels, false);
  const QImage shown = popup.grab().toImage();
  const QPoint dots = popup.Display().LcdOrigin();
  EXPECT_EQ(shown.pixelColor(dots + QPoint(2 * 10, 2 * 4)), QColor(0, 0, 0));
  EXPECT_EQ(shown.pixelColor(dots + QPoint(2 * 11, 2 * 4)), kGlass);
  // Outside the display, below the toolbar: the same green.
  EXPECT_EQ(shown.pixelColor(popup.width() - 1, popup.height() - 1), kGlass);
  // Blank: the dots' background only.
  popup.RenderPopup(pixels, true);
  EXPECT_EQ(popup.grab().toImage().pixelColor(dots + QPoint(2 * 10, 2 * 4)), kGlass);
}

// The indicators and the dots lie on one glass: below the toolbar every pixel is that green
// except the lit dots and the symbols of the lit indicators, and no indicator brings a box
// of its own.
TEST_F(PopupDisplayTest, IndicatorsAndDotsShareOneBackground) {
  std::array<std::uint8_t, kPixelBufferSize> pixels{};
  const int lit[] = {1, 3, 4, 9, 14, 17, 22};
  for (const int i : lit) pixels[8 * i + 7] = 3;
  struct Dot {
    int row, column, level;
  };
  const Dot dotsSet[] = {{1, 0, 3}, {5, 10, 3}, {5, 11, 2}, {30, 100, 1}, {63, 191, 3}};
  for (const Dot& d : dotsSet)
    pixels[d.row * kPixelBufferStride + d.column] = static_cast<std::uint8_t>(d.level);

  struct Case {
    int scale;
    int spread;  // window pixels that the smoothing of scaled dots may reach
  };
  for (const Case c : {Case{1, 3}, Case{2, 0}, Case{3, 0}}) {
    SCOPED_TRACE(c.scale);
    SaveRect({});
    PopupDisplayWindow popup(&owner_, settings_);
    const int t = popup.ToolBarHeight();
    popup.move(WorkArea().topLeft());
    popup.show();
    popup.resize(194 * c.scale, t + 90 * c.scale);
    ASSERT_DOUBLE_EQ(popup.Display().ScaleX(), c.scale);
    popup.RenderPopup(pixels, false);
    const QImage shown = popup.grab().toImage();

    // Where anything but the glass may show.
    QRegion marked;
    std::vector<QRect> symbols;
    const std::array<std::uint8_t, kPixelBufferSize> dark{};
    for (const int i : lit) {
      std::array<std::uint8_t, kPixelBufferSize> one{};
      one[8 * i + 7] = 3;
      symbols.push_back(popup.Display().LcdChangedRect(dark, false, one, false));
      ASSERT_FALSE(symbols.back().isEmpty()) << i;
      marked += symbols.back();
    }
    const QPoint origin = popup.Display().LcdOrigin();
    for (const Dot& d : dotsSet) {
      marked += QRect(origin + QPoint(d.column * c.scale, (d.row - 1) * c.scale), QSize(c.scale, c.scale))
                    .adjusted(-c.spread, -c.spread, c.spread, c.spread);
    }
    int strays = 0;
    for (int y = t; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        if (!marked.contains(QPoint(x, y)) && shown.pixelColor(x, y) != kGlass) ++strays;
      }
    }
    EXPECT_EQ(strays, 0);
    // Each lit symbol is drawn, and the glass shows along the edges of its place.
    for (const QRect& r : symbols) {
      int ink = 0;
      int edge = 0;
      int glassOnEdge = 0;
      for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
          ink += qGray(shown.pixel(x, y)) < 0x80;
          if (x != r.left() && x != r.right() && y != r.top() && y != r.bottom()) continue;
          ++edge;
          glassOnEdge += shown.pixelColor(x, y) == kGlass;
        }
      }
      EXPECT_GT(ink, 0) << r.x();
      EXPECT_GT(2 * glassOnEdge, edge) << r.x();
    }
    // The dots at full level are black.
    EXPECT_EQ(shown.pixelColor(origin + QPoint(10 * c.scale, 4 * c.scale)), QColor(0, 0, 0));
  }
}

// With nothing saved the window opens next to the main window, clear of its face, and on
// the screen.
TEST_F(PopupDisplayTest, ItOpensBesideTheMainWindow) {
  const QRect work = WorkArea();
  const QSize main(250, 450);
  ASSERT_GE(work.width(), main.width() + 2 * 200);
  struct Case {
    const char* name;
    QPoint at;
  };
  const Case cases[] = {
      {"left", work.topLeft()},
      {"right edge", {work.x() + work.width() - main.width(), work.y() + 20}},
      {"centre", work.center() - QPoint(main.width() / 2, main.height() / 2)},
  };
  for (const Case& c : cases) {
    SaveRect({});
    owner_.setGeometry(QRect(c.at, main));
    PopupDisplayWindow popup(&owner_, settings_);
    popup.show();
    const QRect opened = popup.frameGeometry();
    EXPECT_FALSE(opened.intersects(owner_.frameGeometry())) << c.name;
    EXPECT_TRUE(work.contains(opened)) << c.name;
    EXPECT_EQ(opened.top(), std::max(owner_.frameGeometry().top(), work.top())) << c.name;
  }
}

TEST_F(PopupDisplayTest, WhileLockedTheWindowStaysAndHandsTheFocusToTheBox) {
  owner_.show();
  PopupDisplayWindow popup(&owner_, settings_);
  popup.move(WorkArea().topLeft() + QPoint(40, 40));
  popup.show();
  QWidget box;
  box.show();
  const QRect before = popup.geometry();
  popup.LockToolWindow(true, &box);
  popup.move(before.topLeft() + QPoint(100, 50));
  popup.resize(popup.width() * 2, popup.height());
  EXPECT_EQ(popup.geometry(), before);
  popup.activateWindow();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &box);

  popup.LockToolWindow(false, nullptr);
  popup.move(before.topLeft() + QPoint(100, 50));
  EXPECT_EQ(popup.pos(), before.topLeft() + QPoint(100, 50));
  popup.activateWindow();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &popup);
}

}  // namespace
