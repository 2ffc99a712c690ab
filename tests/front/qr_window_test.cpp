// The QR window: its picture unit, zoom and placement rules, the picture it copies from
// the display (read back with a standard QR decoder), the copy and the web address it
// opens.
#include "front/window/qr_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "front/window/display_manager.h"
#include "front/window/main_toolbar.h"
#include "front/window/user_sizing.h"
#include "tests/support/qt/fake_opener.h"
#include "tests/support/qt/manager_drag.h"
#include "tests/support/temporary_user_folders.h"

namespace {

using Pixels = std::array<std::uint8_t, kPixelBufferSize>;

struct Symbol {
  std::string text;
  std::vector<std::string> rows;  // '#' dark, '.' light
};

Symbol LoadSymbol(int version) {
  std::ifstream file(std::string(DORVELLE_ORACLE_DIR) + "/qr_symbols/version" + std::to_string(version) +
                     ".txt");
  Symbol symbol;
  std::getline(file, symbol.text);
  for (std::string row; std::getline(file, row);) symbol.rows.push_back(row);
  return symbol;
}

// The symbol as the calculator draws it: from display row 2 and column 64, each module a
// square of `module` pixels at grey level 3.
Pixels DrawSymbol(const Symbol& symbol, int module) {
  Pixels pixels{};
  for (std::size_t r = 0; r < symbol.rows.size(); ++r) {
    for (std::size_t c = 0; c < symbol.rows[r].size(); ++c) {
      if (symbol.rows[r][c] != '#') continue;
      for (int y = 0; y < module; ++y) {
        for (int x = 0; x < module; ++x) {
          pixels[(2 + r * module + y) * kPixelBufferStride + 64 + c * module + x] = 3;
        }
      }
    }
  }
  return pixels;
}

// What zbarimg reads in the picture; empty when it finds no symbol.
QString Decode(const QImage& picture) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("window.png"));
  if (!picture.save(path)) return QStringLiteral("<not saved>");
  QProcess zbar;
  zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), path});
  zbar.waitForFinished(30000);
  return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

class QrWindowTest : public dorvelle::test::TemporaryUserFolders {
 protected:
  void SetUp() override {
    TemporaryUserFolders::SetUp();
    DisplayManager::RefreshMonitorList();
    owner_.setGeometry(50, 60, 300, 400);
    owner_.show();
  }
  // As the main window opens it: with the QR_ZOOM of the settings and, unless asked to
  // keep it, no saved rectangle (as at the start of a run).
  std::unique_ptr<QrWindow> Open(int zoom, int kind = 11, bool keepSavedRect = false) {
    if (!keepSavedRect) {
      settings_.qr_rect = {};
      settings_.SaveWindowPositions(SettingId::QrWindowRect);
    }
    settings_.qr_zoom = zoom;
    auto window = std::make_unique<QrWindow>(&owner_, settings_);
    window->SetQrText("https://www.example.org/", kind);
    return window;
  }
  // The client size that zoom z calls for.
  static QSize ClientFor(const QrWindow& window, int zoom) {
    const int s = window.PictureUnit() * zoom;
    return {s + 80, window.ToolBarHeight() + s + 80};
  }
  static QRect WorkArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
  // The zoom set as by the user's drag to the client size that z calls for.
  static void SetZoom(QrWindow& window, int zoom) {
    window.resize(ClientFor(window, zoom));
    ASSERT_EQ(window.Zoom(), zoom);
  }
  // The largest zoom whose window fits the free area of the screen.
  static int LargestFitting(const QrWindow& window) {
    const QSize frame = window.FrameExtras();
    const int unit = window.PictureUnit();
    return std::min((WorkArea().width() - frame.width() - 80) / unit,
                    (WorkArea().height() - frame.height() - window.ToolBarHeight() - 80) / unit);
  }

  QWidget owner_;
  AppSettings settings_{true};
};

