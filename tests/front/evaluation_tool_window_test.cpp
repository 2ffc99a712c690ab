// The Evaluation Tool window on the real main window: a script with an answer capture
// leaves the same replay as the headless runner's, and Stop ends the batch after the key
// in hand with every file closed and the stopped script in its report. On any owner: the
// keys it types, and the report of a failed batch that the desktop cannot open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "front/app/application.h"
#include "front/devtools/developer_tools.h"
#include "front/devtools/evaluation_tool_window.h"
#include "front/storage/data_folder.h"
#include "front/storage/locked_file.h"
#include "front/window/main_window.h"
#include "runtime/emulator_control.h"
#include "tests/support/developer_main_window.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/qt/fake_opener.h"
#include "tests/support/qt/process_until.h"

using dorvelle::test::ProcessUntil;

namespace {

namespace fs = std::filesystem;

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
  ASSERT_TRUE(ProcessUntil([&] { return !tool_->Running(); }, 20000));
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
  ASSERT_TRUE(ProcessUntil([&] { return tool_->KeyCount() >= 3; }, 20000));
  EXPECT_EQ(tool_->CurrentScript().toStdString(), script.string());
  tool_->OnStop();
  const int keys = tool_->KeyCount();
  ASSERT_TRUE(ProcessUntil([&] { return !tool_->Running(); }, 20000));
  EXPECT_EQ(tool_->LastOutcome(), KeyScriptRunner::kStopped);
  EXPECT_EQ(tool_->KeyCount(), keys);
  EXPECT_NE(Read(DataFolder().Path() / "long.txt").find("再生終了日時："), std::string::npos);
  LockedFile log;
  EXPECT_TRUE(log.Open((DataFolder().Path() / "long.txt").string(), LockedFile::Mode::ReadWrite));
  // Its report, closed as a stopped batch's: the script and why it stopped, no empty file.
  std::vector<fs::path> reports;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(DataFolder().Path() / "EvaluationTool" / "Errors"))
    reports.push_back(entry.path());
  ASSERT_EQ(reports.size(), 1u);
  const std::string report = Read(reports[0]);
  EXPECT_NE(report.find("> " + script.string() + "</a>"), std::string::npos) << report;
  EXPECT_NE(report.find("stopped from the Evaluation Tool window"), std::string::npos) << report;
  LockedFile closed;
  EXPECT_TRUE(closed.Open(reports[0].string(), LockedFile::Mode::ReadWrite)) << "no longer held";
}

// The tool needs no main window: whatever owns it types its keys and says when the
// calculator is ready. A batch that fails, with its report to be opened where the desktop
// cannot open it, ends in one box naming the report's path.
TEST(EvaluationToolOnAnyOwner, TypesTheKeysAndNamesAReportThatCannotBeOpened) {
  QTemporaryDir folder;
  const fs::path root = folder.path().toStdString();
  std::ofstream(root / "s.key") << "[1][+][2]\n";
  // One capture is expected and none comes: the batch fails.
  std::ofstream(root / "s.ans") << "0001\tx\t0\n";
  QWidget owner;
  EvaluationToolWindow tool(&owner, root);
  std::vector<std::pair<int, int>> typed;
  QObject::connect(&tool, &EvaluationToolWindow::KeyTyped, [&](int bKI, int bKO) {
    typed.emplace_back(bKI, bKO);
    QTimer::singleShot(0, &tool, &EvaluationToolWindow::OnReady);
  });
  tool.findChild<QCheckBox*>()->setChecked(true);
  tool.Target()->setText(QString::fromStdString((root / "s.key").string()));
  dorvelle::test::FakeOpener opener(3);
  tool.OnRun();
  ASSERT_TRUE(ProcessUntil([&] { return !tool.Running(); }, 20000));
  EXPECT_EQ(tool.LastOutcome(), KeyScriptRunner::kBatchFailed);
  // Row and column of keys 11, 14 and 12 as bits.
  EXPECT_EQ(typed, (std::vector<std::pair<int, int>>{{0x01, 0x01}, {0x01, 0x08}, {0x01, 0x02}}));
  const QStringList boxes = dorvelle::test::ErrorBoxesShown();
  ASSERT_EQ(boxes.size(), 1);
  const QStringList lines = boxes[0].split('\n');
  ASSERT_GE(lines.size(), 2);
  EXPECT_TRUE(lines[1].startsWith(QString::fromStdString((root / "EvaluationTool" / "Errors").string())))
      << boxes[0].toStdString();
  EXPECT_TRUE(QFileInfo(lines[1]).isFile()) << lines[1].toStdString();
  dorvelle::test::CloseErrorBoxes();
}

}  // namespace
