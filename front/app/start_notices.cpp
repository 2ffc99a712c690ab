/*
 * Tells the person starting the program either that the start is refused or that the data folder
 * is read-only. Both say it on stderr and in the program's error box: RefuseStart blocks until the
 * box is answered, while TellReadOnly queues a box that does not block.
 */
#include "front/app/start_notices.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <string>

#include "front/app/application_identity.h"
#include "front/window/error_dialog.h"
#include "platform/user_notice.h"

namespace {

void SayOnStderr(const QString& text) {
  // Newlines become spaces, so each notice stays one line on stderr.
  platform::Notify(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString());
}

}  // namespace

void RefuseStart(const QString& text) {
  SayOnStderr(text);
  ErrorDialog box(nullptr, text, ErrorDialog::Buttons::Ok);
  box.exec();
}

void TellReadOnly(QWidget& window, const QString& text) {
  SayOnStderr(text);
  std::u16string product;
  AssignProductName(product);
  // The product name is read now; the box waits for the window's event loop and dies with the
  // window or on closing.
  QTimer::singleShot(0, &window, [&window, text, title = QString::fromStdU16String(product)] {
    auto* box = new ErrorDialog(&window, text, ErrorDialog::Buttons::Ok, ErrorDialog::Icon::Warning);
    box->setWindowTitle(title);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
  });
}