TEST_F(QrWindowTest, PictureUnitByKind) {
  const auto window = Open(1);
  for (const auto& [kind, unit] : {std::pair{3, 58}, {11, 61}, {0, 61}, {4, 61}}) {
    window->SetQrText("x", kind);
    EXPECT_EQ(window->PictureUnit(), unit) << kind;
    EXPECT_EQ(window->QrPicture().size(), QSize(unit, unit)) << kind;
  }
}

// The stored zoom, raised to the smallest whose modules take 3 pixels (2 dots a module for
// kind 3, 1 for the others) and lowered to the largest whose window fits the screen.
TEST_F(QrWindowTest, TheZoomComesFromTheSettingsReadableAndOnTheScreen) {
  struct Case {
    int stored, kind, zoom;  // zoom 0: the largest that fits
  };
  // A zoom too large for any window (a hand-edited file) would overflow the picture size.
  const Case cases[] = {{4, 11, 4},          {1, 11, 3},        {0, 11, 3}, {-3, 11, 3},
                        {2000000000, 11, 3}, {40000000, 11, 3}, {1, 3, 2},  {0, 3, 2},
                        {3, 3, 3},           {20, 11, 0},       {20, 3, 0}};
  for (const Case& c : cases) {
    const auto window = Open(c.stored, c.kind);
    const int zoom = c.zoom != 0 ? c.zoom : LargestFitting(*window);
    ASSERT_LT(zoom, 20);
    EXPECT_EQ(window->Zoom(), zoom) << c.stored << " kind " << c.kind;
    EXPECT_EQ(window->size(), ClientFor(*window, zoom)) << c.stored << " kind " << c.kind;
    EXPECT_TRUE(WorkArea().contains(window->frameGeometry())) << c.stored << " kind " << c.kind;
  }
  EXPECT_EQ(Open(1)->windowTitle(), QStringLiteral("QR Code Display"));
}

// Stored rectangles off the screen's free area (the screen changed, or the file was edited)
// bring the window back whole on it, with a zoom that the size left holds.
TEST_F(QrWindowTest, ASavedRectangleComesBackWholeOnTheScreen) {
  const QRect work = WorkArea();
  const auto probe = Open(1);
  const QSize frame = probe->FrameExtras();
  const QSize client = ClientFor(*probe, 3);
  const int w = frame.width() + client.width();
  const int h = frame.height() + client.height();
  const int r = work.x() + work.width();
  const int b = work.y() + work.height();
  struct Case {
    const char* name;
    WinRect rect;
  };
  const Case cases[] = {
      {"past the right edge", {r - w / 2, work.y() + 20, r - w / 2 + w, work.y() + 20 + h}},
      {"past the bottom", {work.x() + 20, b - h / 3, work.x() + 20 + w, b - h / 3 + h}},
      {"past both", {r - 30, b - 30, r - 30 + w, b - 30 + h}},
      {"far off", {r + 5000, b + 3000, r + 5000 + w, b + 3000 + h}},
      {"larger than the screen", {work.x() - 100, work.y() - 50, r + 400, b + 300}},
      {"taller than the screen, past the edge",
       {r - 300, work.y() + 88, r - 300 + 1117, work.y() + 88 + 1147}},
      {"negative", {-500, -400, -500 + w, -400 + h}},
      {"negative and inverted", {-50, -40, -300, -200}},
  };
  for (const Case& c : cases) {
    settings_.qr_rect = c.rect;
    settings_.SaveWindowPositions(SettingId::QrWindowRect);
    const auto window = Open(1, 11, true);
    const QRect shown = window->frameGeometry();
    EXPECT_TRUE(work.contains(shown))
        << c.name << ": " << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    EXPECT_GE(window->Zoom(), 3) << c.name;
    EXPECT_EQ(window->size(), ClientFor(*window, window->Zoom())) << c.name;
  }
}

