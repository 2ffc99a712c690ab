// The application run in the test's own process, where its boxes and windows can be looked
// at: the error box that refuses a start on a long data folder path, the notice of a
// read-only data folder, and the main window that a later copy brings to the front.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "front/app/application.h"
#include "front/app/start_notices.h"
#include "front/storage/data_folder.h"
#include "front/window/about_box.h"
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

// How a box of the program shows its message, as a person would see it.
struct ShownMessage {
  QString text;
  int lines = 0;
  bool wholeLines = false;
  bool allShown = false;
  bool onTheScreen = false;
};

ShownMessage MessageOf(const QDialog& box) {
  ShownMessage shown;
  const auto* view = box.findChild<QTextEdit*>(QStringLiteral("message"));
  if (view == nullptr) return shown;
  shown.text = view->toPlainText();
  for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
    shown.lines += block.layout()->lineCount();
  shown.wholeLines = view->document()->idealWidth() <= view->viewport()->width();
  shown.allShown = view->document()->size().height() <= view->viewport()->height();
  shown.onTheScreen = box.screen()->availableGeometry().contains(box.frameGeometry());
  return shown;
}

// A path too long for one line is in the message whole, wrapped within the box.
void ExpectWrapsWholly(const ShownMessage& shown, const QString& path) {
  EXPECT_TRUE(shown.text.contains(path)) << "the whole path, for copying";
  EXPECT_GE(shown.lines, 4) << "the path broken over lines";
  EXPECT_TRUE(shown.wholeLines) << "no line runs past the edge";
  EXPECT_TRUE(shown.allShown) << "no line cut off";
  EXPECT_TRUE(shown.onTheScreen);
}

