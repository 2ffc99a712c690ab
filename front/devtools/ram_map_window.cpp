/*
 * Shows the RAM map dialog: a tree of RAM areas built from the catalogue, and a pane with the
 * selected area's dump formatted from the current snapshot, with characters that differ from the
 * previous snapshot in red. The buttons only raise request flags under RamMapLock and ask for the
 * runtime's parked task. The task answers with a queued call to OnRamSnapshot, which stamps the
 * time and redraws the selected area. Each node remembers its scroll line across switches and
 * redraws, and closing hides the window rather than destroying it.
 */
#include "front/devtools/ram_map_window.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <mutex>

#include "front/devtools/ram_map_fields.h"
#include "front/devtools/ram_map_state.h"
#include "front/window/tool_window_place.h"
#include "runtime/link_state.h"

namespace {

constexpr auto NodeIndexRole = Qt::UserRole;

std::string DumpNode(const RamAreaNode& node, const RamSnapshot& image) {
  return DumpRamArea(*node.dump, RamDumpFormatter(image), AreaBaseTable(image));
}

}  // namespace

// Returns [start, end) character ranges where current differs from previous, counted without
// carriage returns; texts that are empty or of unequal length give none. Unchanged spaces and line
// breaks do not end a run, so a run closes only at the next unchanged non-space character. For
// example, "A1 2B" against "A9 8B" gives one run, (1, 4), covering "1 2".
QList<QPair<int, int>> DifferenceRuns(const QString& current, const QString& previous) {
  QList<QPair<int, int>> runs;
  if (current.isEmpty() || current.size() != previous.size()) return runs;
  int k = 0, start = -1, end = -1;
  const qsizetype last = current.size() - 1;
  for (qsizetype i = 0; i <= last; ++i) {
    const QChar c = current[i], p = previous[i];
    if (c == u'\r') {
    } else if (c == u'\n') {
      ++k;
    } else if (c != p) {
      if (start < 0) start = k, end = -1;
      ++k;
    } else if (c == u' ') {
      ++k;
    } else {
      if (start >= 0) end = k;
      ++k;
    }
    // A run still open at the last character closes at the end of the text.
    if (i == last && start >= 0 && end < 0) end = k;
    if (start >= 0 && start < end) {
      runs.append({start, end});
      start = end = -1;
    }
  }
  return runs;
}

RamMapWindow::RamMapWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("RAM Map"));
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

  auto* refresh = new QPushButton(QStringLiteral("Refresh"), this);
  timeLabel_ = new QLabel(this);
  auto* memset = new QPushButton(QStringLiteral("Memset"), this);
  auto* resetTree = new QPushButton(QStringLiteral("Reset Tree"), this);
  fillStackButton_ = new QPushButton(QStringLiteral("Fill Stack"), this);
  // In a dialog an auto-default button would be pressed by Enter in a line edit; turning it off
  // keeps Enter from firing Memset or Refresh.
  for (QPushButton* button : {refresh, memset, resetTree, fillStackButton_}) button->setAutoDefault(false);
  for (QLineEdit*& field : fields_) field = new QLineEdit(this);
  // Fields 0 to 3 are the dst, offset, value and size inputs, in that order; fields 4 and 5 are
  // read-only and are hidden in SetUpRamMap.
  for (int i = 0; i < 4; ++i) fields_[i]->setAlignment(Qt::AlignCenter);
  fields_[4]->setReadOnly(true);
  fields_[5]->setReadOnly(true);

  tree_ = new QTreeWidget(this);
  tree_->setHeaderHidden(true);
  pane_ = new QPlainTextEdit(this);
  pane_->setReadOnly(true);
  pane_->setLineWrapMode(QPlainTextEdit::NoWrap);

  auto* requests = new QGridLayout;
  requests->addWidget(refresh, 1, 0);
  requests->addWidget(timeLabel_, 1, 1);
  requests->setColumnStretch(2, 1);
  const char* captions[] = {"dst", "offset", "value", "size"};
  for (int i = 0; i < 4; ++i) {
    requests->addWidget(new QLabel(QString::fromLatin1(captions[i]), this), 0, 3 + i, Qt::AlignHCenter);
    requests->addWidget(fields_[i], 1, 3 + i);
  }
  requests->addWidget(memset, 1, 7);

  auto* views = new QHBoxLayout;
  views->addWidget(tree_, 2);
  views->addWidget(pane_, 5);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(resetTree);
  bottom->addWidget(fillStackButton_);
  bottom->addWidget(fields_[4], 3);
  bottom->addWidget(fields_[5], 1);
  bottom->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(requests);
  layout->addLayout(views, 1);
  layout->addLayout(bottom);
  resize(980, 560);

  // The lambda drops the signal's item arguments; the handler reads the current item itself.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { OnTvnSelchangedTree(); });
  connect(refresh, &QPushButton::clicked, this, &RamMapWindow::OnRefresh);
  connect(memset, &QPushButton::clicked, this, &RamMapWindow::OnMemset);
  connect(resetTree, &QPushButton::clicked, this, &RamMapWindow::OnResetTree);
  connect(fillStackButton_, &QPushButton::clicked, this, &RamMapWindow::OnFillStack);
  SetUpRamMap();
}

