/*
 * Reads the key log's selection one character at a time as key names and sizes, builds the plain,
 * RTF and CF_HTML texts from them, and puts them on the clipboard. A character counts as a key
 * only when its format is a key cap object carrying a FaceKeyTable row.
 */
#include "front/devtools/key_log_clipboard_export.h"

#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QTextCursor>
#include <QTextEdit>

#include <new>
#include <string>
#include <vector>

#include "front/devtools/key_log_export.h"
#include "front/devtools/key_log_text_view.h"
#include "front/face/face_key_table.h"
#include "front/face/key_name_entries.h"
#include "front/window/face_fonts.h"
#include "platform/clipboard.h"

namespace {

// Turns the format's point size into the twips that ExportedKey takes: 12 points give 240.
constexpr int kTwipsPerPoint = 20;

std::string KeyName(const QTextCharFormat& format) {
  const int row = format.intProperty(kKeyRowProperty);
  // A character that is not a key cap, or whose row falls outside the table, exports as "[ ]".
  if (format.objectType() != kKeyCapObjectType || row < 0 || row >= static_cast<int>(FaceKeyTable.size()))
    return "[ ]";
  const FaceKeyRow& key = FaceKeyTable[static_cast<std::size_t>(row)];
  const std::string name = FirstKeyName(key.bKI, key.bKO);
  return name.empty() ? "[ ]" : name;
}

// The HTML document of a CF_HTML block: from StartHTML to EndHTML, as the header says.
QByteArray HtmlDocument(const QByteArray& block) {
  const auto number = [&](const char* name) {
    const qsizetype at = block.indexOf(name);
    // Each offset is read from the 8 characters after its name; a name that is absent gives -1.
    return at < 0 ? -1 : block.mid(at + qstrlen(name), 8).toLongLong();
  };
  const qsizetype start = number("StartHTML:");
  const qsizetype end = number("EndHTML:");
  // Offsets that are missing, reversed or past the block's end give an empty document.
  if (start < 0 || end < start || end > block.size()) return {};
  return block.mid(start, end - start);
}

}  // namespace

KeyLogClipboardBlocks ExportKeyLogToClipboard(const KeyLogClipboardExport& copy) {
  const QTextCursor selection = copy.log.textCursor();
  std::vector<ExportedKey> keys;
  // A cursor of its own reads the keys, so the control's selection and view stay as they are.
  QTextCursor cursor(copy.log.document());
  for (int position = selection.selectionStart(); position < selection.selectionEnd(); ++position) {
    // charFormat gives the format of the character before the cursor, so position p is read with
    // the cursor at p + 1.
    cursor.setPosition(position + 1);
    const QTextCharFormat format = cursor.charFormat();
    keys.push_back({KeyName(format), static_cast<int>(format.fontPointSize() * kTwipsPerPoint)});
  }
  // The face font's family at 12 points names the font in the RTF and the HTML.
  const KeyLogTexts texts = BuildKeyLogTexts(keys, FaceFont(12, false).family().toStdString());
  return {QByteArray::fromStdString(BuildCfHtml(texts.html)), QByteArray::fromStdString(texts.text),
          QByteArray::fromStdString(texts.rtf)};
}

void SetClipboardFormats(const KeyLogClipboardExport& copy) {
  if (!copy.log.textCursor().hasSelection()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    const KeyLogClipboardBlocks blocks = ExportKeyLogToClipboard(copy);
    // The wait cursor is restored on both paths before any box or clipboard call.
    QApplication::restoreOverrideCursor();
    // The clipboard call takes the bare HTML document, so the CF_HTML header is cut off again
    // here.
    platform::CopyTextsToClipboard(QString::fromUtf8(blocks.text), blocks.rtf, HtmlDocument(blocks.cfHtml));
  } catch (const std::bad_alloc&) {
    QApplication::restoreOverrideCursor();
    QMessageBox::critical(&copy.log, QString(), QStringLiteral("Clipboard ERROR"));
  }
}
