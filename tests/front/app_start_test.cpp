// The application's accelerators, what it says about its data folder's lock and the error box.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "front/app/application.h"
#include "front/window/error_dialog.h"

namespace {

// One row of the accelerator table: a key with its modifiers, and whether IsAcceleratorKey should
// claim a press of it.
struct AcceleratorCase {
  const char* name;
  int key;
  Qt::KeyboardModifiers modifiers;
  bool taken;
};

TEST(Accelerators, OnlyIAloneAndCtrlRAreTaken) {
  const AcceleratorCase cases[] = {
      {"I", Qt::Key_I, Qt::NoModifier, true},
      {"Shift+I", Qt::Key_I, Qt::ShiftModifier, false},
      {"Ctrl+I", Qt::Key_I, Qt::ControlModifier, false},
      {"Ctrl+R", Qt::Key_R, Qt::ControlModifier, true},
      {"R", Qt::Key_R, Qt::NoModifier, false},
      {"Ctrl+Shift+R", Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier, false},
      // The keypad flag is no modifier key.
      {"I from the keypad", Qt::Key_I, Qt::KeypadModifier, true},
  };
  for (const AcceleratorCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsAcceleratorKey(QKeyEvent(QEvent::KeyPress, c.key, c.modifiers)), c.taken);
    EXPECT_FALSE(IsAcceleratorKey(QKeyEvent(QEvent::KeyRelease, c.key, c.modifiers)));
  }
}

// One lock outcome, with what make puts at the lock path first, the errno handed to
// DataFolderLockText, and the phrases its text must hold.
struct LockTextCase {
  const char* what;
  platform::SingleInstance::Outcome outcome;
  std::function<void(const std::filesystem::path&)> make;
  int error;
  std::vector<const char*> says;  // besides the path
};

