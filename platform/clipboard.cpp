#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace platform {

void CopyImageToClipboard(const QImage& picture) {
  QGuiApplication::clipboard()->setImage(picture);
}

}  // namespace platform
