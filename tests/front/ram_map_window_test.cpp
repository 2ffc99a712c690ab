// The RAM map window: its tree, the change marking in the text pane, the scroll places it
// keeps per node, its request buttons and fields, and that it only ever hides.
#include "front/devtools/ram_map_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeWidget>

#include "front/devtools/ram_map_state.h"

namespace {

// Fixture over one RamMapWindow. dialog_ is built before SetUp runs, so SetUp also clears the
// refresh request that its constructor raises.
class RamMapWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::lock_guard lock(RamMapLock);
    RamMapRefreshRequest = RamMapMemsetRequest = RamMapFillStackRequest = RamMapVisible = 0;
    RamImageCurrent.fill(0);
    RamImagePrevious.fill(0);
    RamSnapshotCount = 0;
    MemsetAddress = MemsetValue = MemsetSize = 0;
  }

  // Walks the slash-separated names down from `item`, taking at each level the first child whose
  // text matches. It returns nullptr as soon as a name is missing. Item starts from the root, so
  // paths leave out "RAM".
  static QTreeWidgetItem* Find(QTreeWidgetItem* item, const QString& path) {
    for (const QString& name : path.split(u'/')) {
      QTreeWidgetItem* child = nullptr;
      for (int i = 0; i < item->childCount() && !child; ++i)
        if (item->child(i)->text(0) == name) child = item->child(i);
      if (!child) return nullptr;
      item = child;
    }
    return item;
  }
  QTreeWidgetItem* Item(const QString& path) { return Find(dialog_.Tree()->topLevelItem(0), path); }

  // Snapshots as the producer makes them, without its thread.
  static void Snapshot(unsigned address, uint8_t value) {
    // Same shape as the real snapshot: Previous takes Current, then one byte changes and the count
    // goes up, all under the lock the reader also takes.
    std::lock_guard lock(RamMapLock);
    RamImagePrevious = RamImageCurrent;
    RamImageCurrent[address - 0x9000] = value;
    ++RamSnapshotCount;
  }

  bool IsRed(int position) {
    QTextCursor cursor(dialog_.Pane()->document());
    // A cursor reports the format of the character before it, hence position + 1.
    cursor.setPosition(position + 1);  // the format of the character before the cursor
    return cursor.charFormat().foreground().color() == QColor(255, 0, 0);
  }
  int RedCount() {
    int count = 0;
    // characterCount includes the document's final paragraph separator, which is left out here.
    for (int i = 0; i < dialog_.Pane()->document()->characterCount() - 1; ++i) count += IsRed(i);
    return count;
  }
  int FirstVisibleLine() { return dialog_.FirstVisibleLine(); }

  RamMapWindow dialog_;
};

