// The key log's read-only text control: one object character per key, drawn as the key's
// cap at the log's font size. It lets through only the keys that move the caret, select
// all and copy, and offers the key log's context menu; copying, selecting and clearing are
// the key log's actions, which the view triggers.
#pragma once

#include <QTextEdit>
#include <cstddef>

class QAction;
class ToolWindow;

// What the control stores in a key's character format.
inline constexpr int kKeyCapObjectType = QTextFormat::UserObject + 1;
inline constexpr int kKeyRowProperty = QTextFormat::UserProperty + 1;  // FaceKeyTable row

class KeyLogTextView : public QTextEdit {
  Q_OBJECT

 public:
  // A child of the key log `owner`; while a modal box locks the owner, the context menu
  // hands the focus to the box instead.
  KeyLogTextView(ToolWindow& owner, QAction* copy, QAction* selectAll, QAction* clearAll);

  // The number of keys in the log.
  int KeyCount() const;
  // Appends the key of face-table row `row` at the size in points.
  void AppendKey(std::size_t row, int pointSize);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  ToolWindow& owner_;
  QAction* copy_;
  QAction* selectAll_;
  QAction* clearAll_;
};
