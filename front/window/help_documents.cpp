/*
 * Resolves the Help menu's three items into HelpTargets: a file path or web address to open, or
 * the sentence saying why not. Shipped documents are looked up relative to the program's folder,
 * first in the build tree's doc folder and then in the installation's share folder.
 */
#include "front/window/help_documents.h"

#include <QDir>
#include <QFileInfo>

#include "platform/open_document.h"

namespace {

const QString kGuide = QStringLiteral("guide/index.html");
const QString kLicense = QStringLiteral("LICENSE");
// The name the installation gives its licence in the folder its settings name.
const QString kInstalledLicense = QStringLiteral("License.rtf");

bool IsFile(const QString& path) { return QFileInfo(path).isFile(); }

}  // namespace

QString FindShippedDocument(const QString& programFolder, const QString& relative) {
  if (programFolder.isEmpty()) return {};
  const QDir program(programFolder);
  // The first folder holding a regular file wins; cleanPath folds the ".." away, so the path
  // returned is plain.
  for (const QString& folder : {QStringLiteral("doc"), QStringLiteral("../share/doc/dorvelle")}) {
    const QString path = QDir::cleanPath(program.filePath(folder + QLatin1Char('/') + relative));
    if (IsFile(path)) return path;
  }
  return {};
}

HelpTarget UserGuideTarget(const QString& programFolder) {
  const QString guide = FindShippedDocument(programFolder, kGuide);
  if (!guide.isEmpty()) return {guide, {}};
  return {{}, QStringLiteral("The user's guide (doc/%1) is not installed beside the program.")
                  .arg(kGuide)};
}

HelpTarget LicenseTarget(const QString& programFolder, const std::string& installationFolder) {
  // An empty installation folder skips the installed licence; a folder that lacks License.rtf
  // falls back to the shipped LICENSE.
  if (!installationFolder.empty()) {
    const QString installed =
        QDir(QString::fromStdString(installationFolder)).filePath(kInstalledLicense);
    if (IsFile(installed)) return {installed, {}};
  }
  const QString shipped = FindShippedDocument(programFolder, kLicense);
  if (!shipped.isEmpty()) return {shipped, {}};
  return {{}, QStringLiteral("The licence (doc/%1) is not installed beside the program.")
                  .arg(kLicense)};
}

HelpTarget OnlineManualTarget(const std::string& address, const QString& settingsFile) {
  const QString manual = QString::fromStdString(address);
  // platform::IsWebAddress decides; an empty or malformed setting gives the reason instead, naming
  // the settings file with native separators.
  if (platform::IsWebAddress(manual)) return {manual, {}};
  return {{}, QStringLiteral("No address is set: write MANUAL=https://… in the "
                             "[ApplicationData] section of %1.")
                  .arg(QDir::toNativeSeparators(settingsFile))};
}
