/*
 * Registers the Open slot as the desktop handler for each scheme, so URLs opened under them are
 * recorded; the destructor unregisters them.
 */
#include "tests/support/qt/url_recorder.h"

#include <QDesktopServices>

namespace dorvelle::test {

UrlRecorder::UrlRecorder(const QStringList& schemes) : schemes_(schemes) {
  for (const QString& scheme : schemes_) QDesktopServices::setUrlHandler(scheme, this, "Open");
}

UrlRecorder::~UrlRecorder() {
  for (const QString& scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
}

void UrlRecorder::Open(const QUrl& url) {
  opened.push_back(url);
}

}  // namespace dorvelle::test
