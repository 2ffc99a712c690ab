// The evaluation tool's owner on a stand-in calculator: keys handed over by their pairs,
// captures recorded, rerun against their own replay as expected files, and each kind of
// difference failing the script.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "front/headless/evaluation_owner.h"

namespace {

namespace fs = std::filesystem;
using Pair = std::pair<int, int>;

// Creates the parent folders first; bytes are written as they are.
void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Key number "RC" is row R, column C of the key matrix: one bit each.
Pair PairOfKeyNumber(int number) { return {1 << (number / 10 - 1), 1 << (number % 10 - 1)}; }

class OwnerOnAStandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.path().toStdString();
    // Appends an entry for the name abc; the run below reports abc as having no key on the
    // calculator.
    runner_.keyCodeBytes = DefaultScriptKeyCodes() + "20\tabc\n";
    runner_.batchName = "batch";
    runner_.recordFolder = root_.string();
    runner_.errorFolder = (root_ / "Errors").string();
    // Two planes of zeros with one set byte, so a screen capture is not blank; a test can flip
    // bytes to change the screen.
    planes_.assign(2 * EvaluationOwner::kPlaneBytes, 0);
    planes_[100] = 0x5A;
  }

  int Run(const std::string& script, const std::string& name = "s.key") {
    Write(root_ / name, script);
    runner_.targetPath = (root_ / name).string();
    pairs_.clear();
    EvaluationMachine machine;
    machine.key = [this](std::int32_t bKI, std::int32_t bKO) {
      pairs_.emplace_back(bKI, bKO);
      return keyWaits_;
    };
    machine.answer = [this]() -> std::optional<std::string> { return answer_; };
    machine.other = [this] { return other_; };
    machine.screen = [this]() -> std::optional<std::vector<std::uint8_t>> { return planes_; };
    machine.keyTimeout = std::chrono::milliseconds(1500);
    EvaluationOwner owner(runner_, machine);
    return owner.Run(runner_.RunEvaluationBatch());
  }
  // Copies each replay kind that was written over the expected file of that kind.
  void KeepReplayAsExpected(const std::string& base) {
    for (const char* kind : {".ans", ".other", ".cpi"})
      if (fs::exists(root_ / (base + "_replay" + kind)))
        fs::copy_file(root_ / (base + "_replay" + kind), root_ / (base + kind), fs::copy_options::overwrite_existing);
  }
  std::size_t Reports() const {
    // Counts the report files, or 0 when the Errors folder does not exist.
    return fs::exists(root_ / "Errors") ? std::distance(fs::directory_iterator(root_ / "Errors"), {}) : 0;
  }

  QTemporaryDir dir_;
  fs::path root_;
  KeyScriptRunner runner_;
  std::vector<Pair> pairs_;
  bool keyWaits_ = true;
  std::optional<std::string> answer_ = "+3.0000000000000000000000E+000\t+0.0000000000000000000000E+000";
  std::optional<EvaluationMachine::Report> other_ = EvaluationMachine::Report{0x22, "3\\\n"};
  std::vector<std::uint8_t> planes_;
};

TEST_F(OwnerOnAStandIn, KeysArriveAsTheirPairs) {
  EXPECT_EQ(Run("[AC][1][+][2][=][SHIFT][π][Cap.Ans:0001]"), KeyScriptRunner::kBatchPassed);
  // Eight tokens give eight pairs; SHIFT and π are separate keys, and the answer capture presses
  // key 78.
  EXPECT_EQ(pairs_, (std::vector<Pair>{PairOfKeyNumber(35), PairOfKeyNumber(11), PairOfKeyNumber(14),
                                       PairOfKeyNumber(12), PairOfKeyNumber(17), PairOfKeyNumber(61),
                                       PairOfKeyNumber(41), PairOfKeyNumber(78)}));
  EXPECT_EQ(pairs_.back(), Pair(0x40, 0x80));
}

