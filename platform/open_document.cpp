#include "platform/open_document.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QUrl>

namespace platform {

namespace {

// Run here rather than through QDesktopServices, which starts it detached and so answers
// success even when it ends with a failure (no viewer for the file, no browser).
const QString kOpener = QStringLiteral("xdg-open");

void RunOpener(const QUrl& url, OpenFailed failed) {
  // The runs belong to the application, not to the window that asked: a viewer that the
  // opener waits for outlives any of the windows.
  auto* process = new QProcess(QCoreApplication::instance());
  process->setProgram(kOpener);
  process->setArguments({QString::fromLatin1(url.toEncoded())});
  process->setStandardInputFile(QProcess::nullDevice());
  // Its complaints go where the program's own go, and a full pipe can never stall it.
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  QObject::connect(
      process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
        // Any other error also ends in finished().
        if (error != QProcess::FailedToStart) return;
        failed(QStringLiteral("%1 could not be started: %2").arg(kOpener, process->errorString()));
        process->deleteLater();
      });
  QObject::connect(process, &QProcess::finished, process,
                   [process, failed](int code, QProcess::ExitStatus status) {
                     if (status == QProcess::CrashExit) {
                       failed(QStringLiteral("%1 stopped before it was done.").arg(kOpener));
                     } else if (code != 0) {
                       failed(QStringLiteral("%1 ended with status %2.").arg(kOpener).arg(code));
                     }
                     process->deleteLater();
                   });
  process->start();
}

}  // namespace

bool OpenLocalDocument(const QString& folder, const QString& name, OpenFailed failed) {
  if (folder.isEmpty()) return false;
  RunOpener(QUrl::fromLocalFile(QDir(folder).filePath(name)), std::move(failed));
  return true;
}

bool IsWebAddress(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !url.host().isEmpty();
}

bool OpenWebAddress(const QString& address, OpenFailed failed) {
  if (!IsWebAddress(address)) return false;
  RunOpener(QUrl(address, QUrl::StrictMode), std::move(failed));
  return true;
}

}  // namespace platform
