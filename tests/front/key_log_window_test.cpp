// The key log on the real main window: the Tools items of the developer switch, keys by
// click and PC key, the full log, font steps, placement, closing, the log control's keys
// and context menu, and the clipboard texts read back by independent parsers (Python's
// html.parser, unrtf).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "front/app/application.h"
#include "front/devtools/developer_tools.h"
#include "front/devtools/key_log_text_view.h"
#include "front/devtools/key_log_window.h"
#include "front/face/face_key_table.h"
#include "front/storage/app_settings.h"
#include "front/window/about_box.h"
#include "front/window/error_dialog.h"
#include "front/window/face_fonts.h"
#include "front/window/main_toolbar.h"
#include "front/window/main_window.h"
#include "runtime/emulator_control.h"
#include "tests/support/developer_main_window.h"
#include "tests/support/qt/process_until.h"

using dorvelle::test::ProcessUntil;

namespace {

// Row and column pairs of the face keys used below; the names copied in later tests ([SHIFT],
// [S<>D], [×], [1], [2]) show which key each pair is.
constexpr KeyPair kShift{0x20, 0x01};
constexpr KeyPair kStandardToDecimal{0x02, 0x40};
constexpr KeyPair kFraction{0x10, 0x02};  // key 52, named [\]
constexpr KeyPair kTimes{0x02, 0x08};
constexpr KeyPair kOne{0x01, 0x01};
constexpr KeyPair kTwo{0x01, 0x02};

void ProcessEvents() {
  // Five rounds, so that events posted while handling earlier events are delivered too.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Once a modal box is open (it may open later, from a posted message), hands it to `answer`.
void AnswerNextBox(std::function<void(QWidget*)> answer) {
  // The timer is created on the heap and polls every 5 ms. It stops and schedules its own deletion
  // before calling `answer`, so a box that `answer` opens is not handed over a second time.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, answer] {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr) return;
    poll->stop();
    poll->deleteLater();
    answer(box);
  });
  poll->start(5);
}

// Collects all of a shell command's standard output; standard error is not read, and the result is
// empty if popen fails.
std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// The font runs of an HTML document as Python's html.parser sees them.
std::string FontRuns(const QTemporaryDir& dir, const QByteArray& html) {
  // Each call overwrites document.html in the same folder, and a file that cannot be written gives
  // an empty result instead of running the parser.
  const QString path = dir.filePath(QStringLiteral("document.html"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(html);
  file.close();
  return RunCommand(std::string("/usr/bin/python3 ") + DORVELLE_ORACLE_DIR + "/key_log_html.py '" +
                    path.toStdString() + "'");
}

// DeveloperMainWindow supplies dialog_ and OpenMainWindow; the helpers below all work through
// dialog_.
class KeyLogWindowTest : public dorvelle::test::DeveloperMainWindow {
 protected:
  // The main window with the machine stopped, so that the queue keeps what it is given.
  MainWindow& OpenStopped() {
    OpenMainWindow();
    // The emulator is stopped and the key queue is cleared, so Queue() returns only the keys a
    // test sends.
    emu::StopEmulator();
    dialog_->Control().ClearKeys();
    return *dialog_;
  }
  KeyLogWindow& OpenKeyLog() {
    // The command toggles the window, so this must be called only while the log is closed;
    // KeyLog() is dereferenced without a null check.
    dialog_->Actions().keyLog->trigger();
    ProcessEvents();
    return *dialog_->KeyLog();
  }

  // Drains the key queue through PopKey until it reports none left, so a second call returns only
  // newer keys.
  std::vector<KeyPair> Queue() {
    std::vector<KeyPair> keys;
    int row = 0;
    int column = 0;
    while (dialog_->Control().PopKey(row, column)) keys.push_back({row, column});
    return keys;
  }

  // Both events go synchronously through sendEvent, so their handlers have run by the time Type
  // returns.
  void Type(QWidget* target, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
  }
  // Clicks the middle of every face table row with this pair, scaled the way the face is drawn; a
  // pair with no row gets no click.
  void ClickKey(KeyPair pair) {
    const Keyboard& face = dialog_->Face();
    for (const FaceKeyRow& row : FaceKeyTable) {
      if (KeyPair{row.bKI, row.bKO} != pair) continue;
      const QPointF at((row.x + row.width / 2.0) * face.ScaleX(),
                       face.VerticalOffset() + (row.y + row.height / 2.0) * face.ScaleY());
      for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, dialog_->ClientArea()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog_->ClientArea(), &event);
      }
    }
  }
  // Appends the keys straight to the log, as the main window does.
  void Log(KeyLogWindow& log, std::initializer_list<KeyPair> keys) {
    // An ASSERT failure here returns only from this helper; the calling test goes on.
    for (const KeyPair key : keys) ASSERT_TRUE(log.AppendKeyName(key.bKI, key.bKO));
  }
  QString CopiedText(KeyLogWindow& log) {
    // The clipboard is first set to "before", so a copy that does nothing shows up as "before"
    // rather than as text left over from an earlier copy.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    log.SelectAll();
    log.CopyToClipboard();
    return QApplication::clipboard()->text();
  }
};

