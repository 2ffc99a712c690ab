// The About box, its link text and the version it shows.
#include "front/window/about_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QStringList>
#include <QUrl>

#include "front/app/file_version.h"
#include "front/window/help_documents.h"
#include "front/window/link_label.h"
#include "tests/support/qt/fake_opener.h"

namespace {

using dorvelle::test::FakeOpener;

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
  // Exactly one line break, so the notice is two lines; an About box built without a licence path
  // hides its link.
  EXPECT_EQ(box.Notice()->text().count('\n'), 1);
  // Without the licence's text there is nothing to link to.
  EXPECT_FALSE(box.Link()->isVisibleTo(&box));
}

// The notice says the licence that the program ships beside it, in that file's words, and
// its link opens the file.
TEST(AboutBox, TheNoticeNamesTheShippedLicenceAndLinksItsText) {
  const HelpTarget shipped =
      LicenseTarget(QFileInfo(QStringLiteral(DORVELLE_PROGRAM_PATH)).absolutePath(), "");
  ASSERT_TRUE(shipped.Available());
  const QString path = shipped.location;
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList licence = QString::fromUtf8(file.readAll()).split('\n');
  ASSERT_GE(licence.size(), 3);
  ASSERT_EQ(licence[0], QStringLiteral("MIT License"));
  ASSERT_TRUE(licence[2].startsWith(QStringLiteral("Copyright (c) ")));

  AboutBox box(nullptr, path);
  const QString notice = box.Notice()->text();
  EXPECT_EQ(notice.count('\n'), 1);
  EXPECT_TRUE(QString(notice).replace('\n', ' ').startsWith(licence[2] + QStringLiteral(". ")))
      << notice.toStdString();
  EXPECT_TRUE(notice.contains(licence[0])) << notice.toStdString();
  EXPECT_FALSE(notice.contains(QStringLiteral("rights reserved"), Qt::CaseInsensitive));

  EXPECT_TRUE(box.Link()->isVisibleTo(&box));
  EXPECT_EQ(box.Link()->Address(), path);
  EXPECT_EQ(box.Link()->LinkText(), path);
  box.show();
  // Showing and grabbing paints the link, which measures its text; before a first paint the text
  // size is empty and a click opens nothing.
  box.Link()->grab();
  dorvelle::test::FakeOpener opener;
  // (1, height - 1) lies inside the drawn text; the opener must then receive the path as a fully
  // encoded file URL.
  const QPoint onText(1, box.Link()->TextSize().height() - 1);
  QMouseEvent press(QEvent::MouseButtonPress, onText, box.Link()->mapToGlobal(onText), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box.Link(), &press);
  EXPECT_EQ(opener.Opened(), QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)});
}

// Sends only a press, with no release; the tests below show a press on the text is enough to open
// the link.
void Click(QWidget& widget, QPoint point) {
  QMouseEvent press(QEvent::MouseButtonPress, point, widget.mapToGlobal(point), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
}

TEST(LinkLabel, OnlyAClickOnTheTextOpensTheAddress) {
  dorvelle::test::FakeOpener browser;
  QWidget parent;
  LinkLabel link(QStringLiteral("template text"), &parent);
  EXPECT_EQ(link.LinkText(), QStringLiteral("template text"));
  link.SetLink(QStringLiteral("https://www.example.org/maker"), QStringLiteral("the maker"));
  link.setGeometry(0, 0, 400, 60);
  // Before its first paint the link has no font, so nothing is measured yet.
  EXPECT_TRUE(link.TextSize().isEmpty());
  Click(link, QPoint(1, 1));
  EXPECT_TRUE(browser.Opened().isEmpty());

  const QImage painted = link.grab().toImage();
  const QSize text = link.TextSize();
  ASSERT_GT(text.width(), 0);
  // The text stays well inside the 400-pixel geometry, so the click 20 pixels beside it still
  // lands on the widget.
  ASSERT_LT(text.width(), 300);
  // Drawn in blue.
  bool blue = false;
  // Scans the text's rectangle for a single pure blue pixel, stopping at the first one found.
  for (int x = 0; x < text.width() && !blue; ++x) {
    for (int y = 0; y < text.height() && !blue; ++y) blue = painted.pixelColor(x, y) == QColor(0, 0, 255);
  }
  EXPECT_TRUE(blue);

  Click(link, QPoint(text.width() + 20, 2));   // beside the text
  Click(link, QPoint(2, text.height() + 10));  // below it
  // The text spans x from 0 to width - 1, so a click at x = width is already past it, while (width
  // - 1, height - 1) opens the address.
  Click(link, QPoint(text.width(), 2));        // just past its end
  EXPECT_TRUE(browser.Opened().isEmpty());
  Click(link, QPoint(text.width() - 1, text.height() - 1));
  EXPECT_EQ(browser.Opened(), QStringList{QStringLiteral("https://www.example.org/maker")});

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
  dorvelle::test::FakeOpener any;
  QWidget parent;
  LinkLabel link(QString(), &parent);
  link.SetLink(QStringLiteral("file:///etc/passwd"), QStringLiteral("text"));
  link.setGeometry(0, 0, 200, 40);
  // Painted first, so a click at (1, 1) is on the text and only the address's kind can stop it
  // from opening.
  link.grab();
  Click(link, QPoint(1, 1));
  EXPECT_TRUE(any.Opened().isEmpty());
}

// A link whose page or file the desktop cannot open says so in one box that names it.
TEST(LinkLabel, AFailedOpenShowsOneBoxNamingWhatItCouldNotOpen) {
  struct Case {
    int opener;
    bool file;
    const char* address;
  };
  const Case cases[] = {
      {3, false, "https://www.example.org/maker"},
      {FakeOpener::kMissing, false, "https://www.example.org/maker"},
      {3, true, "/usr/share/doc/dorvelle/LICENSE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    QWidget parent;
    LinkLabel link(QString(), &parent);
    const QString address = QString::fromUtf8(c.address);
    if (c.file) {
      link.SetFileLink(address, QStringLiteral("the licence"));
    } else {
      link.SetLink(address, QStringLiteral("the maker"));
    }
    link.setGeometry(0, 0, 200, 40);
    link.grab();
    FakeOpener opener(c.opener);
    // The fake opener is given the case's result code before the click; each case must show
    // exactly one box whose lines include the address, and the boxes are closed so the next case
    // counts from none.
    Click(link, QPoint(1, 1));
    const QStringList boxes = dorvelle::test::ErrorBoxesShown();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].split('\n').contains(address)) << boxes[0].toStdString();
    dorvelle::test::CloseErrorBoxes();
  }
}

}  // namespace