TEST_F(OwnerOnAStandIn, CapturesAreRecordedThenCheckedOnARerun) {
  // "(top)" labels the screen capture, and a trailing * marks a capture that is recorded but not
  // compared.
  const std::string script = "[1][Cap.Ans:0001]\n[Cap.Other:0002]\n[Cap.Screen:0003](top)\n[Cap.Ans:0004]*\n";
  ASSERT_EQ(Run(script), KeyScriptRunner::kBatchPassed);
  // The * mark is written as a third field of its line in the replay.
  EXPECT_EQ(Read(root_ / "s_replay.ans"), "0001\t" + *answer_ + "\n0004\t" + *answer_ + "\t*\n");
  // The marker is written as eight hex digits, and the text is escaped: the backslash is doubled
  // and the line end becomes \x0A.
  EXPECT_EQ(Read(root_ / "s_replay.other"), "0002\t00000022\t3\\\\\\x0A\n");
  // The length 20 is given because the header holds zero bytes; the label follows it, and the raw
  // planes come after that.
  std::string screen("CPI1\x03\0\0\0\0\0\0\0\0\x05\0(top)", 20);
  screen.append(planes_.begin(), planes_.end());
  EXPECT_EQ(Read(root_ / "s_replay.cpi"), screen);

  KeepReplayAsExpected("s");
  // A marked capture is recorded but not compared.
  Write(root_ / "s.ans", "0001\t" + *answer_ + "\n0004\tanything else\n");
  EXPECT_EQ(Run(script), KeyScriptRunner::kBatchPassed);
  EXPECT_EQ(Reports(), 0u);

  struct Change {
    const char* what;
    std::function<void()> apply;
    const char* logged;
  };
  const Change changes[] = {
      {"an answer", [&] { answer_ = "+3.0000000000000000000001E+000\t+0.0000000000000000000000E+000"; },
       "line 1: [Cap.Ans:0001]: expected 0001\t+3.0000000000000000000000E+000"},
      {"a report's marker", [&] { other_->marker = 0x21; },
       "line 2: [Cap.Other:0002]: expected 0002\t00000022\t3\\\\\\x0A, got 0002\t00000021"},
      {"one byte of the screen", [&] { planes_[2000] ^= 1; }, "line 3: [Cap.Screen:0003](top): expected screen 0003"},
      {"no report at all", [&] { answer_.reset(); }, "line 1: [Cap.Ans:0001]: expected a report, got none"},
  };
  // Each change is applied, checked for one failure and one report, then undone so the next change
  // starts from the recorded values.
  for (const Change& change : changes) {
    const auto savedAnswer = answer_;
    const auto savedOther = other_;
    const auto savedPlanes = planes_;
    change.apply();
    // Clearing Errors first makes Reports count only this run's report.
    fs::remove_all(root_ / "Errors");
    EXPECT_EQ(Run(script), KeyScriptRunner::kBatchFailed) << change.what;
    EXPECT_EQ(Reports(), 1u) << change.what;
    EXPECT_NE(Read(root_ / "s.txt").find(change.logged), std::string::npos) << change.what << "\n"
                                                                             << Read(root_ / "s.txt");
    answer_ = savedAnswer;
    other_ = savedOther;
    planes_ = savedPlanes;
  }
}

TEST_F(OwnerOnAStandIn, ExpectedCapturesMissingOrLeftOverFailTheScript) {
  // Two captures are expected and the script makes none, so the failure is reported at the end of
  // the script.
  Write(root_ / "s.ans", "0001\tx\t0\n0002\ty\t0\n");
  EXPECT_EQ(Run("[1]"), KeyScriptRunner::kBatchFailed);
  EXPECT_NE(Read(root_ / "s.txt").find("end of script: expected 2 captures in " + (root_ / "s.ans").string() + ", got 0"),
            std::string::npos);
  Write(root_ / "t.ans", "0001\t" + *answer_ + "\n");
  // One capture is expected and two are made, so the second is reported on its own line as left
  // over.
  EXPECT_EQ(Run("[Cap.Ans:0001][Cap.Ans:0002]", "t.key"), KeyScriptRunner::kBatchFailed);
  EXPECT_NE(Read(root_ / "t.txt").find("line 1: [Cap.Ans:0002]: expected no more captures, got 0002"),
            std::string::npos);
}

