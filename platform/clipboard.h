// The system clipboard as the program uses it.
#pragma once

class QImage;

// Replaces the clipboard's contents with the picture.
void CopyImageToClipboard(const QImage& picture);