// Lists the Tools menu items by text, with each separator as "-".
QStringList ToolItems(MainWindow& dialog) {
  QStringList items;
  for (QAction* menu : dialog.findChild<QMenuBar*>()->actions()) {
    if (menu->text() != QStringLiteral("&Tools")) continue;
    for (QAction* item : menu->menu()->actions())
      items << (item->isSeparator() ? QStringLiteral("-") : item->text());
  }
  return items;
}

TEST_F(KeyLogWindowTest, TheToolItemsComeOnlyWithTheSwitchEachAfterASeparator) {
  SetDeveloperToolsEnabled(false);
  // The items of the build without the switch come first; with the switch on, only the additions
  // are compared, through mid().
  const QStringList shipped = ToolItems(OpenStopped());
  EXPECT_FALSE(shipped.contains(QStringLiteral("&KeyLog")));
  // The window is destroyed so that the next OpenStopped builds a new one that reads the changed
  // switch.
  dialog_.reset();
  SetDeveloperToolsEnabled(true);
  const QStringList tools = ToolItems(OpenStopped());
  EXPECT_EQ(tools.mid(shipped.size()),
            QStringList({"-", "&KeyLog", "-", "RAM Map", "-", "Log Player", "-", "Evaluation Tool"}));

  // The first argument is skipped as the program's name, and only the exact switch text counts, so
  // "--developer-tool" does not.
  const std::pair<QStringList, bool> switches[] = {
      {{"dorvelle"}, false},
      {{"dorvelle", "--developer-tools"}, true},
      {{"--developer-tools"}, false},  // the program's own name is not a switch
      {{"dorvelle", "--developer-tool"}, false},
  };
  for (const auto& [arguments, on] : switches)
    EXPECT_EQ(HasDeveloperToolsSwitch(arguments), on) << arguments.join(' ').toStdString();
}

TEST_F(KeyLogWindowTest, TheKeyLogCommandTogglesTheWindowAndItsCheck) {
  MainWindow& dialog = OpenStopped();
  EXPECT_EQ(dialog.KeyLog(), nullptr);
  OpenKeyLog();
  ASSERT_NE(dialog.KeyLog(), nullptr);
  EXPECT_EQ(dialog.KeyLog()->windowTitle(), QStringLiteral("KeyLog"));
  // The second trigger closes the log, and KeyLog() is null right away, before any events are
  // processed.
  dialog.Actions().keyLog->trigger();
  EXPECT_EQ(dialog.KeyLog(), nullptr);
}

TEST_F(KeyLogWindowTest, TheToolbarsButtonsAreTheLogsActions) {
  OpenStopped();
  KeyLogWindow& log = OpenKeyLog();
  const KeyLogActions& actions = log.Actions();
  const std::vector<QAction*> expected = {actions.copy, actions.selectAll, actions.clearAll,
                                          actions.largerFont, actions.smallerFont};
  std::vector<QAction*> triggered;
  // Each action records itself when triggered; pressing every toolbar button must then give
  // exactly these actions, in this order.
  for (QAction* action : expected)
    QObject::connect(action, &QAction::triggered, [&triggered, action] { triggered.push_back(action); });
  for (QAction* button : log.findChild<MainToolBar*>()->actions()) button->trigger();
  EXPECT_EQ(triggered, expected);
}

TEST_F(KeyLogWindowTest, ClicksAndPcKeysAppendOneKeyCapEach) {
  MainWindow& dialog = OpenStopped();
  KeyLogWindow& log = OpenKeyLog();
  // A click, a PC key on the client area and another click must each add one name to the log and
  // one pair to the stopped machine's queue.
  ClickKey(kOne);
  Type(dialog.ClientArea(), Qt::Key_2, QStringLiteral("2"));
  ClickKey(kShift);
  EXPECT_EQ(log.LogControl().KeyCount(), 3);
  EXPECT_EQ(CopiedText(log), QStringLiteral("[1][2][SHIFT]"));
  EXPECT_EQ(Queue(), (std::vector<KeyPair>{kOne, kTwo, kShift}));
}

