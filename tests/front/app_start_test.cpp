// The application's accelerators, its start-up error texts and the error box.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include "front/app/application.h"
#include "front/window/error_dialog.h"

namespace {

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

TEST(StartupError, AnotherCopyShowsNothingAndOtherFailuresTheirText) {
  EXPECT_TRUE(StartupErrorText(StartupError::AlreadyRunning).isEmpty());
  EXPECT_FALSE(StartupErrorText(StartupError::AccessDenied).isEmpty());
  const QString internal = StartupErrorText(StartupError::Internal);
  EXPECT_TRUE(internal.endsWith(QStringLiteral("\n 0x00000008"))) << internal.toStdString();
}

// Answers the box once its loop runs.
int Answer(ErrorDialog& box, const std::function<void()>& answer) {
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
    EXPECT_EQ(Answer(box,
                     [&] {
                       QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                       QCoreApplication::sendEvent(&box, &escape);
                     }),
              ErrorDialog::kNo);
  }
  {
    ErrorDialog box(nullptr, QStringLiteral("Delete?"));
    EXPECT_EQ(Answer(box, [&] { box.close(); }), ErrorDialog::kNo);
  }
}

}  // namespace
