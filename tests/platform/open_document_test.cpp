/*
 * Checks how documents and web addresses reach the system opener: which addresses count as web
 * ones, that refused input never reaches the opener, that names and addresses full of shell
 * characters arrive whole, and how the opener's failures are reported. Each test holds a
 * FakeOpener while it runs and reads its Opened() list to see what arrived, and every call gets a
 * callback from Recording that collects reported problems.
 */
#include "platform/open_document.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "tests/support/qt/fake_opener.h"

namespace {

using dorvelle::test::FakeOpener;

// The returned callback appends to problems by reference, so the list must outlive every call it
// is passed to.
platform::OpenFailed Recording(QStringList& problems) {
  return [&problems](const QString& problem) { problems << problem; };
}

TEST(OpenDocument, OnlyHttpAndHttpsAddressesAreOpened) {
  struct Case {
    const char* address;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.org/manual", true},
      {"HTTP://example.org/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"calc.exe", false},
      {"/usr/bin/xterm", false},
      {"https:///no-host", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::IsWebAddress(QString::fromUtf8(c.address)), c.opened) << c.address;
  FakeOpener opener;
  QStringList problems;
  // Refused input returns false without telling the callback anything, so problems stays empty and
  // nothing reaches the opener.
  EXPECT_FALSE(platform::OpenWebAddress(QStringLiteral("file:///etc/passwd"), Recording(problems)));
  EXPECT_FALSE(platform::OpenLocalDocument(QString(), QStringLiteral("License.rtf"), Recording(problems)));
  EXPECT_TRUE(opener.Opened().isEmpty());
  EXPECT_TRUE(problems.isEmpty());
}

// The opener gets the file or the address as its one argument, whatever characters a shell
// would act on; it runs without one.
TEST(OpenDocument, TheOpenerGetsOneArgumentAndNoShell) {
  QTemporaryDir folder;
  const QString name = QStringLiteral("it's a \"doc\" $(touch x); `id` & more.txt");
  const QString address = QStringLiteral("https://example.org/a;b$(touch%20x)?q='1'&r=*");
  FakeOpener opener;
  QStringList problems;
  // This returns true even though the folder holds no such file. The last checks show the folder
  // is still empty and no x was made, which a shell running the touch in the name would have
  // created.
  ASSERT_TRUE(platform::OpenLocalDocument(folder.path(), name, Recording(problems)));
  ASSERT_TRUE(platform::OpenWebAddress(address, Recording(problems)));
  const QStringList opened = opener.Opened();
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(QUrl(opened[0]).toLocalFile(), QDir(folder.path()).filePath(name));
  EXPECT_EQ(QUrl(opened[1]), QUrl(address, QUrl::StrictMode));
  EXPECT_TRUE(problems.isEmpty());
  EXPECT_TRUE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
  EXPECT_FALSE(QFile::exists(QStringLiteral("x")));
}

// A missing opener, and one that ends with a failure status (xdg-open's 3 when no program
// can open the thing, 4 when that program fails), are told once each; success is not.
TEST(OpenDocument, TheOpenersFailureIsToldOnce) {
  struct Case {
    int status;
    const char* problem;
  };
  const Case cases[] = {
      {0, nullptr},
      {3, "xdg-open ended with status 3."},
      {4, "xdg-open ended with status 4."},
      {FakeOpener::kMissing, "xdg-open could not be started"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    FakeOpener opener(c.status);
    QStringList problems;
    // OpenWebAddress returns true in every case, and a failure is told only through the callback.
    // startsWith leaves room for more text after the checked prefix.
    ASSERT_TRUE(platform::OpenWebAddress(QStringLiteral("https://example.org/"), Recording(problems)));
    EXPECT_EQ(opener.Opened(), c.status == FakeOpener::kMissing
                                   ? QStringList()
                                   : QStringList{QStringLiteral("https://example.org/")});
    if (c.problem == nullptr) {
      EXPECT_TRUE(problems.isEmpty());
    } else {
      ASSERT_EQ(problems.size(), 1);
      EXPECT_TRUE(problems[0].startsWith(QString::fromUtf8(c.problem))) << problems[0].toStdString();
    }
  }
}

}  // namespace