TEST_F(KeyLogWindowTest, TheFullLogRefusesTheNextKeyAndYesClearsIt) {
  MainWindow& dialog = OpenStopped();
  KeyLogWindow& log = OpenKeyLog();
  // This fills the log to one short of the limit, so the click below reaches the limit exactly and
  // must not ask anything.
  for (int i = 0; i < KeyLogWindow::kTextLimit - 1; ++i) ASSERT_TRUE(log.AppendKeyName(kOne.bKI, kOne.bKO));
  ClickKey(kTwo);
  ProcessEvents();
  EXPECT_EQ(log.LogControl().KeyCount(), KeyLogWindow::kTextLimit);
  EXPECT_EQ(dialog.ModalBox(), nullptr);

  QString question;
  bool locked = false;
  AnswerNextBox([&](QWidget* widget) {
    auto* box = qobject_cast<ErrorDialog*>(widget);
    ASSERT_NE(box, nullptr);
    question = box->Message();
    locked = log.IsLocked();
    box->done(ErrorDialog::kYes);
  });
  // One key past the limit posts the question. The answer callback records the message and checks
  // that the log is locked while the box is open.
  ClickKey(kShift);
  ASSERT_TRUE(ProcessUntil([&] { return !question.isEmpty(); }));
  ProcessEvents();
  EXPECT_TRUE(locked);
  EXPECT_EQ(question, QStringLiteral("No more key logs can be added.\nDelete all current key logs?"));
  EXPECT_EQ(log.LogControl().KeyCount(), 0);
  EXPECT_FALSE(log.IsLocked());
  // Both clicks reach the queue, including the one refused by the full log: only the log is
  // limited.
  EXPECT_EQ(Queue(), (std::vector<KeyPair>{kTwo, kShift}));

  // No keeps the log.
  for (int i = 0; i < KeyLogWindow::kTextLimit; ++i) ASSERT_TRUE(log.AppendKeyName(kOne.bKI, kOne.bKO));
  // Called directly, AppendKeyName on a full log just returns false and asks nothing.
  EXPECT_FALSE(log.AppendKeyName(kOne.bKI, kOne.bKO));
  bool answered = false;
  AnswerNextBox([&](QWidget* box) {
    answered = true;
    qobject_cast<QDialog*>(box)->done(ErrorDialog::kNo);
  });
  ClickKey(kTwo);
  ASSERT_TRUE(ProcessUntil([&] { return answered; }));
  ProcessEvents();
  // With No, the log stays full at the limit.
  EXPECT_EQ(log.LogControl().KeyCount(), KeyLogWindow::kTextLimit);
}

TEST_F(KeyLogWindowTest, FontStepsAndTheStoredSize) {
  struct Case {
    int stored;
    std::vector<QAction * KeyLogActions::*> commands;
    std::vector<int> sizes;
  } cases[] = {
      {12,
       {&KeyLogActions::largerFont, &KeyLogActions::largerFont, &KeyLogActions::largerFont},
       {24, 48, 48}},
      {48,
       {&KeyLogActions::smallerFont, &KeyLogActions::smallerFont, &KeyLogActions::smallerFont},
       {24, 12, 12}},
      {30, {&KeyLogActions::largerFont}, {24}},
      {30, {&KeyLogActions::smallerFont}, {24}},
      {80, {}, {}},  // outside 6-72: read as 24
  };
  for (const Case& c : cases) {
    AppSettings settings(false);
    settings.keylog_font_size = c.stored;
    // The size is stored before the window opens, so that the window reads it when it is created.
    settings.WriteSetting(SettingId::KeyLogFontSize);
    OpenStopped();
    KeyLogWindow& log = OpenKeyLog();
    EXPECT_EQ(log.GetFontSize(), c.stored == 80 ? 24 : c.stored);
    for (std::size_t i = 0; i < c.commands.size(); ++i) {
      (log.Actions().*c.commands[i])->trigger();
      EXPECT_EQ(log.GetFontSize(), c.sizes[i]) << c.stored << " step " << i;
      // Each step is written to the settings at once, not only when the window closes.
      EXPECT_EQ(ReadSetting(SettingId::KeyLogFontSize), c.sizes[i]) << c.stored << " step " << i;
    }
    // Destroying the window lets the next case open a new one that reads its own stored size.
    dialog_.reset();
  }
}

