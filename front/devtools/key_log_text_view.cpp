/*
 * Draws a key log as a read-only QTextEdit in which each key is one object replacement character
 * whose format holds a FaceKeyTable row and a point size. KeyCapObject is registered for that
 * object type and sizes and paints each cap from those two properties. AppendKey writes such
 * characters at the end and KeyCount counts them. The key and context-menu handlers route copying,
 * selecting and clearing to the QActions the owning tool window hands in.
 */
#include "front/devtools/key_log_text_view.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>

#include "front/face/face_key_table.h"
#include "front/window/face_picture.h"
#include "front/window/tool_window.h"

namespace {

// Draws each key's character as its cap, as tall as the font size and as wide as the key
// is on the face.
class KeyCapObject : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

 public:
  using QObject::QObject;

  // Height is the point size in pixels, and width keeps the key's proportions on the face. For
  // example, 24 points at 96 dpi gives 32 pixels high, and a key 60 wide by 40 high then draws 48
  // pixels wide. A row outside the table gets an empty size.
  QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat& format) override {
    const std::size_t row = static_cast<std::size_t>(format.intProperty(kKeyRowProperty));
    if (row >= FaceKeyTable.size()) return {};
    const double height = format.toCharFormat().fontPointSize() * PixelsPerPoint(document);
    return {height * FaceKeyTable[row].width / FaceKeyTable[row].height, height};
  }

  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                  const QTextFormat& format) override {
    // A small gap keeps neighbouring caps apart.
    const double gap = rect.height() * 0.06;
    DrawKeyCap(*painter, rect.adjusted(gap, gap, -gap, -gap),
               static_cast<std::size_t>(format.intProperty(kKeyRowProperty)));
  }

 private:
  static double PixelsPerPoint(QTextDocument* document) {
    const QPaintDevice* device = document->documentLayout()->paintDevice();
    // Points are 1/72 inch; without a paint device, 96 dots per inch are assumed.
    return (device != nullptr ? device->logicalDpiY() : 96) / 72.0;
  }
};

bool IsNavigationKey(int key) {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
      return true;
    default:
      return false;
  }
}

}  // namespace

KeyLogTextView::KeyLogTextView(ToolWindow& owner, QAction* copy, QAction* selectAll, QAction* clearAll)
    : QTextEdit(&owner), owner_(owner), copy_(copy), selectAll_(selectAll), clearAll_(clearAll) {
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setUndoRedoEnabled(false);
  setAcceptDrops(false);
  // The handler is a child of the view, so it is deleted with the view.
  document()->documentLayout()->registerHandler(kKeyCapObjectType, new KeyCapObject(this));
}

int KeyLogTextView::KeyCount() const {
  // Each key is one character, and the document counts one more for its closing paragraph
  // separator, so an empty log gives 0.
  return document()->characterCount() - 1;
}

void KeyLogTextView::AppendKey(std::size_t row, int pointSize) {
  QTextCharFormat format;
  format.setObjectType(kKeyCapObjectType);
  format.setProperty(kKeyRowProperty, static_cast<int>(row));
  format.setFontPointSize(pointSize);
  // This cursor is separate from the view's, so it writes at the end without moving the view's
  // caret or selection.
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
}

void KeyLogTextView::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Alt makes system keys of them; the log takes none.
  if (event->modifiers().testFlag(Qt::AltModifier)) return;
  // With keyboard selection enabled, the base class moves the caret, and with Shift it extends the
  // selection; Ctrl with these keys also reaches it.
  if (IsNavigationKey(key)) {
    QTextEdit::keyPressEvent(event);
    return;
  }
  // Without Ctrl every other key is dropped; with Ctrl, only C, Insert and A do anything.
  if (!event->modifiers().testFlag(Qt::ControlModifier)) return;
  if (key == Qt::Key_C || key == Qt::Key_Insert) {
    copy_->trigger();
  } else if (key == Qt::Key_A) {
    selectAll_->trigger();
  }
}

void KeyLogTextView::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  if (owner_.IsLocked()) {
    owner_.ReturnFocusToBox();
    return;
  }
  QMenu menu(this);
  menu.addAction(copy_);
  menu.addAction(selectAll_);
  menu.addSeparator();
  menu.addAction(clearAll_);
  // When opened from the keyboard, the menu appears at the view's top-left corner rather than at
  // the mouse.
  const QPoint at =
      event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(0, 0)) : event->globalPos();
  menu.exec(at);
}

#include "key_log_text_view.moc"
