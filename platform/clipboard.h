// The system clipboard as the program uses it.
#pragma once

class QByteArray;
class QImage;
class QString;

namespace platform {

// Replaces the clipboard's contents with the picture.
void CopyImageToClipboard(const QImage& picture);

// Replaces the clipboard's contents with one text in three forms at once: plain text,
// RTF (offered as text/rtf and application/rtf) and an HTML document.
void CopyTextsToClipboard(const QString& text, const QByteArray& rtf, const QByteArray& html);

}  // namespace platform