TEST_F(QrWindowTest, WithNoSavedRectangleItOpensBesideTheMainWindow) {
  const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
  struct Case {
    int ownerLeft, ownerWidth;
    bool right;  // room on the right, which comes first
  };
  const Case cases[] = {{50, 300, true}, {screenWidth - 200, 150, false}};
  for (const Case& c : cases) {
    owner_.setGeometry(c.ownerLeft, 60, c.ownerWidth, 400);
    const QRect main = owner_.frameGeometry();
    const auto window = Open(3);
    const QRect frame = window->frameGeometry();
    const int s = 61 * 3;
    if (c.right) {
      EXPECT_EQ(frame.topLeft(), QPoint(main.x() + main.width(), main.y()));
    } else {
      EXPECT_EQ(frame.x() + frame.width(), main.x());
      EXPECT_EQ(frame.y(), main.y());
    }
    // The provisional height is fitted to the zoom, which it does not change.
    EXPECT_EQ(window->Zoom(), 3);
    EXPECT_EQ(window->size(), QSize(s + 80, window->ToolBarHeight() + s + 80));
  }
}

TEST_F(QrWindowTest, ASavedRectangleGivesPlaceAndZoom) {
  const auto probe = Open(1);
  const QSize frame = probe->FrameExtras();
  const QSize client = ClientFor(*probe, 3);
  settings_.qr_rect = {120, 70, 120 + frame.width() + client.width(), 70 + frame.height() + client.height()};
  settings_.SaveWindowPositions(SettingId::QrWindowRect);
  const auto window = Open(1, 11, true);
  EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(120, 70));
  EXPECT_EQ(window->Zoom(), 3);
  EXPECT_EQ(window->size(), client);
}

TEST_F(QrWindowTest, DraggingWiderRaisesTheZoomAndSmallerLowersIt) {
  const auto window = Open(2);
  const int t = window->ToolBarHeight();
  window->move(WorkArea().topLeft());
  SetZoom(*window, 2);
  // Only wider: the larger count.
  window->resize(80 + 250, t + 80 + 122);
  EXPECT_EQ(window->Zoom(), 4);
  EXPECT_EQ(window->size(), ClientFor(*window, 4));
  // Smaller in one direction: the smaller count.
  window->resize(80 + 200, t + 80 + 244);
  EXPECT_EQ(window->Zoom(), 3);
  EXPECT_EQ(window->size(), ClientFor(*window, 3));
  // A size between two zooms falls back to the whole zoom.
  window->resize(80 + 200, t + 80 + 200);
  EXPECT_EQ(window->Zoom(), 3);
  EXPECT_EQ(window->size(), ClientFor(*window, 3));
  // Zoom 20 at 61 pixels: a picture 1220 pixels square inside 40 pixels of margin.
  SetZoom(*window, 20);
  EXPECT_EQ(window->size(), QSize(1300, t + 1300));
}

// The dark pixels of the window below the toolbar: their bounding box, and how many lie
// outside `inside`.
struct DarkPixels {
  QRect box;
  int outside = 0;
};

DarkPixels FindDarkPixels(const QImage& shown, int top, const QRect& inside) {
  DarkPixels dark;
  for (int y = top; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      if (shown.pixel(x, y) == qRgb(255, 255, 255)) continue;
      dark.box |= QRect(x, y, 1, 1);
      dark.outside += !inside.contains(x, y);
    }
  }
  return dark;
}

