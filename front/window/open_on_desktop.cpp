#include "front/window/open_on_desktop.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "front/window/error_dialog.h"
#include "platform/open_document.h"

namespace {

// The failure may come after the asking widget is gone; the box then stands on its own.
platform::OpenFailed ShowFailureBox(QWidget* asking, const QString& what) {
  return [asking = QPointer<QWidget>(asking), what](const QString& problem) {
    auto* box = new ErrorDialog(asking ? asking->window() : nullptr,
                                QStringLiteral("Could not open\n%1\n\n%2").arg(what, problem),
                                ErrorDialog::Buttons::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Not exec(): the failure arrives from the event loop, which must not nest under it.
    box->open();
  };
}

}  // namespace

bool OpenFileOnDesktop(QWidget* asking, const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo file(path);
  return platform::OpenLocalDocument(file.path(), file.fileName(),
                                     ShowFailureBox(asking, QDir::toNativeSeparators(path)));
}

bool OpenWebAddressOnDesktop(QWidget* asking, const QString& address) {
  return platform::OpenWebAddress(address, ShowFailureBox(asking, address));
}
