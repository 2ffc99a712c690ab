// The key log's read-only text control: one object character per key, drawn as the key's
// cap at the log's font size. It lets through only the keys that move the caret, select
// all and copy, and offers the key log's context menu.
#pragma once

#include <QTextEdit>
#include <cstddef>

class KeyLogWindow;

// What the control stores in a key's character format.
inline constexpr int kKeyCapObjectType = QTextFormat::UserObject + 1;
inline constexpr int kKeyRowProperty = QTextFormat::UserProperty + 1;  // FaceKeyTable row

// The context menu's commands, handled by the main window like the toolbar's.
namespace KeyLogMenuCommand {
inline constexpr int Copy = 32800;
inline constexpr int SelectAll = 32801;
inline constexpr int ClearAll = 32802;
}  // namespace KeyLogMenuCommand

class KeyLogTextView : public QTextEdit {
  Q_OBJECT

 public:
  explicit KeyLogTextView(KeyLogWindow& keyLog);

  // The number of keys in the log.
  int KeyCount() const;
  // Appends the key of face-table row `row` at the size in points.
  void AppendKey(std::size_t row, int pointSize);

 signals:
  // A context-menu command for the main window.
  void Command(int command);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  KeyLogWindow& keyLog_;
};
