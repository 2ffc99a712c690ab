// The program's main window with the developer tools' items, in a test's own user folders:
// the application that routes its keys is made at set-up, the window when the test asks for
// it, and both go, and the tools' switch is turned off again, at tear-down.
#pragma once

#include <QApplication>
#include <memory>

#include "front/app/application.h"
#include "front/devtools/developer_tools.h"
#include "front/window/main_window.h"
#include "tests/support/temporary_user_folders.h"

namespace dorvelle::test {

class DeveloperMainWindow : public TemporaryUserFolders {
 protected:
  void SetUp() override {
    TemporaryUserFolders::SetUp();
    SetDeveloperToolsEnabled(true);
    app_ = std::make_unique<Application>();
  }
  void TearDown() override {
    dialog_.reset();
    app_.reset();
    SetDeveloperToolsEnabled(false);
    TemporaryUserFolders::TearDown();
  }

  // A new main window, attached to the application but not yet shown.
  MainWindow& CreateMainWindow() {
    dialog_ = std::make_unique<MainWindow>();
    app_->AttachMainWindow(dialog_.get());
    return *dialog_;
  }
  // Shows the window, which starts the machine, and lets it settle.
  MainWindow& ShowMainWindow() {
    dialog_->show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    return *dialog_;
  }
  MainWindow& OpenMainWindow() {
    CreateMainWindow();
    return ShowMainWindow();
  }

  std::unique_ptr<Application> app_;
  std::unique_ptr<MainWindow> dialog_;
};

}  // namespace dorvelle::test
