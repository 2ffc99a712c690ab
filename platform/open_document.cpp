#include "platform/open_document.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace platform {

bool OpenLocalDocument(const QString& folder, const QString& name) {
  if (folder.isEmpty()) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(folder).filePath(name)));
}

bool IsWebAddress(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !url.host().isEmpty();
}

bool OpenWebAddress(const QString& address) {
  if (!IsWebAddress(address)) return false;
  return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

}  // namespace platform