TEST_F(OwnerOnAStandIn, ACallKeepsTheCallersCountOfCaptures) {
  Write(root_ / "sub.key", "[Cap.Ans:0009]");
  // sub.key records into its own replay, and main's numbering goes on after the call, so both
  // expected files match on the rerun.
  const std::string script = "[Cap.Ans:0001]\n#call sub.key\n[Cap.Ans:0002]\n";
  ASSERT_EQ(Run(script, "main.key"), KeyScriptRunner::kBatchPassed);
  KeepReplayAsExpected("main");
  KeepReplayAsExpected("sub");
  EXPECT_EQ(Run(script, "main.key"), KeyScriptRunner::kBatchPassed);
  EXPECT_EQ(Reports(), 0u);
}

TEST_F(OwnerOnAStandIn, ANameWithoutAKeyAndACalculatorThatDoesNotWait) {
  // abc is skipped as a failure, not a stop, so [1] and [2] are still sent.
  EXPECT_EQ(Run("[1]\nabc\n[2]"), KeyScriptRunner::kBatchFailed);
  EXPECT_EQ(pairs_, (std::vector<Pair>{PairOfKeyNumber(11), PairOfKeyNumber(12)}));
  EXPECT_NE(Read(root_ / "s.txt").find("line 2: abc: no key of that name on the calculator"), std::string::npos);

  // With the calculator not waiting after a key, the first key times out and the batch stops with
  // only one pair sent.
  keyWaits_ = false;
  EXPECT_EQ(Run("[1][2]"), KeyScriptRunner::kStopped);
  EXPECT_EQ(pairs_.size(), 1u);
  // The files are closed: the run log has its end lines.
  EXPECT_NE(Read(root_ / "s.txt").find("line 1: [1]: the calculator did not answer within 1500 ms\n\n再生終了日時："),
            std::string::npos)
      << Read(root_ / "s.txt");
}

TEST(CaptureTexts, PrintableBytesStayAndOthersAreEscaped) {
  // Printable ASCII stays as it is, a backslash is doubled, every other byte becomes an uppercase
  // \xHH, and empty stays empty.
  const std::pair<std::string, std::string> cases[] = {
      {"Syntax ERROR", "Syntax ERROR"}, {"a\\b", "a\\\\b"}, {std::string("\x01\x7F\xFF\0", 4), "\\x01\\x7F\\xFF\\x00"},
      {"~ }", "~ }"}, {"", ""}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(EscapedCaptureText(bytes), text);
}

TEST(DefaultKeyCodes, TheShippedFileIsTheDefaultTable) {
  std::ifstream in(std::string(DORVELLE_ORACLE_DIR) + "/../../resources/evaltool/keycodes.txt", std::ios::binary);
  std::ostringstream file;
  file << in.rdbuf();
  EXPECT_EQ(file.str(), DefaultScriptKeyCodes());
  ScriptKeyTable table;
  table.Load(DefaultScriptKeyCodes());
  // These are the key numbers used above: 35 for AC, 61 for SHIFT and 78 for the answer capture.
  EXPECT_EQ(table.allClear, 0x35);
  EXPECT_EQ(table.shift, 0x61);
  EXPECT_EQ(table.answerCapture, 0x78);
  EXPECT_EQ(table.screenCapture, 0x88);
  EXPECT_EQ(table.otherCapture, 0x68);
  EXPECT_EQ(table.names[0x91], "[π]");
  EXPECT_EQ(table.names[0x94], "[;]");
}

}  // namespace
