// A key script played on the headless calculator (the real firmware thread, fresh RAM): its
// captures recorded, the rerun checked against that replay, and a changed answer caught.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "front/headless/evaluation_owner.h"
#include "front/headless/headless_calculator.h"
#include "tests/support/machine_fixture.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes; a missing file gives an empty string.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(EvaluationOnTheMachine, AnAnswerCaptureRecordedThenChecked) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const fs::path root = dir.path().toStdString();
  // The text after // on the first line is a comment, not a key.
  std::ofstream(root / "sum.key") << "[OK] // leave the mode menu\n[1][+][2][=]\n[Cap.Ans:0001]\n[Cap.Screen:0001]\n";

  // Each play resets the machine and builds a new calculator, so every run starts on fresh RAM;
  // replays go to root and reports to root/Errors.
  const auto play = [&] {
    dorvelle::test::ResetMachine();
    HeadlessCalculator calculator;
    EXPECT_TRUE(calculator.Restart());
    KeyScriptRunner runner;
    runner.keyCodeBytes = DefaultScriptKeyCodes();
    runner.targetPath = (root / "sum.key").string();
    runner.batchName = "batch";
    runner.recordFolder = root.string();
    runner.errorFolder = (root / "Errors").string();
    EvaluationOwner owner(runner, calculator.Machine());
    return owner.Run(runner.RunEvaluationBatch());
  };

  ASSERT_EQ(play(), KeyScriptRunner::kBatchPassed);
  // 3 in the report-number form: sign, 23 significant digits, a three-digit exponent.
  const std::string replay = Read(root / "sum_replay.ans");
  EXPECT_EQ(replay, "0001\t+3.0000000000000000000000E+000\t+0.0000000000000000000000E+000\n");

  const std::string screen = Read(root / "sum_replay.cpi");
  ASSERT_EQ(screen.size(), 4 + 8 + 1 + 2 + 2 * 64 * 24u);
  EXPECT_EQ(screen.substr(0, 15), std::string("CPI1\x01\0\0\0\0\0\0\0\0\0\0", 15));
  EXPECT_NE(screen.find_first_not_of('\0', 15), std::string::npos) << "a blank display";

  // Copying the replays to the expected names makes the second play compare against its own
  // recording.
  fs::copy_file(root / "sum_replay.ans", root / "sum.ans");
  fs::copy_file(root / "sum_replay.cpi", root / "sum.cpi");
  EXPECT_EQ(play(), KeyScriptRunner::kBatchPassed);
  EXPECT_FALSE(fs::exists(root / "Errors") && !fs::is_empty(root / "Errors"));

  std::string changed = replay;
  // Index 6 is the digit after "0001", the tab and the sign, so the expected answer becomes 4.
  changed[6] = '4';
  std::ofstream(root / "sum.ans", std::ios::binary | std::ios::trunc) << changed;
  EXPECT_EQ(play(), KeyScriptRunner::kBatchFailed);
  // Exactly one report is written for the failed batch.
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "Errors"), {}), 1);
  EXPECT_NE(Read(root / "sum.txt").find("line 3: [Cap.Ans:0001]: expected 0001\t+4.0"), std::string::npos)
      << Read(root / "sum.txt");
}

}  // namespace
