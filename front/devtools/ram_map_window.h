// The RAM map: a developer's window onto the emulated RAM as a tree of named areas. It
// shows a node's text from the latest snapshot with every character that changed since the
// snapshot before in red, and asks for new snapshots and fills of RAM through the shared
// state of ram_map_state.h. It closes by hiding, so its tree and scroll places stay.
#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <string>
#include <vector>

#include "front/devtools/ram_map_catalogue.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

struct RamAreaNode {
  std::string name;
  const RamAreaEntry* dump;  // how the node's text is made
  int savedLine = 0;         // first visible line of the text pane when the node was left
};

// The runs [start, end) of the pane's characters that differ between the current and the
// previous text. A run swallows equal blanks, line ends and further differences and ends
// before the next equal character that is not a blank; carriage returns take no place in
// the pane. Texts of different lengths give none.
QList<QPair<int, int>> DifferenceRuns(const QString& current, const QString& previous);

class RamMapWindow : public QDialog {
  Q_OBJECT

 public:
  explicit RamMapWindow(QWidget* parent = nullptr);
  ~RamMapWindow() override;

  // Enter and Escape never close the window.
  void accept() override {}
  void reject() override {}

  QTreeWidget* Tree() const { return tree_; }
  QPlainTextEdit* Pane() const { return pane_; }
  QLabel* TimeLabel() const { return timeLabel_; }
  QLineEdit* DestinationField() const { return fields_[0]; }
  QLineEdit* OffsetField() const { return fields_[1]; }
  QLineEdit* ValueField() const { return fields_[2]; }
  QLineEdit* SizeField() const { return fields_[3]; }
  const std::vector<RamAreaNode>& Nodes() const { return nodes_; }

  void ShowRamNode(QTreeWidgetItem* item);
  void OnRefresh();
  void OnMemset();
  void OnFillStack();
  void OnResetTree();
  // The first line of the text pane in view, as the node keeps it.
  int FirstVisibleLine() const;

 public slots:
  // A new snapshot is in RamImageCurrent.
  void OnRamSnapshot();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void SetUpRamMap();
  void BuildRamTree();
  QTreeWidgetItem* InsertRamNode(const RamAreaEntry& entry, QTreeWidgetItem* parent);
  void OnTvnSelchangedTree();
  void OnShowWindow(bool shown);
  void ScrollToLine(int line);

  QTreeWidget* tree_;
  QPlainTextEdit* pane_;
  QLabel* timeLabel_;
  QLineEdit* fields_[6];  // destination, offset, value, size and the two hidden ones
  QPushButton* fillStackButton_;
  std::vector<RamAreaNode> nodes_;
  RamAreaNode* shownNode_ = nullptr;
};

// The one RAM map window of `owner` (the Tools menu's "RAM Map"), made at the first call,
// shown and raised.
RamMapWindow* ShowRamMapWindow(QWidget* owner);