TEST_F(KeyLogWindowTest, FirstPlacedBesideTheOwnerThenWhereItWasLeft) {
  MainWindow& dialog = OpenStopped();
  const int screenWidth = dialog.screen()->geometry().width();
  const QRect owner = dialog.frameGeometry();
  // The owner must be nearer the left edge of the screen, so that the right side has room.
  ASSERT_LT(owner.x(), screenWidth - owner.x() - owner.width()) << "the owner must open on the left";
  KeyLogWindow* log = &OpenKeyLog();
  const int toolbar = log->LogControl().y();
  // The window's frame around a log 480 pixels wide and 120 high below the toolbar.
  const QSize frame = log->FrameExtras() + QSize(480, toolbar + 120);
  const int right = owner.x() + owner.width();
  const WinRect place = log->PlaceWindow();
  EXPECT_EQ(place, (WinRect{right, owner.y(), right + frame.width(), owner.y() + frame.height()}));
  EXPECT_EQ(log->WindowRect(), place);
  dialog.Actions().keyLog->trigger();

  // No room on the right: the left side.
  AppSettings cleared(false);
  // With no stored position, the place is worked out again; moving the owner to 10 pixels from the
  // screen's right edge leaves no room there, so the log's right edge goes to the owner's left
  // edge.
  cleared.SaveWindowPositions(SettingId::KeyLogWindowRect);
  dialog.move(screenWidth - owner.width() - 10, owner.y());
  ProcessEvents();
  const QRect moved = dialog.frameGeometry();
  log = &OpenKeyLog();
  EXPECT_EQ(log->PlaceWindow(),
            (WinRect{moved.x() - frame.width(), moved.y(), moved.x(), moved.y() + frame.height()}));

  // Closed and opened again, it comes back where it was.
  log->move(40, 50);
  ProcessEvents();
  const WinRect left = log->WindowRect();
  dialog.Actions().keyLog->trigger();
  log = &OpenKeyLog();
  EXPECT_EQ(log->PlaceWindow(), left);
  EXPECT_EQ(log->WindowRect(), left);
}

TEST_F(KeyLogWindowTest, EnterAndEscDoNothingAndTheCloseBoxDeletesTheWindow) {
  MainWindow& dialog = OpenStopped();
  KeyLogWindow& log = OpenKeyLog();
  Type(&log, Qt::Key_Return, QStringLiteral("\r"));
  Type(&log, Qt::Key_Escape, QString());
  ProcessEvents();
  ASSERT_NE(dialog.KeyLog(), nullptr);
  EXPECT_TRUE(log.isVisible());
  // close() only starts the deletion: the main window still points at the log until the pending
  // events are processed.
  log.close();
  EXPECT_EQ(dialog.KeyLog(), &log) << "deleted only once its close has finished";
  ProcessEvents();
  EXPECT_EQ(dialog.KeyLog(), nullptr);
}

TEST_F(KeyLogWindowTest, TheLogControlTakesOnlyCaretSelectAndCopyKeys) {
  OpenStopped();
  KeyLogWindow& log = OpenKeyLog();
  Log(log, {kOne, kTwo, kShift});
  KeyLogTextView& edit = log.LogControl();
  QClipboard& clipboard = *QApplication::clipboard();

  Type(&edit, Qt::Key_Left, QString());
  // After three keys the caret is at 3, so each key counts as one position whatever its name's
  // length, and Shift+Right selects exactly one key.
  EXPECT_EQ(edit.textCursor().position(), 2);
  Type(&edit, Qt::Key_Home, QString());
  EXPECT_EQ(edit.textCursor().position(), 0);
  Type(&edit, Qt::Key_Right, QString(), Qt::ShiftModifier);
  EXPECT_EQ(edit.textCursor().selectedText().size(), 1);

  // Nothing changes the log.
  clipboard.setText(QStringLiteral("[2]"));
  Type(&edit, Qt::Key_5, QStringLiteral("5"));
  Type(&edit, Qt::Key_Delete, QString());
  Type(&edit, Qt::Key_Backspace, QString());
  Type(&edit, Qt::Key_V, QString(), Qt::ControlModifier);
  Type(&edit, Qt::Key_X, QString(), Qt::ControlModifier);
  EXPECT_EQ(edit.KeyCount(), 3);
  EXPECT_EQ(clipboard.text(), QStringLiteral("[2]"));

  Type(&edit, Qt::Key_A, QString(), Qt::ControlModifier);
  EXPECT_EQ(edit.textCursor().selectionEnd() - edit.textCursor().selectionStart(), 3);
  // Both Ctrl+C and Ctrl+Insert copy the selection.
  for (const int copyKey : {Qt::Key_C, Qt::Key_Insert}) {
    clipboard.setText(QStringLiteral("before"));
    Type(&edit, copyKey, QString(), Qt::ControlModifier);
    EXPECT_EQ(clipboard.text(), QStringLiteral("[1][2][SHIFT]")) << copyKey;
  }
  // With an empty selection the clipboard stays as it was.
  log.ScrollToEnd();
  clipboard.setText(QStringLiteral("before"));
  Type(&edit, Qt::Key_C, QString(), Qt::ControlModifier);
  EXPECT_EQ(clipboard.text(), QStringLiteral("before"));
}