// The user drags the frame slowly, in three steps with a pause after each, under a window
// manager that ignores what the window asks for while the frame is held, or grants it until
// the pointer moves on and gives its own size back at the release. While held the window
// follows the hand and asks for no size, showing the symbol whole at the largest zoom that
// its size holds, white to its edges; once the user lets go it takes the zoom's size, once,
// and the screen shows exactly the window that is painted.
TEST_F(QrWindowTest, WhileTheUserHoldsTheFrameTheSymbolFitsAndAtTheReleaseTheWindowFitsTheZoom) {
  using Requests = dorvelle::test::ManagerDrag::Requests;
  struct Case {
    const char* name;
    QSize outwards;  // how far the bottom-right corner is dragged
    int zoom;
  };
  const Case cases[] = {
      {"corner (+150, +150)", {150, 150}, 4},
      {"only wider: the larger count", {130, 0}, 4},
      {"smaller: the smaller count", {-61, -20}, 1},
      {"between two zooms: the whole zoom", {40, 40}, 2},
  };
  // Version 11 at one display pixel a module fills the picture of 61 pixels: its finder
  // patterns reach three of the picture's corners.
  const Symbol symbol = LoadSymbol(11);
  for (const Requests requests : dorvelle::test::ManagerDrag::kBothRequests) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << dorvelle::test::ManagerDrag::Describe(requests));
      const auto window = Open(2);
      window->move(WorkArea().topLeft() + QPoint(20, 20));
      SetZoom(*window, 2);
      window->UpdateQr(DrawSymbol(symbol, 1), false);
      QApplication::processEvents();
      const QRect before = window->geometry();
      const int t = window->ToolBarHeight();
      dorvelle::test::ManagerDrag drag(*window, requests);
      int notWhole = 0;
      int strayPixels = 0;
      drag.SampleWhileHeld([&] {
        const int fits = std::max(std::min(window->width() - 80, window->height() - t - 80) / 61, 1);
        const QRect picture(40, t + 40, 61 * fits, 61 * fits);
        const DarkPixels dark = FindDarkPixels(window->grab().toImage(), t, picture);
        notWhole += dark.box != picture;
        strayPixels += dark.outside;
      });
      drag.DragSlowlyTo(before.adjusted(0, 0, c.outwards.width(), c.outwards.height()), 3,
                        kUserSizingSettleMs + 100);
      EXPECT_GT(drag.Samples(), 20);
      EXPECT_EQ(drag.SamplesAstray(), 0) << "samples where the window was not where the hand had it";
      EXPECT_EQ(notWhole, 0) << "samples without the symbol whole at the largest zoom that fits";
      EXPECT_EQ(strayPixels, 0) << "dark pixels outside the symbol's picture, while the frame is held";
      EXPECT_EQ(drag.RequestsWhileHeld(), 0) << "sizes asked for while the frame is held";
      const QImage held = window->grab().toImage();
      EXPECT_EQ(Decode(held.copy(0, t, held.width(), held.height() - t)), QString::fromStdString(symbol.text))
          << "the symbol as shown while the frame is held";
      drag.Release(4 * kUserSizingSettleMs);

      EXPECT_EQ(drag.RequestsAfterRelease(), 1) << "the window takes its shape once";
      EXPECT_EQ(window->Zoom(), c.zoom);
      EXPECT_EQ(window->size(), ClientFor(*window, c.zoom));
      EXPECT_EQ(drag.OnScreen(), window->size()) << "the screen shows what the window paints";
    }
  }
}

