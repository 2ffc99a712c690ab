// The Evaluation Tool window on the real main window: a script with an answer capture
// leaves the same replay as the headless runner's, and Stop ends the batch after the key
// in hand with every file closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "front/app/application.h"
#include "front/devtools/developer_tools.h"
#include "front/devtools/evaluation_tool_window.h"
#include "front/storage/data_folder.h"
#include "front/storage/locked_file.h"
#include "front/window/main_window.h"
#include "runtime/emulator_control.h"
#include "tests/support/developer_main_window.h"
#include "tests/support/machine_fixture.h"

namespace {

namespace fs = std::filesystem;

template <typename Done>
bool ProcessUntil(Done done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > 20000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class EvaluationToolTest : public dorvelle::test::DeveloperMainWindow {
 protected:
  void SetUp() override {
    DeveloperMainWindow::SetUp();
    OpenMainWindow();
    // Fresh RAM, as the headless runner starts each script.
    emu::StopEmulator();
    dorvelle::test::ResetMachine();
    dialog_->Control().RestartEmulator();
    dialog_->Actions().evaluationTool->trigger();
    tool_ = dialog_->findChild<EvaluationToolWindow*>();
  }
  EvaluationToolWindow* tool_ = nullptr;
};

TEST_F(EvaluationToolTest, AScriptWithACaptureLeavesTheHeadlessReplay) {
  ASSERT_NE(tool_, nullptr);
  EXPECT_TRUE(tool_->isVisible());
  const fs::path script = DataFolder().Path() / "sum.key";
  std::ofstream(script) << "[OK]\n[1][+][2][=]\n[Cap.Ans:0001]\n";
  tool_->Target()->setText(QString::fromStdString(script.string()));
  tool_->OnRun();
  ASSERT_TRUE(ProcessUntil([&] { return !tool_->Running(); }));
  EXPECT_EQ(tool_->LastOutcome(), KeyScriptRunner::kBatchPassed);
  EXPECT_EQ(tool_->KeyCount(), 6);
  EXPECT_EQ(Read(DataFolder().Path() / "sum_replay.ans"),
            "0001\t+3.0000000000000000000000E+000\t+0.0000000000000000000000E+000\n");
  EXPECT_EQ(Read(DataFolder().Path() / "EvaluationTool" / "EvaluationTool.efl"), script.string() + "\n");
}

TEST_F(EvaluationToolTest, StopEndsAfterTheKeyInHandWithTheFilesClosed) {
  ASSERT_NE(tool_, nullptr);
  const fs::path script = DataFolder().Path() / "long.key";
  std::ofstream(script) << "[OK]\n#loop 200\n[1]\n#loopend\n";
  tool_->Target()->setText(QString::fromStdString(script.string()));
  tool_->OnRun();
  ASSERT_TRUE(ProcessUntil([&] { return tool_->KeyCount() >= 3; }));
  EXPECT_EQ(tool_->CurrentScript().toStdString(), script.string());
  tool_->OnStop();
  const int keys = tool_->KeyCount();
  ASSERT_TRUE(ProcessUntil([&] { return !tool_->Running(); }));
  EXPECT_EQ(tool_->LastOutcome(), KeyScriptRunner::kStopped);
  EXPECT_EQ(tool_->KeyCount(), keys);
  EXPECT_NE(Read(DataFolder().Path() / "long.txt").find("再生終了日時："), std::string::npos);
  LockedFile log;
  EXPECT_TRUE(log.Open((DataFolder().Path() / "long.txt").string(), LockedFile::Mode::ReadWrite));
}

}  // namespace