QImage IconPicture(const QDialog& box, QStyle::StandardPixmap icon) {
  const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
  return box.style()->standardIcon(icon, nullptr, &box).pixmap(size).toImage();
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
  ShownMessage shown;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    answer.stop();
    title = box->windowTitle();
    errorBox = qobject_cast<ErrorDialog*>(box) != nullptr;
    shown = MessageOf(*box);
    if (auto* ok = box->findChild<QPushButton*>(QStringLiteral("ok")); errorBox && ok != nullptr) {
      ok->click();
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
  ExpectWrapsWholly(shown, QString::fromStdString(lock.string()));
}

// The window's own title comes with its first paint: the notice, shown before that, is
// titled as the window is then.
TEST_F(ApplicationInProcess, TheReadOnlyNoticeIsTitledAsTheWindow) {
  QWidget window;
  window.show();
  TellReadOnly(window, QStringLiteral("The data folder /somewhere is read-only."));
  ErrorDialog* notice = nullptr;
  ASSERT_TRUE(ProcessUntil([&] { return (notice = window.findChild<ErrorDialog*>()) != nullptr; }));
  EXPECT_EQ(notice->windowTitle().toStdString(), kProductName);
}

// A folder name of 220 characters with no place to break a line: the notice, a warning
// that leaves the window usable, wraps the path as the refusal does.
TEST_F(ApplicationInProcess, TheReadOnlyNoticeWrapsALongPathWhole) {
  QWidget window;
  window.show();
  const QString folder = QStringLiteral("/tmp/") + QString(220, QLatin1Char('x'));
  TellReadOnly(window, DataFolderLockText(platform::SingleInstance::Outcome::ReadOnlyFolder,
                                          fs::path(folder.toStdString()) / kDataFolderLockName, 0));
  QPointer<ErrorDialog> notice;
  ASSERT_TRUE(
      ProcessUntil([&] { return (notice = window.findChild<ErrorDialog*>()) && notice->isVisible(); }));
  EXPECT_EQ(notice->windowModality(), Qt::WindowModal) << "over the window, without holding the program";
  ExpectWrapsWholly(MessageOf(*notice), folder);

  const auto* icon = notice->findChild<QLabel*>(QStringLiteral("icon"));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->pixmap().toImage(), IconPicture(*notice, QStyle::SP_MessageBoxWarning)) << "a warning";
  EXPECT_NE(icon->pixmap().toImage(), IconPicture(*notice, QStyle::SP_MessageBoxCritical)) << "not an error";

  const QList<QPushButton*> buttons = notice->findChildren<QPushButton*>();
  ASSERT_EQ(buttons.size(), 1);
  EXPECT_EQ(buttons.front()->objectName(), QStringLiteral("ok"));
  buttons.front()->click();
  EXPECT_TRUE(ProcessUntil([&] { return notice.isNull(); })) << "gone once answered";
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
      // From a thread of its own: the answer comes from this thread's event loop.
      const std::filesystem::path lock_file = DataFolder().Path() / kDataFolderLockName;
      std::atomic<bool> done = false;
      std::thread later_copy([&] {
        platform::SingleInstance later(lock_file, QString::fromLatin1(kSingleInstanceName));
        asked =
            later.Acquire() == platform::SingleInstance::Outcome::HeldElsewhere && later.AskHolderToRaise();
        done = true;
      });
      ProcessUntil([&] { return done.load(); });
      later_copy.join();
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

// The main window is a window of its own to the window manager, which minimises and
// maximises it, rather than a modal dialog, which managers keep from both. The program still
// runs until it closes, and the boxes it opens are modal over it.
TEST_F(ApplicationInProcess, TheMainWindowIsATopLevelWindowThatMinimisesAndMaximises) {
  struct Seen {
    bool shown = false;
    Qt::WindowType type = Qt::Widget;
    Qt::WindowModality modality = Qt::NonModal;
    bool minimiseAndMaximiseAsked = false;
    bool transient = true;
    bool anyModal = true;
    bool minimised = false;
    bool maximised = false;
    bool boxModalOverIt = false;
    bool mayFillTheWorkArea = false;
  } seen;
  QTimer::singleShot(0, [&] {
    MainWindow* window = nullptr;
    if (!ProcessUntil([&] { return (window = ShownMainWindow()) != nullptr; })) {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      return;
    }
    seen.shown = true;
    seen.type = window->windowType();
    seen.modality = window->windowHandle()->modality();
    seen.minimiseAndMaximiseAsked = window->windowFlags().testFlags(Qt::WindowMinimizeButtonHint |
                                                                    Qt::WindowMaximizeButtonHint);
    seen.transient = window->windowHandle()->transientParent() != nullptr;
    seen.anyModal = QApplication::activeModalWidget() != nullptr;
    window->showMinimized();
    seen.minimised = ProcessUntil([&] { return window->isMinimized(); });
    window->showMaximized();
    seen.maximised = ProcessUntil([&] { return window->isMaximized() && !window->isMinimized(); });
    // A manager maximises a window only to its largest size, or not at all (xfwm4).
    const QSize work = window->screen()->availableGeometry().size();
    seen.mayFillTheWorkArea = window->maximumSize().boundedTo(work) == work;
    window->showNormal();
    QTimer::singleShot(0, [&] {
      QWidget* box = nullptr;
      ProcessUntil([&] { return (box = QApplication::activeModalWidget()) != nullptr; });
      seen.boxModalOverIt = qobject_cast<AboutBox*>(box) != nullptr && box->parentWidget() == window;
      if (box != nullptr) box->close();
    });
    window->Actions().about->trigger();
    window->Actions().exit->trigger();
  });
  Application app;
  app.InitInstance();
  EXPECT_EQ(app.ExitInstance(), 0);
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.type, Qt::Window) << "not a dialog";
  EXPECT_EQ(seen.modality, Qt::NonModal);
  EXPECT_FALSE(seen.anyModal) << "no window holds the others while the program runs";
  EXPECT_FALSE(seen.transient) << "transient for nothing";
  EXPECT_TRUE(seen.minimiseAndMaximiseAsked);
  EXPECT_TRUE(seen.minimised);
  EXPECT_TRUE(seen.maximised);
  EXPECT_TRUE(seen.mayFillTheWorkArea);
  EXPECT_TRUE(seen.boxModalOverIt) << "About is modal over the window";
  EXPECT_EQ(ShownMainWindow(), nullptr) << "the program ended with the window";
}

}  // namespace