// At the release the window takes the zoom's size with the sides opposite those the user
// dragged where they were: a left edge dragged out by less than one zoom step leaves the
// window where it stood, and the top-left corner dragged to the screen's corner leaves the
// right and bottom sides.
TEST_F(QrWindowTest, AtTheReleaseTheSidesNotDraggedStay) {
  using Requests = dorvelle::test::ManagerDrag::Requests;
  struct Case {
    const char* name;
    // How far the frame's left and top sides are dragged out; the screen's corner when
    // negative.
    QPoint outwards;
    int zoom;
  };
  const Case cases[] = {
      {"left edge out 40: less than one zoom step", {40, 0}, 2},
      {"left edge out 130: only wider, the larger count", {130, 0}, 4},
      {"top-left corner to the screen's corner", {-1, -1}, 3},
  };
  for (const Requests requests : dorvelle::test::ManagerDrag::kBothRequests) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << dorvelle::test::ManagerDrag::Describe(requests));
      const auto window = Open(2);
      window->move(WorkArea().topLeft() + QPoint(150, 90));
      SetZoom(*window, 2);
      QApplication::processEvents();
      const QRect before = window->geometry();
      const QRect frame = window->frameGeometry();
      const QPoint outwards = c.outwards.x() >= 0 ? c.outwards : frame.topLeft() - WorkArea().topLeft();
      dorvelle::test::ManagerDrag drag(*window, requests);
      drag.DragTo(before.adjusted(-outwards.x(), -outwards.y(), 0, 0));
      drag.Release(4 * kUserSizingSettleMs);

      EXPECT_EQ(window->Zoom(), c.zoom);
      EXPECT_EQ(window->size(), ClientFor(*window, c.zoom));
      // The side opposite each one dragged stays, and so does the top when it is not
      // dragged: a zoom of its own, larger or smaller, changes both directions.
      EXPECT_EQ(window->geometry().right(), before.right()) << "the right side, not dragged";
      if (outwards.y() != 0) {
        EXPECT_EQ(window->geometry().bottom(), before.bottom()) << "the bottom side, not dragged";
      } else {
        EXPECT_EQ(window->geometry().top(), before.top()) << "the top side, not dragged";
      }
      EXPECT_EQ(drag.OnScreen(), window->size());
    }
  }
}

TEST_F(QrWindowTest, ZoomFromSize) {
  struct Case {
    int width, height;
    bool preferSmaller;
    int result, zoom;  // starting from zoom 2 at 61 pixels
  };
  const Case cases[] = {
      {-1, 200, true, -1, 2},  {0, 0, true, -1, 2},    {30, 200, true, -1, 2}, {200, 30, false, -1, 2},
      {0, 60, true, -1, 2},    {0, 190, true, 1, 3},   {190, 0, false, 1, 3},  {130, 250, true, 0, 2},
      {130, 250, false, 1, 4}, {250, 130, true, 0, 2}, {400, 400, true, 1, 6},
  };
  for (const Case& c : cases) {
    const auto window = Open(2);
    SetZoom(*window, 2);
    EXPECT_EQ(window->ZoomFromSize(c.width, c.height, c.preferSmaller), c.result)
        << c.width << "x" << c.height;
    EXPECT_EQ(window->Zoom(), c.zoom) << c.width << "x" << c.height;
  }
}

TEST_F(QrWindowTest, ZoomOneAndTheLargestZoom) {
  const auto window = Open(3);
  const int t = window->ToolBarHeight();
  const QPoint at = WorkArea().topLeft() + QPoint(30, 20);
  window->move(at);
  window->ZoomToOne();
  EXPECT_EQ(window->Zoom(), 1);
  EXPECT_EQ(window->size(), ClientFor(*window, 1));
  EXPECT_EQ(window->frameGeometry().topLeft(), at);

  window->ZoomToLargest();
  const QRect work = WorkArea();
  const QSize frame = window->FrameExtras();
  const int expected =
      std::min((work.width() - frame.width() - 80) / 61, (work.height() - frame.height() - t - 80) / 61);
  ASSERT_GT(expected, 1);
  EXPECT_EQ(window->Zoom(), expected);
  EXPECT_EQ(window->size(), ClientFor(*window, expected));
  EXPECT_EQ(window->frameGeometry().topLeft(), work.topLeft());
}

TEST_F(QrWindowTest, TheToolbarRunsTheThreeCommands) {
  const auto window = Open(3);
  const QList<QAction*> actions = window->findChild<MainToolBar*>()->actions();
  ASSERT_EQ(actions.size(), 3);
  actions[0]->trigger();
  EXPECT_EQ(window->Zoom(), 1);
  QGuiApplication::clipboard()->clear();
  actions[2]->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(61, 61));
}