RamMapWindow::~RamMapWindow() {
  // With no window left nothing is there to serve: the machine no longer runs the task.
  QObject* self = this;
  // The handle is cleared only if it still names this window, so a newer window keeps its handle
  // and its parked task.
  if (RamMapWindowHandle.compare_exchange_strong(self, nullptr)) emu::SetParkedTask(nullptr);
}

void RamMapWindow::SetUpRamMap() {
  fillStackButton_->hide();
  fields_[4]->hide();
  fields_[5]->hide();
  // The handle is set before the first request, so the snapshot that answers it is posted to this
  // window.
  RamMapWindowHandle = this;
  {
    std::lock_guard lock(RamMapLock);
    RamMapRefreshRequest = 1;
    RamMapMemsetRequest = 0;
    RamMapVisible = 0;
  }
  InstallRamMapService();
  AskForRamMapService();
  timeLabel_->setText(QStringLiteral("xxxx-xx-xx xx:xx:xx.xxx"));
  DestinationField()->setText(QStringLiteral("0x0000"));
  OffsetField()->setText(QStringLiteral("0"));
  ValueField()->setText(QStringLiteral("0x00"));
  SizeField()->setText(QStringLiteral("1"));
  BuildRamTree();
  // The root's node starts as the shown one, so the first ShowRamNode has a node to save the
  // scroll line into.
  shownNode_ = &nodes_.front();
}

void RamMapWindow::BuildRamTree() {
  const auto catalogue = RamAreaCatalogue();
  // nodes_ grows only here, and reserving every entry up front keeps its elements from moving;
  // shownNode_ points into it.
  nodes_.reserve(catalogue.size());
  std::vector<QTreeWidgetItem*> items;
  for (const RamAreaEntry& entry : catalogue)
    items.push_back(
        InsertRamNode(entry, entry.parent < 0 ? nullptr : items[static_cast<std::size_t>(entry.parent)]));
  items.front()->setExpanded(true);
}

QTreeWidgetItem* RamMapWindow::InsertRamNode(const RamAreaEntry& entry, QTreeWidgetItem* parent) {
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
  item->setText(0, QString::fromUtf8(entry.name));
  nodes_.push_back(RamAreaNode{entry.name, &entry});
  // The item holds the node's index, not a pointer; ShowRamNode finds the node through it.
  item->setData(0, NodeIndexRole, static_cast<int>(nodes_.size() - 1));
  return item;
}

void RamMapWindow::ShowRamNode(QTreeWidgetItem* item) {
  RamAreaNode& node = nodes_[static_cast<std::size_t>(item->data(0, NodeIndexRole).toInt())];
  std::string current, previous;
  {
    std::lock_guard lock(RamMapLock);
    current = DumpNode(node, RamImageCurrent);
    // Before a second snapshot there is no previous image; the empty text gives no runs, so
    // nothing turns red.
    if (RamSnapshotCount >= 2) previous = DumpNode(node, RamImagePrevious);
  }
  // Painting stays off while the text is replaced and recoloured, and one repaint then shows the
  // result.
  pane_->setUpdatesEnabled(false);
  // The outgoing node keeps its scroll line; when a snapshot redraws the same node, this keeps the
  // pane at its place.
  if (shownNode_) shownNode_->savedLine = FirstVisibleLine();
  shownNode_ = &node;

  const QString currentText = QString::fromStdString(current);
  // The pane counts no carriage returns; the runs are counted the same way.
  pane_->setPlainText(QString(currentText).remove(u'\r'));
  QTextCharFormat red;
  red.setForeground(QColor(255, 0, 0));
  QTextCursor cursor(pane_->document());
  for (const auto& [start, end] : DifferenceRuns(currentText, QString::fromStdString(previous))) {
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(red);
  }
  pane_->setTextCursor(QTextCursor(pane_->document()));
  ScrollToLine(node.savedLine);
  pane_->setUpdatesEnabled(true);
  pane_->viewport()->repaint();
}