// Every refusal names the file in the way or the folder, and what it is; a start that goes
// on says nothing, unless nothing it does will be saved.
TEST(DataFolderLock, EachTextNamesThePathAndWhatToDo) {
  using Outcome = platform::SingleInstance::Outcome;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // encodeName gives the path in the local 8-bit file name encoding, so std::filesystem works on
  // the same folder Qt created.
  const std::filesystem::path folder = QFile::encodeName(dir.path()).toStdString();
  const std::filesystem::path lock = folder / "dorvelle.lock";
  const auto nothing = [](const std::filesystem::path&) {};
  const LockTextCase cases[] = {
      {"taken", Outcome::Acquired, nothing, 0, {}},
      {"another copy", Outcome::HeldElsewhere, nothing, 0, {}},
      {"a folder",
       Outcome::InTheWay,
       [](const auto& at) { std::filesystem::create_directory(at); },
       0,
       {"(it is a folder)", "Move it away or remove it"}},
      {"a FIFO",
       Outcome::InTheWay,
       [](const auto& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
       0,
       {"(it is a FIFO)", "Move it away or remove it"}},
      {"a dangling link",
       Outcome::InTheWay,
       [](const auto& at) { std::filesystem::create_symlink("/nowhere", at); },
       0,
       {"(it is a symbolic link to /nowhere, which does not exist)", "Move it away or remove it"}},
      {"a failure", Outcome::Failed, nothing, EIO, {std::strerror(EIO), "remove it"}},
      {"a read-only folder", Outcome::ReadOnlyFolder, nothing, 0, {"is read-only", "nothing will be saved"}},
  };
  for (const LockTextCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears whatever the previous case left at the lock path, such as the folder or the FIFO, so
    // each case starts with nothing there.
    std::filesystem::remove_all(lock);
    // The text describes the thing at the lock path, so make must create it before
    // DataFolderLockText looks.
    c.make(lock);
    const std::string text = DataFolderLockText(c.outcome, lock, c.error).toStdString();
    // Acquired and HeldElsewhere have no phrases and must give an empty string.
    if (c.says.empty()) {
      EXPECT_EQ(text, "");
      continue;
    }
    // A read-only folder is reported by the folder's path; every other refusal names the lock
    // file.
    const std::filesystem::path named = c.outcome == Outcome::ReadOnlyFolder ? folder : lock;
    EXPECT_NE(text.find(named.string()), std::string::npos) << text;
    for (const char* part : c.says) EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
  }
}

// Answers the box once its loop runs.
int Answer(ErrorDialog& box, const std::function<void()>& answer) {
  // A zero-delay single shot fires only once exec has started the box's own loop, so the answer
  // reaches a shown box and exec returns that answer.
  QTimer::singleShot(0, &box, answer);
  return box.exec();
}

TEST(ErrorDialogTest, YesNoEscapeAndCloseBox) {
  {
    ErrorDialog box(nullptr, QStringLiteral("Delete?"));
    EXPECT_EQ(Answer(box, [&] { box.findChild<QPushButton*>(QStringLiteral("yes"))->click(); }),
              ErrorDialog::kYes);
  }
  {
    ErrorDialog box(nullptr, QStringLiteral("Delete?"));
    EXPECT_EQ(Answer(box, [&] { box.findChild<QPushButton*>(QStringLiteral("no"))->click(); }),
              ErrorDialog::kNo);
  }
  {
    ErrorDialog box(nullptr, QStringLiteral("Delete?"));
    // Escape, sent as a key press, answers No just as the No button does.
    EXPECT_EQ(Answer(box,
                     [&] {
                       QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                       QCoreApplication::sendEvent(&box, &escape);
                     }),
              ErrorDialog::kNo);
  }
  {
    ErrorDialog box(nullptr, QStringLiteral("Delete?"));
    // Closing the box without pressing any button also gives kNo.
    EXPECT_EQ(Answer(box, [&] { box.close(); }), ErrorDialog::kNo);
  }
}

// The "Could not open" box of a long path or address: about a line of text wide, the long
// line broken into several (a long word too), every line shown, and the whole text there to
// be selected and copied as it is.
TEST(ErrorDialogTest, ALongPathOrAddressWrapsInsideTheBox) {
  // Sixteen repeats of a 19-character segment make a path of over 300 characters, with slashes
  // where a line may break.
  const QString path = QStringLiteral("/home/someone/") + QStringLiteral("a-long-folder-name/").repeated(16) +
                       QStringLiteral("index.html");
  // The 300 q's form one word with no break point, so the box has to break inside the word.
  const QString address = QStringLiteral("https://example.org/?q=") + QStringLiteral("q").repeated(300);
  for (const QString& what : {path, address}) {
    SCOPED_TRACE(what.toStdString());
    const QString message = QStringLiteral("Could not open\n%1\n\nNo viewer for it.").arg(what);
    ErrorDialog box(nullptr, message, ErrorDialog::Buttons::Ok);
    box.show();
    QCoreApplication::processEvents();
    const QTextEdit* text = box.findChild<QTextEdit*>(QStringLiteral("message"));
    ASSERT_NE(text, nullptr);
    const QFontMetrics metrics(text->document()->defaultFont());
    EXPECT_LE(box.width(), metrics.averageCharWidth() * 80) << "about a line of text";
    int lines = 0;
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next())
      lines += block.layout()->lineCount();
    const int one_line_of = text->viewport()->width();
    // The message has four paragraphs, and the long one takes at least its width divided by the
    // viewport width. For example, 2400 px of text in a 400 px viewport gives 6, so at least 4 + 6
    // − 1 = 9 lines are expected.
    EXPECT_GE(lines, 4 + metrics.horizontalAdvance(what) / one_line_of - 1)
        << "the long line broken into several";
    // If the document's height fits the viewport, the last line can be seen without scrolling.
    EXPECT_LE(text->document()->size().height(), text->viewport()->height()) << "no line cut off";
    EXPECT_LE(text->document()->idealWidth(), one_line_of) << "none runs past the edge";
    // The plain text equals the message, so wrapping puts no line breaks into what is copied.
    EXPECT_EQ(text->toPlainText(), message) << "a copy gives it whole";
    EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse);
  }
  // A short message keeps a small box.
  ErrorDialog box(nullptr, QStringLiteral("Delete?"));
  box.show();
  QCoreApplication::processEvents();
  const QTextEdit* text = box.findChild<QTextEdit*>(QStringLiteral("message"));
  ASSERT_NE(text, nullptr);
  // For "Delete?" the text stays under 20 average character widths, so a short message does not
  // widen the box.
  EXPECT_LT(text->width(), text->fontMetrics().averageCharWidth() * 20);
  // The one-word message takes a single line.
  EXPECT_EQ(text->document()->lineCount(), 1);
}

}  // namespace