// Runs are half-open [start, end) pairs: "a1b2c" against "a9b9c" gives {1,2} and {3,4}. In
// "x\r\nAy" the changed A is string index 3 but run {2,3}, because CR LF counts as one place, as
// in the document.
TEST(RamMapMarkingTest, RunsOfChangedCharacters) {
  struct Case {
    const char *current, *previous;
    QList<QPair<int, int>> runs;
  };
  const Case cases[] = {
      {"12 34", "56 78", {{0, 5}}},  // the equal blank does not end the run
      {"a1b", "a2b", {{1, 2}}},
      {"a1b2c", "a9b9c", {{1, 2}, {3, 4}}},
      {"x\r\nAy", "x\r\nBy", {{2, 3}}},  // a carriage return takes no place
      {"1\r\n2", "3\r\n4", {{0, 3}}},    // nor does a line end end a run
      {"ab ", "ax ", {{1, 3}}},          // a run open at the end closes there
      {"same", "same", {}},
      {"12 34", "56 7", {}},  // different lengths: nothing is marked
      {"", "", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DifferenceRuns(QString::fromLatin1(c.current), QString::fromLatin1(c.previous)), c.runs)
        << c.current;
}

// The 104 items include the root, and Nodes is also 104 long, so the root is a node too. Each
// item's UserRole data is its index in Nodes.
TEST_F(RamMapWindowTest, TheTreeHoldsTheCatalogueUnderItsRoot) {
  QTreeWidget* tree = dialog_.Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  EXPECT_EQ(root->text(0), QStringLiteral("RAM"));
  EXPECT_TRUE(root->isExpanded());
  QStringList children;
  for (int i = 0; i < root->childCount(); ++i) children << root->child(i)->text(0);
  EXPECT_EQ(children, QStringList({"MAIN", "APPDATA", "APPWORK", "WORK", "VRAM", "CSTACK"}));
  int count = 0;
  for (QTreeWidgetItemIterator it(tree); *it; ++it) ++count;
  EXPECT_EQ(count, 104);
  EXPECT_EQ(dialog_.Nodes().size(), 104u);
  ASSERT_NE(Item("MAIN/ADMINTOP/ADMINMCS"), nullptr);
  ASSERT_NE(Item("APPWORK/MATHBOX/line_result_data"), nullptr);
  EXPECT_EQ(Item("APPWORK/GRAPH")->child(0)->text(0), QStringLiteral("v-win, etc."));
  EXPECT_EQ(Item("APPWORK/GRAPH")->childCount(), 8);
  // The item's data is the node's place in the list.
  EXPECT_EQ(Item("VRAM/VRAM2UPPER")->data(0, Qt::UserRole).toInt(), 102);
}

TEST_F(RamMapWindowTest, StartingAsksForASnapshotAndSetsTheFields) {
  EXPECT_EQ(RamMapRefreshRequest, 0);  // the fixture cleared what the constructor asked
  // A second, fresh window shows what a constructor does with the cleared globals.
  RamMapWindow second;
  EXPECT_EQ(RamMapRefreshRequest, 1);
  EXPECT_EQ(RamMapMemsetRequest, 0);
  EXPECT_EQ(second.TimeLabel()->text(), QStringLiteral("xxxx-xx-xx xx:xx:xx.xxx"));
  EXPECT_EQ(second.DestinationField()->text(), QStringLiteral("0x0000"));
  EXPECT_EQ(second.OffsetField()->text(), QStringLiteral("0"));
  EXPECT_EQ(second.ValueField()->text(), QStringLiteral("0x00"));
  EXPECT_EQ(second.SizeField()->text(), QStringLiteral("1"));
}

// After one snapshot nothing is red, even though 0x91A0 differs from the zeroed Previous. Marking
// needs a second snapshot. The total of 3 shows that no other character in the pane changed.
TEST_F(RamMapWindowTest, ChangesShowRedFromTheSecondSnapshotOn) {
  dialog_.Tree()->setCurrentItem(Item("MAIN/ADMINTOP/ADMINMCS"));
  Snapshot(0x91A0, 0x01);
  dialog_.OnRamSnapshot();
  EXPECT_EQ(RedCount(), 0);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"))
                  .match(dialog_.TimeLabel()->text())
                  .hasMatch());

  Snapshot(0x91A0, 0x02);
  dialog_.OnRamSnapshot();
  const QTextBlock line = dialog_.Pane()->document()->findBlock(
      static_cast<int>(dialog_.Pane()->toPlainText().indexOf(QStringLiteral("91A0: "))));
  EXPECT_TRUE(line.text().endsWith(QStringLiteral("KEY_MODIFY")));
  // "91A0: 02 (002)" against "91A0: 01 (001)": the 2 with the blank after it, and the last 2.
  for (int i = 0; i < line.length() - 1; ++i)
    EXPECT_EQ(IsRed(line.position() + i), i == 7 || i == 8 || i == 12) << i;
  EXPECT_EQ(RedCount(), 3);
}

TEST_F(RamMapWindowTest, EachNodeKeepsItsScrollPlaceUntilTheTreeIsReset) {
  dialog_.show();
  dialog_.Tree()->setCurrentItem(Item("MAIN"));
  QScrollBar* bar = dialog_.Pane()->verticalScrollBar();
  // The window is shown first so that the pane has a size and its scroll bar a range. The
  // ASSERT_GT guards make sure each node really moved off its top.
  bar->setValue(bar->maximum() / 2);
  const int mainLine = FirstVisibleLine();
  ASSERT_GT(mainLine, 10);
  dialog_.Tree()->setCurrentItem(Item("APPDATA"));
  EXPECT_EQ(FirstVisibleLine(), 0);
  bar->setValue(bar->maximum() / 4);
  const int appDataLine = FirstVisibleLine();
  ASSERT_GT(appDataLine, 10);
  dialog_.Tree()->setCurrentItem(Item("MAIN"));
  EXPECT_EQ(FirstVisibleLine(), mainLine);
  dialog_.Tree()->setCurrentItem(Item("APPDATA"));
  EXPECT_EQ(FirstVisibleLine(), appDataLine);

  Item("APPWORK")->setExpanded(true);
  dialog_.OnResetTree();
  EXPECT_EQ(dialog_.Tree()->currentItem(), dialog_.Tree()->topLevelItem(0));
  EXPECT_TRUE(dialog_.Tree()->topLevelItem(0)->isExpanded());
  EXPECT_FALSE(Item("APPWORK")->isExpanded());
  dialog_.Tree()->setCurrentItem(Item("MAIN"));
  EXPECT_EQ(FirstVisibleLine(), 0);
}

TEST_F(RamMapWindowTest, ASnapshotWithNothingSelectedShowsTheRoot) {
  ASSERT_EQ(dialog_.Tree()->currentItem(), nullptr);
  // With no current item, a snapshot selects the root and shows its whole-RAM header.
  dialog_.OnRamSnapshot();
  EXPECT_EQ(dialog_.Tree()->currentItem(), dialog_.Tree()->topLevelItem(0));
  EXPECT_TRUE(dialog_.Pane()->toPlainText().startsWith(QStringLiteral("[RAM] start:0x9000 end:0xEFFF")));
}