// The pane scrolls by lines, and no line wraps: the scroll position is the line number.
int RamMapWindow::FirstVisibleLine() const {
  return pane_->verticalScrollBar()->value();
}

void RamMapWindow::ScrollToLine(int line) {
  QScrollBar* bar = pane_->verticalScrollBar();
  bar->setValue(bar->minimum());
  // QScrollBar clamps the value, so a saved line past the end of a shorter dump lands at the
  // bottom.
  bar->setValue(line);
}

void RamMapWindow::OnTvnSelchangedTree() {
  if (QTreeWidgetItem* item = tree_->currentItem()) ShowRamNode(item);
}

void RamMapWindow::OnRefresh() {
  {
    std::lock_guard lock(RamMapLock);
    RamMapRefreshRequest = 1;
  }
  AskForRamMapService();
}

void RamMapWindow::OnFillStack() {
  {
    std::lock_guard lock(RamMapLock);
    RamMapFillStackRequest = 1;
    // A refresh goes with the fill so that the snapshot shows the filled stack.
    RamMapRefreshRequest = 1;
  }
  AskForRamMapService();
}

void RamMapWindow::OnMemset() {
  MemsetParameters parameters;
  const MemsetField failed =
      CheckMemsetFields(DestinationField()->text().toStdString(), OffsetField()->text().toStdString(),
                        ValueField()->text().toStdString(), SizeField()->text().toStdString(), parameters);
  if (failed != MemsetField::None) {
    // The mark makes the field fail again until it is edited.
    QLineEdit* field = fields_[static_cast<int>(failed) - 1];
    field->setText(QStringLiteral("(NG)") + field->text());
    return;
  }
  {
    std::lock_guard lock(RamMapLock);
    MemsetAddress = parameters.address;
    MemsetValue = parameters.value;
    MemsetSize = parameters.size;
    RamMapRefreshRequest = 1;
    RamMapMemsetRequest = 1;
  }
  AskForRamMapService();
}

void RamMapWindow::OnResetTree() {
  QTreeWidgetItem* root = tree_->topLevelItem(0);
  // Selecting the root shows it, and that saves the outgoing node's scroll line. The lines are
  // zeroed afterwards, so that save is wiped as well.
  tree_->setCurrentItem(root);
  tree_->collapseAll();
  for (RamAreaNode& node : nodes_) node.savedLine = 0;
  root->setExpanded(true);
}

void RamMapWindow::OnRamSnapshot() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate date = now.date();
  const QTime time = now.time();
  timeLabel_->setText(QString::asprintf("%04u-%02u-%02u %02u:%02u:%02u.%03u", date.year(), date.month(),
                                        date.day(), time.hour(), time.minute(), time.second(), time.msec()));
  // With nothing selected the root is selected, which shows it.
  if (QTreeWidgetItem* item = tree_->currentItem())
    ShowRamNode(item);
  else
    tree_->setCurrentItem(tree_->topLevelItem(0));
}

void RamMapWindow::closeEvent(QCloseEvent* event) {
  // Closing only hides: the window, its handle and the parked task remain, and reopening shows the
  // same window.
  hide();
  event->ignore();
}

void RamMapWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // RamMapVisible follows showing and hiding, set under RamMapLock like the other shared flags.
  OnShowWindow(true);
}

void RamMapWindow::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  OnShowWindow(false);
}

void RamMapWindow::OnShowWindow(bool shown) {
  std::lock_guard lock(RamMapLock);
  RamMapVisible = shown ? 1 : 0;
}

RamMapWindow* ShowRamMapWindow(QWidget* owner) {
  // One window is kept per owner. An existing direct child is shown and raised again, and a window
  // is placed beside the main window only when it is first built.
  auto* window = owner->findChild<RamMapWindow*>(QString(), Qt::FindDirectChildrenOnly);
  if (window == nullptr) {
    window = new RamMapWindow(owner);
    PlaceBesideMainWindow(*window);
  }
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}
