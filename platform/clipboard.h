// The system clipboard as the program uses it.
#pragma once

class QImage;

namespace platform {

// Replaces the clipboard's contents with the picture.
void CopyImageToClipboard(const QImage& picture);

}  // namespace platform
