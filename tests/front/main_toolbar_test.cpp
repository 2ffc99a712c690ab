#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QSet>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "front/window/main_toolbar.h"
#include "front/window/toolbar_pictures.h"

namespace {

// Creates the bar with one target action per button and clicks every button: the targets'
// names in the order they were triggered.
std::vector<std::string> Triggered(MainToolBar& bar, const std::vector<std::string>& targets) {
  QObject owner;
  std::vector<std::string> triggered;
  std::vector<QAction*> actions;
  for (const std::string& name : targets) {
    auto* action = new QAction(QString::fromStdString(name), &owner);
    QObject::connect(action, &QAction::triggered, [&triggered, name] { triggered.push_back(name); });
    actions.push_back(action);
  }
  switch (actions.size()) {
    case 1:
      bar.CreateBar({actions[0]});
      break;
    case 3:
      bar.CreateBar({actions[0], actions[1], actions[2]});
      break;
    case 4:
      bar.CreateBar({actions[0], actions[1], actions[2], actions[3]});
      break;
    case 5:
      bar.CreateBar({actions[0], actions[1], actions[2], actions[3], actions[4]});
      break;
    default:
      ADD_FAILURE() << actions.size() << " targets";
  }
  for (QAction* action : bar.actions()) action->trigger();
  return triggered;
}

TEST(MainToolBar, TheMainBarTriggersItsFourActions) {
  QWidget owner;
  MainToolBar bar(&owner);
  const std::vector<std::string> names = {"normal", "fit", "pop-up", "capture"};
  EXPECT_EQ(Triggered(bar, names), names);
  ASSERT_EQ(bar.actions().size(), 4);
  const char* tips[] = {"Normal", "Fit", "Pop-up Display", "Capture"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bar.actions()[i]->toolTip(), QString::fromLatin1(tips[i]));
}

TEST(MainToolBar, ToolWindowBarsTriggerOneActionPerButton) {
  QWidget owner;
  MainToolBar keyLog(&owner, 149, kKeyLogToolBarButtons);
  const std::vector<std::string> keyLogNames = {"copy", "select all", "clear all", "larger", "smaller"};
  EXPECT_EQ(Triggered(keyLog, keyLogNames), keyLogNames);
  MainToolBar qr(&owner, 153, kQrToolBarButtons);
  const std::vector<std::string> qrNames = {"zoom 1", "largest zoom", "copy"};
  EXPECT_EQ(Triggered(qr, qrNames), qrNames);
  MainToolBar popup(&owner, 133, kPopupToolBarButtons);
  EXPECT_EQ(Triggered(popup, {"capture"}), std::vector<std::string>{"capture"});
}

TEST(MainToolBar, WithoutAnOwnerNothingIsCreated) {
  MainToolBar bar(nullptr, 133, kPopupToolBarButtons);
  QAction capture;
  bar.CreateBar({&capture});
  EXPECT_TRUE(bar.actions().isEmpty());
}

TEST(MainToolBar, FitsTheOwnersWidth) {
  QWidget owner;
  owner.resize(640, 400);
  MainToolBar bar(&owner);
  bar.CreateBar({});
  bar.FitToOwner();
  EXPECT_EQ(bar.geometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(bar.width(), 640);
  EXPECT_EQ(bar.height(), bar.sizeHint().height());
  EXPECT_GE(bar.height(), kToolBarPictureHeight);
}

TEST(ToolBarBitmap, StripsOfSeventeenByFifteen) {
  struct Case {
    int bitmap, width;
  };
  for (const Case c : {Case{130, 136}, Case{133, 34}, Case{149, 85}, Case{153, 51}}) {
    EXPECT_EQ(ToolBarBitmap(c.bitmap, Qt::white, 1).size(), QSize(c.width, 15)) << c.bitmap;
  }
  EXPECT_TRUE(ToolBarBitmap(131, Qt::white, 1).isNull());
}

TEST(ToolBarBitmap, CyanShowsTheBackground) {
  const QImage strip = ToolBarBitmap(130, Qt::black, 1);
  for (int index = 0; index < 4; ++index) {
    const QImage picture = ToolBarPicture(strip, index);
    int transparent = 0, drawn = 0;
    for (int y = 0; y < 15; ++y) {
      for (int x = 0; x < 17; ++x) {
        const bool cyan = strip.pixel(17 * index + x, y) == kToolBarMaskColour;
        EXPECT_EQ(qAlpha(picture.pixel(x, y)), cyan ? 0 : 255);
        (cyan ? transparent : drawn)++;
      }
    }
    EXPECT_GT(transparent, 0) << index;
    EXPECT_GT(drawn, 20) << "picture " << index << " is drawn";
  }
  // The four places after the used ones are left empty.
  const QImage unused = strip.copy(68, 0, 68, 15);
  for (int y = 0; y < 15; ++y) {
    for (int x = 0; x < 68; ++x) ASSERT_EQ(unused.pixel(x, y), kToolBarMaskColour);
  }
}

// WCAG 2 relative luminance and contrast ratio.
double Luminance(QRgb colour) {
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every picture of every toolbar, drawn for the background of each kind of bar, at one and
// two device pixels a pixel: all its drawn pixels stand out from the bar (3:1, what small
// graphics need), and the dense picture has twice the pixels each way, drawn in the same
// colours rather than blurred.
TEST(ToolBarBitmap, EveryPictureStandsOutFromItsBarAtBothRatios) {
  QWidget mainOwner;
  MainToolBar mainBar(&mainOwner);
  mainBar.CreateBar({});
  QWidget plainOwner;
  MainToolBar plainBar(&plainOwner, 133, kPopupToolBarButtons);
  plainBar.CreateBar({});
  ASSERT_LT(Luminance(mainBar.Background().rgb()), 0.05) << "the main bar is dark";

  struct Strip {
    int bitmap, pictures;
  };
  const Strip strips[] = {{130, 4}, {133, 1}, {149, 5}, {153, 3}};
  const QColor backgrounds[] = {mainBar.Background(), Qt::white, plainBar.Background(),
                                QColor(0x30, 0x30, 0x30)};
  for (const Strip& strip : strips) {
    for (const QColor& background : backgrounds) {
      QSet<QRgb> plainColours;
      for (const int ratio : {1, 2}) {
        const QImage bitmap = ToolBarBitmap(strip.bitmap, background, ratio);
        EXPECT_EQ(bitmap.devicePixelRatio(), ratio);
        for (int index = 0; index < strip.pictures; ++index) {
          SCOPED_TRACE(testing::Message() << "bitmap " << strip.bitmap << " picture " << index << " on "
                                          << background.name().toStdString() << " at " << ratio << "x");
          const QImage picture = ToolBarPicture(bitmap, index);
          ASSERT_EQ(picture.size(), QSize(17 * ratio, 15 * ratio));
          EXPECT_EQ(picture.devicePixelRatio(), ratio);
          int drawn = 0;
          double weakest = 21;
          for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
              const QRgb pixel = picture.pixel(x, y);
              if (qAlpha(pixel) == 0) continue;
              ++drawn;
              weakest = std::min(weakest, Contrast(pixel, background.rgb()));
              if (ratio == 1)
                plainColours.insert(pixel);
              else
                EXPECT_TRUE(plainColours.contains(pixel)) << "a blended colour at " << x << "," << y;
            }
          }
          EXPECT_GE(drawn, 20 * ratio * ratio);
          EXPECT_GE(weakest, 3.0);
        }
      }
    }
  }
}

// The bar paints its own background, and its buttons carry both pictures, so a dense
// screen gets the one drawn for it.
TEST(MainToolBar, TheBarPaintsItsBackgroundAndItsIconsHoldBothRatios) {
  QWidget owner;
  owner.resize(300, 100);
  QPalette palette = owner.palette();
  palette.setColor(QPalette::Window, Qt::white);
  owner.setPalette(palette);
  MainToolBar qr(&owner, 153, kQrToolBarButtons);
  qr.CreateBar({});
  EXPECT_EQ(qr.Background(), QColor(Qt::white)) << "a tool window's bar takes its owner's background";
  MainToolBar main(&owner);
  main.CreateBar({});
  for (MainToolBar* bar : {&qr, &main}) {
    bar->FitToOwner();
    const QImage shown = bar->grab().toImage();

    EXPECT_EQ(shown.pixelColor(shown.width() - 2, shown.height() / 2), bar->Background());
    const QImage strip = ToolBarBitmap(bar == &main ? 130 : 153, bar->Background(), 2);
    for (int i = 0; i < bar->actions().size(); ++i) {
      const QPixmap dense = bar->actions()[i]->icon().pixmap(QSize(17, 15), 2.0);
      EXPECT_EQ(dense.devicePixelRatio(), 2.0);
      EXPECT_EQ(dense.toImage().convertToFormat(QImage::Format_ARGB32),
                ToolBarPicture(strip, i).convertToFormat(QImage::Format_ARGB32))
          << "button " << i;
    }
  }
}

}  // namespace
