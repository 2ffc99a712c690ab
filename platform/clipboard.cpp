#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

void CopyImageToClipboard(const QImage& picture) {
  QGuiApplication::clipboard()->setImage(picture);
}
