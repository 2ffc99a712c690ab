// The application run in the test's own process, where its boxes and windows can be looked
// at: the error box that refuses a start on a long data folder path, the notice of a
// read-only data folder, and the main window that a later copy brings to the front.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <filesystem>
#include <string>

#include "front/app/application.h"
#include "front/app/start_notices.h"
#include "front/storage/data_folder.h"
#include "front/window/error_dialog.h"
#include "front/window/main_window.h"
#include "platform/single_instance.h"
#include "tests/support/qt/process_until.h"
#include "tests/support/temporary_user_folders.h"

using dorvelle::test::ProcessUntil;

namespace {

namespace fs = std::filesystem;

const char kProductName[] = "TORRIVAN Simulator Ver.USB";

MainWindow* ShownMainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<MainWindow*>(widget);
    if (window != nullptr && window->isVisible()) return window;
  }
  return nullptr;
}

using ApplicationInProcess = dorvelle::test::TemporaryUserFolders;

// A folder name of 220 characters with no place to break a line, as the data folder's
// path begins with it; a folder stands at the lock path.
TEST_F(ApplicationInProcess, AStartRefusedOnALongPathSaysSoWhollyInTheErrorBox) {
  const QString name = QStringLiteral("averylongfoldername").repeated(12).left(220);
  const fs::path home = Root() / name.toStdString();
  qputenv("XDG_DATA_HOME", QFile::encodeName(QString::fromStdString(home.string())));
  const fs::path lock = DataFolder().Path() / kDataFolderLockName;
  ASSERT_EQ(lock.string().rfind(home.string(), 0), 0u);
  fs::create_directories(lock);

  bool errorBox = false;
  QString title;
  QString message;
  int lines = 0;
  bool wholeLines = false;
  bool allShown = false;
  bool onTheScreen = false;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    answer.stop();
    title = box->windowTitle();
    const auto* error = qobject_cast<ErrorDialog*>(box);
    errorBox = error != nullptr;
    const auto* text = box->findChild<QTextEdit*>(QStringLiteral("message"));
    if (error != nullptr && text != nullptr) {
      message = text->toPlainText();
      for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
      wholeLines = text->document()->idealWidth() <= text->viewport()->width();
      allShown = text->document()->size().height() <= text->viewport()->height();
      onTheScreen = box->screen()->availableGeometry().contains(box->frameGeometry());
      box->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    } else {
      box->done(0);
    }
  });
  answer.start(20);

  Application app;
  EXPECT_FALSE(app.InitInstance());
  EXPECT_EQ(app.ExitInstance(), 1);
  ASSERT_TRUE(errorBox) << "the program's error box, titled " << title.toStdString();
  EXPECT_EQ(title, ErrorDialog(nullptr, QString(), ErrorDialog::Buttons::Ok).windowTitle())
      << "as the other error boxes";
  EXPECT_TRUE(message.contains(QString::fromStdString(lock.string()))) << "the whole path, for copying";
  EXPECT_GE(lines, 4) << "the path broken over lines";
  EXPECT_TRUE(wholeLines) << "no line runs past the edge";
  EXPECT_TRUE(allShown) << "no line cut off";
  EXPECT_TRUE(onTheScreen);
}

// The window's own title comes with its first paint: the notice, shown before that, is
// titled as the window is then.
TEST_F(ApplicationInProcess, TheReadOnlyNoticeIsTitledAsTheWindow) {
  QWidget window;
  window.show();
  TellReadOnly(window, QStringLiteral("The data folder /somewhere is read-only."));
  QMessageBox* notice = nullptr;
  ASSERT_TRUE(ProcessUntil([&] { return (notice = window.findChild<QMessageBox*>()) != nullptr; }));
  EXPECT_EQ(notice->windowTitle().toStdString(), kProductName);
}

// A later copy on the same data folder asks the running one for its window, which comes to
// the front whatever its title says.
TEST_F(ApplicationInProcess, ALaterCopyBringsTheMainWindowToTheFrontWhateverItsTitle) {
  bool raised = false;
  bool asked = false;
  QTimer::singleShot(0, [&] {
    MainWindow* window = nullptr;
    if (!ProcessUntil([&] { return (window = ShownMainWindow()) != nullptr; })) {
      QApplication::activeModalWidget()->close();
      return;
    }
    // Once the first paint has titled it, the title is taken away again.
    ProcessUntil([&] { return window->windowTitle() == QLatin1String(kProductName); });
    window->setWindowTitle(QString());
    QWidget other;
    other.show();
    other.activateWindow();
    if (ProcessUntil([&] { return QApplication::activeWindow() == &other; })) {
      platform::SingleInstance later(DataFolder().Path() / kDataFolderLockName,
                                     QString::fromLatin1(kSingleInstanceName));
      asked = later.Acquire() == platform::SingleInstance::Outcome::HeldElsewhere && later.AskHolderToRaise();
      raised = ProcessUntil([&] { return QApplication::activeWindow() == window; });
    }
    window->Actions().exit->trigger();
  });
  Application app;
  app.InitInstance();
  EXPECT_EQ(app.ExitInstance(), 0);
  ASSERT_TRUE(asked);
  EXPECT_TRUE(raised);
}

}  // namespace
