// Copying the key log's selection to the clipboard: the keys' names as plain text, and RTF
// and HTML that keep the face font and each key's size.
#pragma once

#include <QByteArray>

class QTextEdit;

// One copy of a log control's selection.
struct KeyLogClipboardExport {
  QTextEdit& log;
};

// The clipboard's three forms of the selection.
struct KeyLogClipboardBlocks {
  QByteArray cfHtml;  // the CF_HTML block, header included
  QByteArray text;    // UTF-8
  QByteArray rtf;
};

KeyLogClipboardBlocks ExportKeyLogToClipboard(const KeyLogClipboardExport& copy);
// Puts the selection on the clipboard; an empty selection leaves it as it was. Running out
// of memory shows "Clipboard ERROR" and leaves the clipboard alone too.
void SetClipboardFormats(const KeyLogClipboardExport& copy);