// The window's picture, as a person sees it, read by a standard decoder. The zooms leave
// at least four modules of quiet border inside the 40-pixel margin.
TEST_F(QrWindowTest, TheWindowsPictureDecodesToTheText) {
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) << "zbar-tools missing";
  struct Case {
    int version, kind, module;
    std::vector<int> zooms;
  };
  const Case cases[] = {{3, 3, 2, {1, 2, 5}}, {11, 11, 1, {2, 4, 10}}};
  for (const Case& c : cases) {
    const Symbol symbol = LoadSymbol(c.version);
    ASSERT_EQ(symbol.rows.size(), static_cast<std::size_t>(17 + 4 * c.version));
    for (const int zoom : c.zooms) {
      const auto window = Open(zoom, c.kind);
      SetZoom(*window, zoom);
      window->UpdateQr(DrawSymbol(symbol, c.module), false);
      const QImage shown = window->grab().toImage();
      const int t = window->ToolBarHeight();
      EXPECT_EQ(Decode(shown.copy(0, t, shown.width(), shown.height() - t)),
                QString::fromStdString(symbol.text))
          << "version " << c.version << " zoom " << zoom;
      if (zoom == c.zooms.front()) {
        // Blank shows a white picture; the display is kept for the next paint.
        window->UpdateQr(DrawSymbol(symbol, c.module), true);
        EXPECT_EQ(Decode(window->grab().toImage()), QString());
      }
    }
  }
}

// The window as it opens on a first run (the settings' zoom of 1, no place saved), grabbed
// whole as the user sees it: a standard decoder reads the text from it. Its modules take at
// least 3 pixels at the smallest zoom that gives them, inside a white border of at least 4
// modules, and the window lies on the screen's free area.
TEST_F(QrWindowTest, TheWindowAsItOpensDecodesToTheText) {
  if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) GTEST_SKIP() << "zbarimg missing";
  for (const auto& [version, kind, dots] : {std::tuple{3, 3, 2}, std::tuple{11, 11, 1}}) {
    SCOPED_TRACE(testing::Message() << "version " << version);
    const Symbol symbol = LoadSymbol(version);
    settings_.qr_rect = {};
    settings_.SaveWindowPositions(SettingId::QrWindowRect);
    AppSettings firstRun(true);
    QrWindow window(&owner_, firstRun);
    window.SetQrText(symbol.text, kind);
    window.UpdateQr(DrawSymbol(symbol, dots), false);

    const int module = dots * window.Zoom();
    EXPECT_GE(module, 3);
    EXPECT_LT(module - dots, 3) << "a smaller zoom would do";
    EXPECT_TRUE(WorkArea().contains(window.frameGeometry()));

    const QImage shown = window.grab().toImage();
    EXPECT_EQ(Decode(shown), QString::fromStdString(symbol.text));
    const int side = window.PictureUnit() * window.Zoom();
    const QRect picture(QrWindow::kMargin, window.ToolBarHeight() + QrWindow::kMargin, side, side);
    const QRect border = picture.adjusted(-4 * module, -4 * module, 4 * module, 4 * module);
    ASSERT_TRUE(shown.rect().contains(border));
    int dark = 0;
    for (int y = border.top(); y <= border.bottom(); ++y)
      for (int x = border.left(); x <= border.right(); ++x)
        if (!picture.contains(x, y) && shown.pixel(x, y) != qRgb(255, 255, 255)) ++dark;
    EXPECT_EQ(dark, 0) << "pixels in the quiet border";
  }
}

TEST_F(QrWindowTest, TheCopyIsThePictureWithoutMargin) {
  const Symbol symbol = LoadSymbol(3);
  const auto window = Open(3, 3);
  window->UpdateQr(DrawSymbol(symbol, 2), false);
  window->CopySymbol();
  const QImage copy = QGuiApplication::clipboard()->image();
  ASSERT_EQ(copy.size(), QSize(58 * 3, 58 * 3));
  // Each module is 2 display pixels, each of those 3 window pixels.
  for (std::size_t r = 0; r < symbol.rows.size(); ++r) {
    for (std::size_t c = 0; c < symbol.rows[r].size(); ++c) {
      const QColor expected = symbol.rows[r][c] == '#' ? Qt::black : Qt::white;
      for (const int inside : {0, 5}) {
        ASSERT_EQ(copy.pixelColor(c * 6 + inside, r * 6 + inside), expected) << r << "," << c;
      }
    }
  }
}

