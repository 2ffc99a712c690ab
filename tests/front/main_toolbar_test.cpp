#include <gtest/gtest.h>

#include <QAction>
#include <QWidget>
#include <vector>

#include "front/window/main_toolbar.h"
#include "front/window/toolbar_pictures.h"

namespace {

std::vector<int> Commands(MainToolBar& bar) {
  std::vector<int> commands;
  QObject::connect(&bar, &MainToolBar::Command, [&](int command) { commands.push_back(command); });
  for (QAction* action : bar.actions()) action->trigger();
  return commands;
}

TEST(MainToolBar, TheMainBarSendsItsFourCommands) {
  QWidget owner;
  MainToolBar bar(&owner);
  bar.CreateBar();
  ASSERT_EQ(bar.actions().size(), 4);
  const char* tips[] = {"Normal", "Fit", "Pop-up Display", "Capture"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bar.actions()[i]->toolTip(), QString::fromLatin1(tips[i]));
  EXPECT_EQ(Commands(bar), (std::vector<int>{32786, 32787, 32782, 32783}));
}

TEST(MainToolBar, ToolWindowBarsSendTheirTables) {
  QWidget owner;
  MainToolBar keyLog(&owner, 149, kKeyLogToolBarButtons);
  keyLog.CreateBar();
  EXPECT_EQ(Commands(keyLog), (std::vector<int>{32794, 32795, 32799, 32796, 32798}));
  MainToolBar qr(&owner, 153, kQrToolBarButtons);
  qr.CreateBar();
  EXPECT_EQ(Commands(qr), (std::vector<int>{32803, 32806, 32805}));
  MainToolBar popup(&owner, 133, kPopupToolBarButtons);
  popup.CreateBar();
  EXPECT_EQ(Commands(popup), (std::vector<int>{32783}));
}

TEST(MainToolBar, WithoutAnOwnerNothingIsCreated) {
  MainToolBar bar(nullptr, 133, kPopupToolBarButtons);
  bar.CreateBar();
  EXPECT_TRUE(bar.actions().isEmpty());
}

TEST(MainToolBar, FitsTheOwnersWidth) {
  QWidget owner;
  owner.resize(640, 400);
  MainToolBar bar(&owner);
  bar.CreateBar();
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
    EXPECT_EQ(ToolBarBitmap(c.bitmap).size(), QSize(c.width, 15)) << c.bitmap;
  }
  EXPECT_TRUE(ToolBarBitmap(131).isNull());
}

TEST(ToolBarBitmap, CyanShowsTheBackground) {
  const QImage strip = ToolBarBitmap(130);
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

}  // namespace
