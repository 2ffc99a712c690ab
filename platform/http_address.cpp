/*
 * Accepts text only when it strictly parses as an http or https URL with a host, and opens only
 * such text.
 */
#include "platform/http_address.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

bool IsHttpAddress(const QString& text) {
  const QUrl url(text, QUrl::StrictMode);
  return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
         !url.host().isEmpty();
}

bool OpenHttpAddress(const QString& text) {
  if (!IsHttpAddress(text)) return false;
  // Parsed again in the same strict mode as the check.
  return QDesktopServices::openUrl(QUrl(text, QUrl::StrictMode));
}

}  // namespace platform