TEST_F(QrWindowTest, OnlyWebAddressesAreOpened) {
  dorvelle::test::FakeOpener browser;
  struct Case {
    const char* text;
    bool opened;
  };
  const Case cases[] = {
      {"https://www.example.org/dorvelle?a=1&b=2", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG/X", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"mailto:someone@example.org", false},
      {"ftp://example.org/file", false},
      {"calc.exe & del /q *", false},
      {"\"C:\\Windows\\system32\\cmd.exe\" /c dir", false},
      {"https://exa mple.org/", false},
      {"http://", false},
      {"", false},
  };
  const auto window = Open(1);
  QStringList opened;
  for (const Case& c : cases) {
    window->SetQrText(c.text, 11);
    EXPECT_EQ(window->OpenQrUrl(), c.opened) << c.text;
    if (c.opened) opened << QUrl(QString::fromUtf8(c.text)).toString(QUrl::FullyEncoded);
  }
  opened.sort();
  EXPECT_EQ(browser.Opened(), opened);

  // A click anywhere in the window opens it.
  window->SetQrText("https://www.example.org/qr", 11);
  const QPoint inside(5, window->height() - 5);
  QMouseEvent press(QEvent::MouseButtonPress, inside, window->mapToGlobal(inside), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &press);
  opened << QStringLiteral("https://www.example.org/qr");
  opened.sort();
  EXPECT_EQ(browser.Opened(), opened);
}

// A browser that cannot be started, or that fails, is told in one box naming the address.
TEST_F(QrWindowTest, AFailedOpenShowsOneBoxWithTheAddress) {
  const auto window = Open(1);
  const QString address = QStringLiteral("https://www.example.org/qr?id=1&k=2");
  window->SetQrText(address.toStdString(), 11);
  for (const int status : {3, dorvelle::test::FakeOpener::kMissing}) {
    dorvelle::test::FakeOpener browser(status);
    const QPoint inside(5, window->height() - 5);
    QMouseEvent press(QEvent::MouseButtonPress, inside, window->mapToGlobal(inside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &press);
    const QStringList boxes = dorvelle::test::ErrorBoxesShown();
    ASSERT_EQ(boxes.size(), 1) << status;
    EXPECT_TRUE(boxes[0].split('\n').contains(address)) << boxes[0].toStdString();
    dorvelle::test::CloseErrorBoxes();
  }
}

TEST_F(QrWindowTest, TheTextEndsAtItsTerminator) {
  const auto window = Open(1);
  window->SetQrText(std::string_view("https://a.example/\0rest", 23), 3);
  EXPECT_EQ(window->Text(), QStringLiteral("https://a.example/"));
  EXPECT_EQ(window->Kind(), 3);
}

TEST_F(QrWindowTest, ClosingNotifiesAndTheZoomAndRectangleAreStored) {
  QrWindow* window = Open(2).release();
  window->ZoomToOne();
  int closed = 0;
  QObject::connect(window, &ToolWindow::Closed, [&] {
    ++closed;
    delete window;
  });
  const QRect frame = window->frameGeometry();
  EXPECT_TRUE(window->close());
  EXPECT_EQ(closed, 0);
  QApplication::processEvents();
  ASSERT_EQ(closed, 1);
  EXPECT_EQ(ReadSetting(SettingId::QrZoom), 1);
  EXPECT_EQ(settings_.qr_zoom, 1);
  const WinRect expected{frame.x(), frame.y(), frame.x() + frame.width(), frame.y() + frame.height()};
  EXPECT_EQ(AppSettings(true).qr_rect, expected);
}

}  // namespace
