/*
 * Tests for the toolbar and its pictures. The bar is built over test actions, and its own buttons
 * are triggered to see each target fire in order. ToolBarBitmap strips are then checked for size,
 * mask transparency and a 3:1 contrast against every background at one and two device pixels a
 * pixel. Finally, real grabs of each bar are compared in every style and button state. The last
 * test runs the same executable again with QT_SCALE_FACTOR=2 so that a dense screen is covered
 * too. EachStyle switches the application-wide style and puts the original back when it is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "front/window/main_toolbar.h"
#include "front/window/toolbar_pictures.h"

namespace {

// Creates the bar with one target action per button and clicks every button: the targets'
// names in the order they were triggered.
std::vector<std::string> Triggered(MainToolBar& bar, const std::vector<std::string>& targets) {
  // The targets are parented to this local owner and are deleted on return, so every trigger has
  // to happen inside the helper.
  QObject owner;
  std::vector<std::string> triggered;
  std::vector<QAction*> actions;
  for (const std::string& name : targets) {
    auto* action = new QAction(QString::fromStdString(name), &owner);
    // `name` is captured by value; `triggered` is captured by reference and outlives every
    // trigger.
    QObject::connect(action, &QAction::triggered, [&triggered, name] { triggered.push_back(name); });
    actions.push_back(action);
  }
  // CreateBar takes a brace list, so each button count in use is spelled out. Any other count is a
  // non-fatal failure and leaves the bar uncreated.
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
  // The bar's own actions are triggered, not the targets, so the names come back only if each
  // button forwards to its target in the same order.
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
  // Each bitmap id goes with its button table: 5, 3 and 1 buttons, matching the name lists.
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
  // A bar with a null owner stays empty even when CreateBar is given a target.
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
  // The bar takes its hinted height, which must hold at least a picture's height.
  EXPECT_EQ(bar.height(), bar.sizeHint().height());
  EXPECT_GE(bar.height(), kToolBarPictureHeight);
}

TEST(ToolBarBitmap, StripsOfSeventeenByFifteen) {
  struct Case {
    int bitmap, width;
  };
  // Widths are whole 17-pixel slots: 136 = 8 × 17, 34 = 2 × 17, 85 = 5 × 17, 51 = 3 × 17.
  for (const Case c : {Case{130, 136}, Case{133, 34}, Case{149, 85}, Case{153, 51}}) {
    EXPECT_EQ(ToolBarBitmap(c.bitmap, Qt::white, 1).size(), QSize(c.width, 15)) << c.bitmap;
  }
  // An id with no strip gives a null image.
  EXPECT_TRUE(ToolBarBitmap(131, Qt::white, 1).isNull());
}

TEST(ToolBarBitmap, CyanShowsTheBackground) {
  const QImage strip = ToolBarBitmap(130, Qt::black, 1);
  for (int index = 0; index < 4; ++index) {
    const QImage picture = ToolBarPicture(strip, index);
    int transparent = 0, drawn = 0;
    for (int y = 0; y < 15; ++y) {
      for (int x = 0; x < 17; ++x) {
        // Every mask-coloured pixel in the strip must become fully transparent in the cut picture,
        // and every other pixel fully opaque.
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
  // Converts an sRGB channel to linear light; for example, 255 gives 1.0 and 0 gives 0.
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  // The result is always at least 1. White against black gives (1 + 0.05) / (0 + 0.05) = 21, the
  // largest possible ratio.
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
  // The later contrast checks rely on the main bar's background being dark.
  ASSERT_LT(Luminance(mainBar.Background().rgb()), 0.05) << "the main bar is dark";

  struct Strip {
    int bitmap, pictures;
  };
  const Strip strips[] = {{130, 4}, {133, 1}, {149, 5}, {153, 3}};
  // These cover both bars' own backgrounds plus plain white and a dark grey, so the pictures hold
  // up on light and dark alike.
  const QColor backgrounds[] = {mainBar.Background(), Qt::white, plainBar.Background(),
                                QColor(0x30, 0x30, 0x30)};
  for (const Strip& strip : strips) {
    for (const QColor& background : backgrounds) {
      // This set is rebuilt for each strip and background. It is filled at ratio 1 and consulted
      // at ratio 2, so the ratio loop must run 1 before 2.
      QSet<QRgb> plainColours;
      for (const int ratio : {1, 2}) {
        const QImage bitmap = ToolBarBitmap(strip.bitmap, background, ratio);
        EXPECT_EQ(bitmap.devicePixelRatio(), ratio);
        for (int index = 0; index < strip.pictures; ++index) {
          SCOPED_TRACE(testing::Message() << "bitmap " << strip.bitmap << " picture " << index << " on "
                                          << background.name().toStdString() << " at " << ratio << "x");
          const QImage picture = ToolBarPicture(bitmap, index);
          // The size is the 17 × 15 logical slot multiplied by the ratio.
          ASSERT_EQ(picture.size(), QSize(17 * ratio, 15 * ratio));
          EXPECT_EQ(picture.devicePixelRatio(), ratio);
          int drawn = 0;
          // This starts at 21, the highest possible contrast, so any drawn pixel can only lower
          // it.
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
          // The dense picture has ratio² times the pixels, so the floor scales the same way.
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
  // With a white owner palette, the tool-window bar's background must come out white.
  owner.setPalette(palette);
  MainToolBar qr(&owner, 153, kQrToolBarButtons);
  qr.CreateBar({});
  EXPECT_EQ(qr.Background(), QColor(Qt::white)) << "a tool window's bar takes its owner's background";
  MainToolBar main(&owner);
  main.CreateBar({});
  for (MainToolBar* bar : {&qr, &main}) {
    bar->FitToOwner();
    const QImage shown = bar->grab().toImage();

    // This spot near the right edge, past the buttons, shows only what the bar paints itself.
    EXPECT_EQ(shown.pixelColor(shown.width() - 2, shown.height() / 2), bar->Background());
    const QImage strip = ToolBarBitmap(bar == &main ? 130 : 153, bar->Background(), 2);
    for (int i = 0; i < bar->actions().size(); ++i) {
      // This asks for the 17 × 15 logical size at ratio 2, which must return the dense picture
      // itself.
      const QPixmap dense = bar->actions()[i]->icon().pixmap(QSize(17, 15), 2.0);
      EXPECT_EQ(dense.devicePixelRatio(), 2.0);
      // Both sides are converted to one format, so only pixel values are compared.
      EXPECT_EQ(dense.toImage().convertToFormat(QImage::Format_ARGB32),
                ToolBarPicture(strip, i).convertToFormat(QImage::Format_ARGB32))
          << "button " << i;
    }
  }
}

// The states in which Qt paints a tool button.
enum class ButtonState { Normal, Hover, Pressed, Checked, CheckedHover, Disabled };

const char* StateName(ButtonState state) {
  switch (state) {
    case ButtonState::Normal:
      return "normal";
    case ButtonState::Hover:
      return "hover";
    case ButtonState::Pressed:
      return "pressed";
    case ButtonState::Checked:
      return "checked";
    case ButtonState::CheckedHover:
      return "checked under the mouse";
    case ButtonState::Disabled:
      return "disabled";
  }
  // This is reached only for a value outside the enumerators.
  return "";
}

// With `on` true, the state is applied. With `on` false, the button and action return to not under
// the mouse, not down, unchecked and uncheckable, and enabled.
void SetState(QAction* action, QToolButton* button, ButtonState state, bool on) {
  const bool hover = state == ButtonState::Hover || state == ButtonState::CheckedHover;
  const bool checked = state == ButtonState::Checked || state == ButtonState::CheckedHover;
  button->setAttribute(Qt::WA_UnderMouse, on && hover);
  button->setDown(on && state == ButtonState::Pressed);
  action->setCheckable(on && checked);
  action->setChecked(on && checked);
  action->setEnabled(!(on && state == ButtonState::Disabled));
}

// The style of this program (Qt's choice for the platform) and every other that Qt offers,
// Fusion among them, in turn; the program's own again at the end.
class EachStyle {
 public:
  // The running style comes first; factory keys equal to it, ignoring case, are skipped.
  EachStyle() : original_(QApplication::style()->name()) {
    names_ << original_;
    for (const QString& key : QStyleFactory::keys())
      if (key.compare(original_, Qt::CaseInsensitive) != 0) names_ << key;
  }
  // The original style is restored so later tests paint with the program's own style.
  ~EachStyle() { QApplication::setStyle(QStyleFactory::create(original_)); }
  const QStringList& Names() const { return names_; }
  void Use(const QString& name) const { QApplication::setStyle(QStyleFactory::create(name)); }

 private:
  QString original_;
  QStringList names_;
};

// Ids 133, 149 and 153 pick a tool-window bar with its button table; any other id, such as 130,
// builds the main bar.
std::unique_ptr<MainToolBar> MakeBar(QWidget& owner, int bitmap) {
  switch (bitmap) {
    case 133:
      return std::make_unique<MainToolBar>(&owner, 133, kPopupToolBarButtons);
    case 149:
      return std::make_unique<MainToolBar>(&owner, 149, kKeyLogToolBarButtons);
    case 153:
      return std::make_unique<MainToolBar>(&owner, 153, kQrToolBarButtons);
    default:
      return std::make_unique<MainToolBar>(&owner);
  }
}

// Every bar on the screen as it is, one button at a time in each state Qt paints, in every
// style: each pixel where the picture shows differs from the same bar shown with an empty
// picture by at least 3:1, and the picture shows whole, in the pixels drawn for the screen.
void ExpectEveryPictureStandsOutOnThisScreen(int ratio) {
  EachStyle styles;
  // Fusion is required so that at least one style besides the platform's is always covered.
  ASSERT_TRUE(styles.Names().contains(QStringLiteral("Fusion"), Qt::CaseInsensitive));
  for (const QString& styleName : styles.Names()) {
    styles.Use(styleName);
    for (const int bitmap : {130, 133, 149, 153}) {
      QWidget owner;
      owner.resize(300, 60);
      const std::unique_ptr<MainToolBar> bar = MakeBar(owner, bitmap);
      bar->CreateBar({});
      // The owner is shown so that the bar takes the screen's device pixel ratio and grabs render
      // as on screen.
      owner.show();
      bar->FitToOwner();
      ASSERT_EQ(bar->devicePixelRatio(), ratio);
      for (const ButtonState state :
           {ButtonState::Normal, ButtonState::Hover, ButtonState::Pressed, ButtonState::Checked,
            ButtonState::CheckedHover, ButtonState::Disabled}) {
        for (int i = 0; i < bar->actions().size(); ++i) {
          SCOPED_TRACE(testing::Message() << styleName.toStdString() << ", bar " << bitmap << ", button " << i
                                          << " " << StateName(state) << " at " << ratio << "x");
          QAction* action = bar->actions()[i];
          auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
          ASSERT_NE(button, nullptr);
          const QIcon icon = action->icon();
          // This is a transparent pixmap with the picture's device size; a button showing it
          // paints everything except the picture.
          QPixmap blank(QSize(17, 15) * ratio);
          blank.setDevicePixelRatio(ratio);
          blank.fill(Qt::transparent);
          // Both grabs are taken in the same state, with only the icon swapped. The icon and state
          // are restored before the next button so that it starts from plain.
          SetState(action, button, state, true);
          const QImage shown = bar->grab().toImage();
          action->setIcon(QIcon(blank));
          const QImage fill = bar->grab().toImage();
          action->setIcon(icon);
          SetState(action, button, state, false);

          // This counts the picture's opaque pixels at the ratio being tested, to compare with the
          // pixels it changes on screen.
          const QImage picture = icon.pixmap(QSize(17, 15), ratio).toImage();
          int opaque = 0;
          for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) opaque += qAlpha(picture.pixel(x, y)) != 0;
          // The button geometry is in logical pixels and the grab is in device pixels, so both
          // corner and size are scaled.
          const QRect area(button->geometry().topLeft() * ratio, button->size() * ratio);
          int drawn = 0;
          double weakest = 21;
          for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
              if (shown.pixel(x, y) == fill.pixel(x, y)) continue;
              ++drawn;
              weakest = std::min(weakest, Contrast(shown.pixel(x, y), fill.pixel(x, y)));
            }
          }
          // Each opaque picture pixel must change exactly one screen pixel. A cropped picture, or
          // one rescaled from the other ratio, would change a different number.
          EXPECT_EQ(drawn, opaque);
          EXPECT_GE(weakest, 3.0);
        }
      }
    }
  }
}

// On this screen, and in this program again on a screen of two device pixels a pixel (Qt
// picks the picture for the screen the bar is on, whatever it paints into).
TEST(MainToolBar, EveryPictureStandsOutFromItsButtonInEveryState) {
  // The application's ratio is rounded to a whole number, the only kind the checks above handle.
  const int ratio = qRound(qApp->devicePixelRatio());
  ExpectEveryPictureStandsOutOnThisScreen(ratio);
  // In the child run the variable is set, so the test checks that it took effect and stops there
  // instead of spawning again.
  if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
    EXPECT_EQ(ratio, qRound(qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()));
    return;
  }
  // A child is started only from a 1x run; the check fails the test if this screen is already
  // dense.
  ASSERT_EQ(ratio, 1);
  QProcess dense;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
  dense.setProcessEnvironment(environment);
  dense.setProcessChannelMode(QProcess::MergedChannels);
  // This runs the same executable, filtered to this one test, under the doubled scale.
  dense.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=MainToolBar.EveryPictureStandsOutFromItsButtonInEveryState")});
  // The test fails if the child has not finished within 120 seconds.
  ASSERT_TRUE(dense.waitForFinished(120000));
  const QByteArray output = dense.readAll();
  EXPECT_EQ(dense.exitCode(), 0) << output.toStdString();
  // The exit code alone is not enough: a filter matching nothing also exits 0, so the summary must
  // report one passed test.
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

}  // namespace