TEST_F(RamMapWindowTest, EnterAndEscapeLeaveItOpenAndTheCloseBoxHidesIt) {
  dialog_.show();
  EXPECT_EQ(RamMapVisible, 1);
  // None of the three keys hides the window. The refresh flag staying 0 shows that Enter triggered
  // no button.
  for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&dialog_, &press);
    EXPECT_TRUE(dialog_.isVisible()) << key;
  }
  EXPECT_EQ(RamMapRefreshRequest, 0);  // Enter pressed no button
  // Closing only hides the window: RamMapVisible drops to 0 and its 104 nodes remain.
  dialog_.close();
  EXPECT_FALSE(dialog_.isVisible());
  EXPECT_EQ(RamMapVisible, 0);
  EXPECT_EQ(dialog_.Nodes().size(), 104u);
}

TEST_F(RamMapWindowTest, MemsetMarksTheFirstBadFieldOrRaisesBothRequests) {
  // The default destination fails. Each failure prefixes "(NG)" to the first bad field only, and
  // the prefixed text fails again on the next try, so the marks pile up.
  dialog_.OnMemset();
  EXPECT_EQ(dialog_.DestinationField()->text(), QStringLiteral("(NG)0x0000"));
  dialog_.OnMemset();  // the mark itself fails again
  EXPECT_EQ(dialog_.DestinationField()->text(), QStringLiteral("(NG)(NG)0x0000"));
  EXPECT_EQ(RamMapMemsetRequest, 0);
  EXPECT_EQ(RamMapRefreshRequest, 0);

  dialog_.DestinationField()->setText(QStringLiteral("0x965E"));
  // 256 does not fit in a byte, so the value field is marked once the destination passes.
  dialog_.ValueField()->setText(QStringLiteral("256"));
  dialog_.OnMemset();
  EXPECT_EQ(dialog_.ValueField()->text(), QStringLiteral("(NG)256"));
  EXPECT_EQ(MemsetAddress, 0u);  // nothing is published before every field passed

  dialog_.ValueField()->setText(QStringLiteral("0xFF"));
  dialog_.SizeField()->setText(QStringLiteral("14"));
  // Once every field passes, all three values are published and both flags are raised, so the fill
  // is followed by a snapshot that shows it.
  dialog_.OnMemset();
  EXPECT_EQ(RamMapMemsetRequest, 1);
  EXPECT_EQ(RamMapRefreshRequest, 1);
  EXPECT_EQ(MemsetAddress, 0x965Eu);
  EXPECT_EQ(MemsetValue, 0xFFu);
  EXPECT_EQ(MemsetSize, 14u);
}

TEST_F(RamMapWindowTest, RefreshAndFillStackRaiseTheirRequests) {
  // Refresh raises only its own flag; Fill stack raises refresh as well, so the filled stack gets
  // shown.
  dialog_.OnRefresh();
  EXPECT_EQ(RamMapRefreshRequest, 1);
  EXPECT_EQ(RamMapFillStackRequest, 0);
  RamMapRefreshRequest = 0;
  dialog_.OnFillStack();
  EXPECT_EQ(RamMapRefreshRequest, 1);
  EXPECT_EQ(RamMapFillStackRequest, 1);
}

TEST_F(RamMapWindowTest, AServedRequestReachesTheWindowThroughItsEventQueue) {
  dialog_.Tree()->setCurrentItem(Item("MAIN/RAN"));
  auto ram = std::make_unique<RamSnapshot>();
  (*ram)[0x9650 - 0x9000] = 0x01;
  RamMapRefreshRequest = 1;
  // Stack pointer 0xF000 keeps the stack fill out of the way. The pane changes only after
  // processEvents, so the served snapshot reaches the window through its event queue and not by a
  // direct call.
  ASSERT_TRUE(ServeRamMapRequests(*ram, 0xF000));
  EXPECT_FALSE(dialog_.Pane()->toPlainText().contains(QStringLiteral("9650: 01")));
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialog_.Pane()->toPlainText().contains(QStringLiteral("9650: 01")));
}

}  // namespace

namespace {

// ShowRamMapWindow gives back the same window for the same owner and shows it again after a close.
// findChildren finding exactly one shows the window is parented to the owner.
TEST(RamMapMenuTest, TheMenuOpensOneWindowAndShowsItAgain) {
  QWidget owner;
  RamMapWindow* window = ShowRamMapWindow(&owner);
  EXPECT_TRUE(window->isVisible());
  window->close();
  EXPECT_EQ(ShowRamMapWindow(&owner), window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(owner.findChildren<RamMapWindow*>().size(), 1);
}

}  // namespace