TEST_F(KeyLogWindowTest, TheContextMenuActsButNotUnderAModalBox) {
  MainWindow& dialog = OpenStopped();
  KeyLogWindow& log = OpenKeyLog();
  Log(log, {kOne, kTwo});
  KeyLogTextView& edit = log.LogControl();
  // The context menu event goes to the viewport, where the control takes its mouse events.
  const auto openMenu = [&] {
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            edit.viewport()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(edit.viewport(), &event);
  };
  // Picks an item of the menu once it is open.
  const auto pick = [](const QString& item) {
    QTimer::singleShot(0, [item] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      for (QAction* action : menu->actions()) {
        // Items are matched by their full text, mnemonic ampersand included.
        if (action->text() == item) action->trigger();
      }
      menu->close();
    });
  };
  pick(QStringLiteral("&Select All"));
  openMenu();
  EXPECT_EQ(edit.textCursor().selectedText().size(), 2);
  QApplication::clipboard()->setText(QStringLiteral("before"));
  pick(QStringLiteral("&Copy"));
  openMenu();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("[1][2]"));
  pick(QStringLiteral("Clear &All"));
  openMenu();
  EXPECT_EQ(edit.KeyCount(), 0);

  bool menuOpened = false;
  // While the About box is open, the callback tries to open the log's menu and queues a check for
  // any popup; menuOpened must stay false.
  AnswerNextBox([&](QWidget* box) {
    QTimer::singleShot(0, [&] {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        menuOpened = true;
        popup->close();
      }
    });
    openMenu();
    box->close();
  });
  dialog.Actions().about->trigger();
  ProcessEvents();
  EXPECT_FALSE(menuOpened);
}

