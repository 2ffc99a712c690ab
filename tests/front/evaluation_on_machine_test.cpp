// A key script played on the real firmware thread with fresh RAM: its answer capture
// recorded, then the rerun checked against that replay, and a changed expectation caught.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "front/evaluation_owner.h"
#include "runtime/host_mailbox.h"
#include "runtime/host_report.h"
#include "tests/support/machine_harness.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The calculator as the headless runner meets it: one key per key wait; the answer report
// read from the report area, which is cleared before the capture key so that a report left
// from before cannot pass for this one.
EvaluationMachine HarnessMachine(dorvelle::test::MachineHarness& machine) {
  EvaluationMachine calculator;
  calculator.key = [&machine](std::int32_t bKI, std::int32_t bKO) {
    emu::HostMailbox.ReportArea.fill(0);
    machine.PressPair(bKI, bKO);
    return machine.WaitUntilIdle();
  };
  calculator.answer = [&machine]() -> std::optional<std::string> {
    constexpr std::size_t TextSize = emu::ReportNumberTextSize;
    constexpr std::uint8_t Head[] = {0x40, 0x00, 0x43, 0x09};
    const auto& area = emu::HostMailbox.ReportArea;
    if (!std::equal(std::begin(Head), std::end(Head), area.begin()) || area[4 + TextSize] != 0x09) return {};
    const auto text = [&](std::size_t at) {
      const auto* p = reinterpret_cast<const char*>(area.data() + at);
      return std::string(p, strnlen(p, TextSize));
    };
    return text(4) + "\t" + text(5 + TextSize);
  };
  calculator.other = [] { return std::optional<EvaluationMachine::Report>(); };
  calculator.screen = [] { return std::optional<std::vector<std::uint8_t>>(); };
  return calculator;
}

TEST(EvaluationOnTheMachine, AnAnswerCaptureRecordedThenChecked) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const fs::path root = dir.path().toStdString();
  std::ofstream(root / "sum.key") << "[OK] // leave the mode menu\n[1][+][2][=]\n[Cap.Ans:0001]\n";

  const auto play = [&] {
    dorvelle::test::MachineHarness machine;
    machine.Start();
    EXPECT_TRUE(machine.WaitUntilIdle());
    KeyScriptRunner runner;
    runner.keyCodeBytes = DefaultScriptKeyCodes();
    runner.targetPath = (root / "sum.key").string();
    runner.batchName = "batch";
    runner.recordFolder = root.string();
    runner.errorFolder = (root / "Errors").string();
    EvaluationOwner owner(runner, HarnessMachine(machine));
    const int outcome = owner.Run(runner.RunEvaluationBatch());
    machine.Stop();
    return outcome;
  };

  ASSERT_EQ(play(), KeyScriptRunner::kBatchPassed);
  // 3 in the report-number form: sign, 23 significant digits, a three-digit exponent.
  const std::string replay = Read(root / "sum_replay.ans");
  EXPECT_EQ(replay, "0001\t+3.0000000000000000000000E+000\t+0.0000000000000000000000E+000\n");

  fs::copy_file(root / "sum_replay.ans", root / "sum.ans");
  EXPECT_EQ(play(), KeyScriptRunner::kBatchPassed);
  EXPECT_FALSE(fs::exists(root / "Errors") && !fs::is_empty(root / "Errors"));

  std::string changed = replay;
  changed[6] = '4';
  std::ofstream(root / "sum.ans", std::ios::binary | std::ios::trunc) << changed;
  EXPECT_EQ(play(), KeyScriptRunner::kBatchFailed);
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "Errors"), {}), 1);
  EXPECT_NE(Read(root / "sum.txt").find("line 3: [Cap.Ans:0001]: expected 0001\t+4.0"), std::string::npos)
      << Read(root / "sum.txt");
}

}  // namespace
