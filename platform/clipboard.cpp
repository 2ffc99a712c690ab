/*
 * Puts an image, or one text in plain, HTML and RTF forms, on the system clipboard through Qt.
 */
#include "platform/clipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QString>

namespace platform {

void CopyImageToClipboard(const QImage& picture) {
  QGuiApplication::clipboard()->setImage(picture);
}

void CopyTextsToClipboard(const QString& text, const QByteArray& rtf, const QByteArray& html) {
  auto* data = new QMimeData;
  data->setText(text);
  data->setHtml(QString::fromUtf8(html));
  data->setData(QStringLiteral("text/rtf"), rtf);
  // The RTF goes under both names, so a reader asking for either finds it.
  data->setData(QStringLiteral("application/rtf"), rtf);
  // The clipboard takes ownership of the mime data.
  QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace platform
