// The About box, its link text and the version it shows.
#include "front/window/about_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QStringList>
#include <QUrl>

#include "front/app/file_version.h"
#include "front/window/link_label.h"
#include "tests/support/qt/url_recorder.h"

namespace {

// The project's version from the build files, in the four parts of a file version.
QString ExpectedVersion() {
  QStringList parts = QStringLiteral(DORVELLE_PROJECT_VERSION).split('.');
  while (parts.size() < 4) parts.append(QStringLiteral("0"));
  return parts.join('.');
}

TEST(AboutBox, ShowsTheProductAndTheBuildsVersion) {
  EXPECT_EQ(GetFileVersionText(), ExpectedVersion());
  AboutBox box;
  EXPECT_EQ(box.windowTitle(), QStringLiteral("About TORRIVAN Simulator Ver.USB"));
  EXPECT_EQ(box.ProductLine()->text(), QStringLiteral("TORRIVAN Simulator Ver.USB"));
  EXPECT_TRUE(box.ProductLine()->alignment() & Qt::AlignHCenter);
  EXPECT_EQ(box.VersionLine()->text(), QStringLiteral("Version ") + ExpectedVersion());
  EXPECT_EQ(box.Notice()->text().count('\n'), 1);
  EXPECT_FALSE(box.Link()->isVisibleTo(&box));
  EXPECT_EQ(box.Link()->Address(), box.Link()->LinkText());
  EXPECT_TRUE(box.Link()->Address().startsWith(QStringLiteral("https://")));
}

void Click(QWidget& widget, QPoint point) {
  QMouseEvent press(QEvent::MouseButtonPress, point, widget.mapToGlobal(point), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
}

TEST(LinkLabel, OnlyAClickOnTheTextOpensTheAddress) {
  dorvelle::test::UrlRecorder browser({QStringLiteral("https")});
  QWidget parent;
  LinkLabel link(QStringLiteral("template text"), &parent);
  EXPECT_EQ(link.LinkText(), QStringLiteral("template text"));
  link.SetLink(QStringLiteral("https://www.example.org/maker"), QStringLiteral("the maker"));
  link.setGeometry(0, 0, 400, 60);
  // Before its first paint the link has no font, so nothing is measured yet.
  EXPECT_TRUE(link.TextSize().isEmpty());
  Click(link, QPoint(1, 1));
  EXPECT_TRUE(browser.opened.empty());

  const QImage painted = link.grab().toImage();
  const QSize text = link.TextSize();
  ASSERT_GT(text.width(), 0);
  ASSERT_LT(text.width(), 300);
  // Drawn in blue.
  bool blue = false;
  for (int x = 0; x < text.width() && !blue; ++x) {
    for (int y = 0; y < text.height() && !blue; ++y) blue = painted.pixelColor(x, y) == QColor(0, 0, 255);
  }
  EXPECT_TRUE(blue);

  Click(link, QPoint(text.width() + 20, 2));   // beside the text
  Click(link, QPoint(2, text.height() + 10));  // below it
  Click(link, QPoint(text.width(), 2));        // just past its end
  EXPECT_TRUE(browser.opened.empty());
  Click(link, QPoint(text.width() - 1, text.height() - 1));
  ASSERT_EQ(browser.opened.size(), 1U);
  EXPECT_EQ(browser.opened.front(), QUrl(QStringLiteral("https://www.example.org/maker")));

  // The hand over the text, the arrow beside it.
  QMouseEvent over(QEvent::MouseMove, QPointF(2, 2), link.mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&link, &over);
  EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
  QMouseEvent beside(QEvent::MouseMove, QPointF(text.width() + 20, 2),
                     link.mapToGlobal(QPointF(text.width() + 20, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
  QApplication::sendEvent(&link, &beside);
  EXPECT_EQ(link.cursor().shape(), Qt::ArrowCursor);
}

TEST(LinkLabel, AnAddressThatIsNotWebIsNotOpened) {
  dorvelle::test::UrlRecorder any({QStringLiteral("https"), QStringLiteral("file")});
  QWidget parent;
  LinkLabel link(QString(), &parent);
  link.SetLink(QStringLiteral("file:///etc/passwd"), QStringLiteral("text"));
  link.setGeometry(0, 0, 200, 40);
  link.grab();
  Click(link, QPoint(1, 1));
  EXPECT_TRUE(any.opened.empty());
}

}  // namespace