// The selected keys on the clipboard: the names as plain text, one font element in the
// HTML, a size group before each key in the RTF.
TEST_F(KeyLogWindowTest, TheClipboardHoldsNamesHtmlAndRtf) {
  OpenStopped();
  KeyLogWindow& log = OpenKeyLog();
  log.SetFontSize(24);
  Log(log, {kShift, kStandardToDecimal, kFraction, kTimes});
  EXPECT_EQ(CopiedText(log), QStringLiteral("[SHIFT][S<>D][\\][×]"));
  const QMimeData* data = QApplication::clipboard()->mimeData();
  // The face font's family is expected in every export, whatever the log's size.
  const QString face = FaceFont(12, false).family();

  QTemporaryDir dir;
  // The parser must report one font run in that family, with size digit 4 for the 24-point log,
  // covering all four names.
  EXPECT_EQ(FontRuns(dir, data->html().toUtf8()),
            "fonts\t1\n" + face.toStdString() + "\t4\t[SHIFT][S<>D][\\][×]\n");

  const QByteArray rtf = data->data(QStringLiteral("text/rtf"));
  // The same RTF bytes are offered under both MIME types.
  EXPECT_EQ(data->data(QStringLiteral("application/rtf")), rtf);
  // \fs counts half-points, so the 24-point log gives \fs48, once before each of the four keys;
  // the backslash in [\] is escaped as "\\".
  EXPECT_EQ(rtf.count("\\f0\\fs48 "), 4);
  EXPECT_TRUE(rtf.contains("\\f0\\fs48 [\\\\]")) << rtf.toStdString();
  // Without unrtf the rest is skipped, and the checks above still count.
  if (RunCommand("command -v unrtf").empty()) GTEST_SKIP() << "unrtf is not installed";
  QFile file(dir.filePath(QStringLiteral("log.rtf")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(rtf);
  file.close();
  const std::string converted =
      RunCommand("unrtf --html '" + file.fileName().toStdString() + "' 2>/dev/null");
  // unrtf's HTML goes through the same parser, but only the text and the family are checked, not
  // the run count.
  const std::string runs = FontRuns(dir, QByteArray::fromStdString(converted));
  EXPECT_NE(runs.find("\t[SHIFT][S<>D][\\][×]\n"), std::string::npos) << runs;
  EXPECT_NE(runs.find(face.toStdString() + "\t"), std::string::npos) << runs;
}

TEST_F(KeyLogWindowTest, SizeDigitsFollowTheLogsFont) {
  OpenStopped();
  KeyLogWindow& log = OpenKeyLog();
  Log(log, {kOne});
  QTemporaryDir dir;
  const QString face = FaceFont(12, false).family();
  // The digit follows the log's size: 12 points give "1" and 48 points give "7", beside the "4"
  // for 24 points above.
  for (const auto& [points, digit] : {std::pair{12, "1"}, std::pair{48, "7"}}) {
    log.SetFontSize(points);
    CopiedText(log);
    EXPECT_EQ(FontRuns(dir, QApplication::clipboard()->mimeData()->html().toUtf8()),
              "fonts\t1\n" + face.toStdString() + "\t" + digit + "\t[1]\n");
  }
}

// Ten keys share the face row's "[0]" name with the 0 key; each exports its own.
TEST_F(KeyLogWindowTest, KeysNamedLikeZeroOnTheFaceExportTheirOwnNames) {
  OpenStopped();
  KeyLogWindow& log = OpenKeyLog();
  const struct {
    KeyPair pair;
    const char* name;
  } keys[] = {{{0x80, 0x02}, "[HOME]"},     {{0x40, 0x01}, "[SETTINGS]"}, {{0x40, 0x02}, "[BACK]"},
              {{0x40, 0x08}, "[OK]"},       {{0x80, 0x20}, "[PAGEUP]"},   {{0x40, 0x20}, "[PAGEDOWN]"},
              {{0x20, 0x02}, "[VARIABLE]"}, {{0x20, 0x04}, "[FUNCTION]"}, {{0x20, 0x10}, "[CATALOG]"},
              {{0x20, 0x20}, "[TOOLS]"},    {{0x10, 0x40}, "[0]"},        {{0x00, 0x00}, "[ON]"}};
  for (const auto& key : keys) {
    // The log is cleared between keys, so each copy holds only that key's name.
    log.ClearLog();
    Log(log, {key.pair});
    EXPECT_EQ(CopiedText(log).toStdString(), key.name);
  }
}

}  // namespace

namespace {

// The rows of the log control's picture that hold anything besides its background.
int InkedHeight(QWidget& widget) {
  // The background colour is taken 3 pixels in from the bottom right corner. Columns from x = 2 to
  // the middle are scanned, and the height runs from the first to the last row with any other
  // colour, or is 0 if there is none.
  const QImage image = widget.grab().toImage();
  const QRgb background = image.pixel(image.width() - 3, image.height() - 3);
  int top = -1;
  int bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 2; x < image.width() / 2; ++x) {
      if (image.pixel(x, y) == background) continue;
      if (top < 0) top = y;
      bottom = y;
      break;
    }
  }
  return top < 0 ? 0 : bottom - top + 1;
}

TEST_F(KeyLogWindowTest, KeysAreDrawnAsCapsAtTheFontSize) {
  OpenStopped();
  KeyLogWindow& log = OpenKeyLog();
  log.resize(600, 300);
  ProcessEvents();
  KeyLogTextView& edit = log.LogControl();
  // A zero-width caret keeps the empty log at a height of 0.
  edit.setCursorWidth(0);  // only the keys
  const int empty = InkedHeight(*edit.viewport());
  Log(log, {kOne, kShift});
  log.SetFontSize(12);
  const int small = InkedHeight(*edit.viewport());
  log.SetFontSize(48);
  const int large = InkedHeight(*edit.viewport());
  EXPECT_EQ(empty, 0);
  EXPECT_GT(small, 8);
  // Quadrupling the point size from 12 to 48 must make the drawn caps about four times as tall,
  // within 0.5 of that ratio.
  EXPECT_NEAR(static_cast<double>(large) / small, 4.0, 0.5) << small << " " << large;
}

}  // namespace
