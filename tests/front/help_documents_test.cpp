// Where the Help menu's documents are found, and why an item is disabled when they are not.
#include "front/window/help_documents.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Creates the parent folders and then a four-byte file. An ASSERT failing inside this void helper
// ends only the helper, so the calling test goes on and fails at its own checks.
void WriteFile(const QString& path) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("text");
}

// In the build tree the guide is found at doc/guide/index.html beside the program, and the licence
// there is a text file starting with "MIT License". The empty second argument names no
// installation folder.
TEST(HelpDocuments, TheBuildTreeHasTheGuideAndTheLicenceBesideTheProgram) {
  const QString program = QFileInfo(QStringLiteral(DORVELLE_PROGRAM_PATH)).absolutePath();
  const HelpTarget guide = UserGuideTarget(program);
  ASSERT_TRUE(guide.Available()) << guide.unavailable.toStdString();
  EXPECT_TRUE(guide.location.endsWith(QStringLiteral("/doc/guide/index.html")));
  const HelpTarget license = LicenseTarget(program, "");
  ASSERT_TRUE(license.Available());
  QFile text(license.location);
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  EXPECT_TRUE(text.readAll().startsWith("MIT License"));
}

// With no doc folder beside bin, both documents are found under share/doc/dorvelle in the prefix.
// The location returned is compared after cleanPath, so it must carry no "." or ".." parts.
TEST(HelpDocuments, AnInstallationKeepsThemUnderShareDoc) {
  QTemporaryDir prefix;
  WriteFile(prefix.filePath(QStringLiteral("share/doc/dorvelle/guide/index.html")));
  WriteFile(prefix.filePath(QStringLiteral("share/doc/dorvelle/LICENSE")));
  const QString bin = prefix.filePath(QStringLiteral("bin"));
  QDir().mkpath(bin);
  EXPECT_EQ(UserGuideTarget(bin).location,
            QDir::cleanPath(prefix.filePath(QStringLiteral("share/doc/dorvelle/guide/index.html"))));
  EXPECT_EQ(LicenseTarget(bin, "").location,
            QDir::cleanPath(prefix.filePath(QStringLiteral("share/doc/dorvelle/LICENSE"))));
}

TEST(HelpDocuments, TheBuildTreesFolderComesFirstAndAFolderIsNoDocument) {
  QTemporaryDir prefix;
  const QString bin = prefix.filePath(QStringLiteral("bin"));
  // Both copies of the guide exist, and the one in bin/doc must win over share/doc.
  WriteFile(bin + QStringLiteral("/doc/guide/index.html"));
  WriteFile(prefix.filePath(QStringLiteral("share/doc/dorvelle/guide/index.html")));
  EXPECT_EQ(UserGuideTarget(bin).location, bin + QStringLiteral("/doc/guide/index.html"));
  // A folder named like the licence is not the licence.
  QDir().mkpath(bin + QStringLiteral("/doc/LICENSE"));
  // The only LICENSE here is a folder, and share/doc has none, so the item is unavailable.
  EXPECT_FALSE(LicenseTarget(bin, "").Available());
}

TEST(HelpDocuments, WithoutTheDocumentsEachItemSaysWhatIsMissing) {
  QTemporaryDir empty;
  // An empty folder and an empty path both give a reason that names the relative path that was
  // looked for.
  for (const QString& folder : {empty.path(), QString()}) {
    const HelpTarget guide = UserGuideTarget(folder);
    EXPECT_FALSE(guide.Available());
    EXPECT_TRUE(guide.unavailable.contains(QStringLiteral("doc/guide/index.html")));
    const HelpTarget license = LicenseTarget(folder, "");
    EXPECT_FALSE(license.Available());
    EXPECT_TRUE(license.unavailable.contains(QStringLiteral("doc/LICENSE")));
  }
}

// The second argument is an installation folder. Its License.rtf wins when that file exists. When
// the folder is named but holds no such file, the licence beside the program is used.
TEST(HelpDocuments, TheInstallationsOwnLicenceWinsWhenItIsThere) {
  QTemporaryDir program;
  WriteFile(program.filePath(QStringLiteral("doc/LICENSE")));
  QTemporaryDir installation;
  const std::string folder = installation.path().toStdString();
  // Named but absent: the shipped one.
  EXPECT_EQ(LicenseTarget(program.path(), folder).location,
            program.filePath(QStringLiteral("doc/LICENSE")));
  WriteFile(installation.filePath(QStringLiteral("License.rtf")));
  EXPECT_EQ(LicenseTarget(program.path(), folder).location,
            installation.filePath(QStringLiteral("License.rtf")));
}

// Only an http or https address with a host opens, and its location is the setting exactly as
// given. Every other setting gives a reason that names the MANUAL= key, the [ApplicationData]
// section and the settings file's path, quoted as passed.
TEST(HelpDocuments, TheOnlineManualOpensOnlyAWebAddress) {
  const struct {
    const char* setting;
    bool opens;
  } cases[] = {
      {"https://manual.example.org/fr/", true},
      {"http://manual.example.org/", true},
      {"", false},
      {"manual.example.org", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://manual.example.org/", false},
      {"https://", false},
  };
  const QString settings = QStringLiteral("/home/user/.local/share/Dorvelle/ApplicationData.ini");
  for (const auto& c : cases) {
    const HelpTarget manual = OnlineManualTarget(c.setting, settings);
    EXPECT_EQ(manual.Available(), c.opens) << c.setting;
    if (c.opens) {
      EXPECT_EQ(manual.location, QString::fromUtf8(c.setting));
    } else {
      EXPECT_TRUE(manual.unavailable.contains(QStringLiteral("MANUAL=")));
      EXPECT_TRUE(manual.unavailable.contains(QStringLiteral("[ApplicationData]")));
      EXPECT_TRUE(manual.unavailable.contains(settings)) << manual.unavailable.toStdString();
    }
  }
}

}  // namespace
