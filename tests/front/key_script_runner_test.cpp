// Playing key scripts: the tokens that become keys, directives, capture tokens, the file
// set of a script, calls and returns, the run log, and what is refused to keep users' files.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "front/headless/key_script_runner.h"

namespace {

namespace fs = std::filesystem;

// The key table given to the runner: one code, a tab and a name per line. Only names listed here
// are keys, so [nokey] is unknown and the unbracketed "abc" is a key.
const char kKeys[] =
    "11\t[1]\n12\t[2]\n13\t[3]\n14\t[+]\n35\t[AC]\n61\t[SHIFT]\n42\t[sin]\n20\tabc\n"
    "78\t[Cap.Ans]\n79\t[Cap.Screen]\n7A\t[Cap.Other]\n";

void Write(const fs::path& path, const std::string& bytes) {
  // Parent folders are created first, and any existing file is replaced.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class ScriptFolder : public ::testing::Test {
 protected:
  // Records go in the temporary folder and errors in its Errors folder. The target turns each
  // packet's code into its name from the runner's table, or into "bad packet" when PacketCode is
  // negative.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.path().toStdString();
    runner_.keyCodeBytes = kKeys;
    runner_.batchName = "batch";
    runner_.recordFolder = root_.string();
    runner_.errorFolder = (root_ / "Errors").string();
    runner_.target = [this](const KeyPacket& packet) {
      const int code = PacketCode(packet);
      keys_.push_back(code < 0 ? "bad packet" : runner_.Keys().names[static_cast<std::size_t>(code)]);
    };
  }

  // Every step of a batch over `target`: the names of the keys sent, then the last outcome.
  std::vector<std::string> Play(const fs::path& target) {
    runner_.targetPath = target.string();
    std::vector<std::string> events;
    keys_.clear();
    int outcome = runner_.RunEvaluationBatch();
    // The 1000-step cap stops a runaway script from hanging the test. kKeySent is 1, as the loops
    // in later tests compare the outcome with 1.
    for (int steps = 0; outcome == KeyScriptRunner::kKeySent && steps < 1000; ++steps) {
      AfterKey();
      outcome = runner_.Step();
    }
    events = keys_;
    events.push_back("outcome " + std::to_string(outcome));
    // Only a stopped run has its files closed here.
    if (outcome == KeyScriptRunner::kStopped) runner_.CloseAll();
    return events;
  }
  std::vector<std::string> PlayText(const std::string& script, int errorMode = 0) {
    // Each call replaces s.key and sets the error mode, where 0 is the default.
    Write(root_ / "s.key", script);
    runner_.ErrorMode = errorMode;
    return Play(root_ / "s.key");
  }

  // What the owner does once a key has been taken: a capture asked for is recorded as a
  // line of its number and the script's line number.
  void AfterKey() {
    if (!runner_.captureRequested()) return;
    char line[32];
    // The line is the answer number padded to four digits, a tab and "line" with the script's line
    // number, written to the current script's answers replay file.
    std::snprintf(line, sizeof line, "%04d\tline %d\n", runner_.answerNumber(), runner_.lineNumber());
    runner_.File(KeyScriptRunner::kReplayAnswers).Write(line);
  }

  // The temporary folder is declared before the runner, so it is removed only after the runner has
  // been destroyed.
  QTemporaryDir dir_;
  fs::path root_;
  KeyScriptRunner runner_;
  std::vector<std::string> keys_;
};

using Events = std::vector<std::string>;

TEST_F(ScriptFolder, TokensDirectivesAndFailures) {
  struct Case {
    const char* what;
    const char* script;
    Events expected;
  };
  // Outcome 2 follows a full run. Every -1 row ends at the first bad token, after the keys before
  // it, and 3 marks a script that sent no key.
  const Case cases[] = {
      {"blanks between tokens are skipped", "[1][2] [+]", {"[1]", "[2]", "[+]", "outcome 2"}},
      {"a tab is not a blank", "\t[1]", {"outcome -1"}},
      {"a loop runs its body count times", "[1]\n#loop 3\n[2]\n[3]\n#loopend\n[+]",
       {"[1]", "[2]", "[3]", "[2]", "[3]", "[2]", "[3]", "[+]", "outcome 2"}},
      {"directives in any case", "#LOOP 2\n[1]\n#LoopEnd", {"[1]", "[1]", "outcome 2"}},
      {"a zero count fails", "#loop 0\n[1]\n#loopend", {"outcome -1"}},
      {"a negative count fails", "#loop -2\n[1]\n#loopend", {"outcome -1"}},
      {"a missing count fails", "#loop\n[1]\n#loopend", {"outcome -1"}},
      {"loops do not nest", "#loop 2\n#loop 2\n#loopend\n#loopend", {"outcome -1"}},
      {"a loop end without a loop fails", "[1]\n#loopend", {"[1]", "outcome -1"}},
      // A script that ends inside a loop cannot be read to its end: even as the batch's last
      // script it stops the batch rather than passing it.
      {"the last script ending inside a loop", "[1]\n#loop 2\n[2]", {"[1]", "[2]", "outcome -1"}},
      {"#pass begins a word that is ignored", "#passing\n[1]", {"[1]", "outcome 2"}},
      {"#break begins a stop point", "[1]\n#breakpoint\n[2]", {"[1]", "outcome -1"}},
      {"a line comment", "[AC] // clears", {"[AC]", "outcome 2"}},
      {"a word, a block comment, a key", "abc/* note */[1]", {"abc", "[1]", "outcome 2"}},
      {"a comment over lines", "[1]/*\n[2]\n*/[3]", {"[1]", "[3]", "outcome 2"}},
      {"a comment end outside a comment", "[1] */ [2]", {"[1]", "outcome -1"}},
      {"the last script ending in a comment", "[1]\n/* [2]", {"[1]", "outcome -1"}},
      {"#stop ends the script", "[1]\n#stop\n[2]", {"[1]", "outcome 2"}},
      {"names are found without case", "[SIN][Sin]", {"[sin]", "[sin]", "outcome 2"}},
      {"a bare capture name has no number", "[Cap.Ans]0001", {"outcome -1"}},
      {"capture numbers use four characters", "[Cap.Ans:001][1]", {"outcome -1"}},
      {"an unknown key stops", "[1][nokey][2]", {"[1]", "outcome -1"}},
      // A script that sends no key checks nothing: it fails.
      {"an empty script", "", {"outcome 3"}},
      {"only comments", "// none\n/* at\nall */", {"outcome 3"}},
      {"only a stop", "#stop\n[1]", {"outcome 3"}},
  };
  // Each row rewrites s.key and plays it as a whole batch.
  for (const Case& c : cases) EXPECT_EQ(PlayText(c.script), c.expected) << c.what;
}

// A directive is the longest name a token begins with, in any case, wherever it stands.
TEST_F(ScriptFolder, DirectivesAreReadByTheirWholeName) {
  // c.key is the callee for the #call row.
  Write(root_ / "c.key", "[2]");
  struct Case {
    const char* what;
    const char* script;
    Events expected;
  };
  const Case cases[] = {
      {"a word that begins with #loopend ends the loop",
       "#loop 2\n[1]\n#LoopEnding\n[2]",
       {"[1]", "[1]", "[2]", "outcome 2"}},
      {"a count right after #loop", "#loop2\n[1]\n#loopend", {"[1]", "[1]", "outcome 2"}},
      {"comments after directives",
       "#loop 2 // twice\n[1]\n#loopend /* done */ [3]",
       {"[1]", "[1]", "[3]", "outcome 2"}},
      {"a loop after a loop",
       "#loop 2\n[1]\n#loopend\n#loop 2\n[2]\n#loopend",
       {"[1]", "[1]", "[2]", "[2]", "outcome 2"}},
      {"a count above the most fails", "#loop 10001\n[1]\n#loopend", {"outcome -1"}},
      {"#loopend on the last line without a line end",
       "#loop 3\n[1]\n#loopend",
       {"[1]", "[1]", "[1]", "outcome 2"}},
      {"#call on the last line", "[1]\n#CALL c.key", {"[1]", "[2]", "outcome 2"}},
      {"#stop on the last line", "[1]\n#stop", {"[1]", "outcome 2"}},
      {"#pass on the last line", "[1]\n#pass", {"[1]", "outcome 2"}},
      {"an unknown #word is a key name", "[1]\n#jump 3\n[2]", {"[1]", "outcome -1"}},
      {"a directive inside a word is none", "[1]\nabc#stop\n[2]", {"[1]", "outcome -1"}},
  };
  // The rows use the same s.key file as the test above.
  for (const Case& c : cases) EXPECT_EQ(PlayText(c.script), c.expected) << c.what;
}

TEST_F(ScriptFolder, SkippingModesReadOnAndEndAScriptThatCannotReadOn) {
  struct Case {
    const char* what;
    const char* script;
    int mode;
    Events expected;
  };
  const Case cases[] = {
      // Read on, but a script with a token skipped is no pass.
      {"an unknown key is skipped", "[1][nokey][2]", 2, {"[1]", "[2]", "outcome 3"}},
      {"a loop end without a loop is passed", "#loopend\n[1]", 3, {"[1]", "outcome 3"}},
      // Reading on would find the same "*/" forever: the script ends, flagged, and is reported.
      {"a stray comment end", "[1] */ [2]\n[3]", 4, {"[1]", "outcome 3"}},
      {"mode 1 stops as 0 does", "[nokey][1]", 1, {"outcome -1"}},
  };
  // Modes 2 to 4 read past the bad token, while mode 1 stops as mode 0 does.
  for (const Case& c : cases) EXPECT_EQ(PlayText(c.script, c.mode), c.expected) << c.what;
}

TEST_F(ScriptFolder, CaptureTokensSetNumbersMarksAndNotes) {
  struct Case {
    const char* token;
    int answer;
    unsigned long long screen;
    int other;
    bool answerMark, screenMark, otherMark;
    const char* note;
  };
  const Case cases[] = {
      {"[Cap.Ans:0001]", 1, 0, 0, false, false, false, ""},
      {"[Cap.Ans:0001]*", 1, 0, 0, true, false, false, ""},
      {"[Cap.Ans:0042]**", 42, 0, 0, true, false, false, ""},
      {"[Cap.Ans: -12]", -12, 0, 0, false, false, false, ""},
      {"[Cap.Screen:0012](upper half)", 0, 12, 0, false, false, false, "(upper half)"},
      {"[Cap.Screen:9999]*", 0, 9999, 0, false, true, false, ""},
      {"[Cap.Other:0003]*", 0, 0, 3, false, false, true, ""},
  };
  for (const Case& c : cases) {
    // Played in full, a capture token sends one key between [1] and [2]: four events with the
    // outcome. Played by hand below, the getters are read right after that key.
    ASSERT_EQ(PlayText(std::string("[1]\n") + c.token + "\n[2]").size(), 4u) << c.token;
    Write(root_ / "s.key", std::string(c.token) + "\n[1]");
    runner_.targetPath = (root_ / "s.key").string();
    // The capture token is the first line, so the run's first key is the capture, and its request
    // and numbers can be read at once.
    ASSERT_EQ(runner_.RunEvaluationBatch(), KeyScriptRunner::kKeySent) << c.token;
    EXPECT_TRUE(runner_.captureRequested()) << c.token;
    EXPECT_EQ(runner_.answerNumber(), c.answer) << c.token;
    EXPECT_EQ(runner_.screenNumber(), c.screen) << c.token;
    EXPECT_EQ(runner_.otherNumber(), c.other) << c.token;
    EXPECT_EQ(runner_.answerMark(), c.answerMark) << c.token;
    EXPECT_EQ(runner_.screenMark(), c.screenMark) << c.token;
    EXPECT_EQ(runner_.otherMark(), c.otherMark) << c.token;
    EXPECT_EQ(runner_.screenNote(), c.note) << c.token;
    // The next key clears the request.
    EXPECT_EQ(runner_.Step(), KeyScriptRunner::kKeySent);
    EXPECT_FALSE(runner_.captureRequested()) << c.token;
    // The batch was not played to its end, so its files are closed by hand.
    runner_.CloseAll();
  }
}

TEST_F(ScriptFolder, AOneShotMarkHoldsForItsOwnCaptureOnly) {
  Write(root_ / "s.key", "[Cap.Screen:0001]*\n[Cap.Screen:0002](lower half)\n[Cap.Ans:0003]*\n[Cap.Ans:0004]\n");
  runner_.targetPath = (root_ / "s.key").string();
  std::vector<bool> marks;
  for (int outcome = runner_.RunEvaluationBatch(); outcome == 1; outcome = runner_.Step())
    marks.push_back(runner_.lineNumber() <= 2 ? runner_.screenMark() : runner_.answerMark());
  EXPECT_EQ(marks, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ScriptFolder, TheShiftFlagTogglesAndAnyOtherKeyClearsIt) {
  Write(root_ / "s.key", "[SHIFT][SHIFT][SHIFT][1]");
  runner_.targetPath = (root_ / "s.key").string();
  std::vector<bool> flags;
  for (int outcome = runner_.RunEvaluationBatch(); outcome == 1; outcome = runner_.Step())
    flags.push_back(runner_.shiftFlag());
  // [SHIFT] flips the flag on each press and [1] clears it; lastCode is the table code of the last
  // key, "11" for [1].
  EXPECT_EQ(flags, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(runner_.lastCode(), "11");
}

TEST_F(ScriptFolder, ACalledScriptHasItsOwnFilesAndTheCallerAppendsToItsOwn) {
  // The blanks around the callee's name are trimmed, and the callee is found relative to the
  // caller's folder.
  Write(root_ / "main.key", "[Cap.Ans:0001]\n#call  sub/callee.key  \n[Cap.Ans:0002]\n#call sub/callee.key\n");
  Write(root_ / "sub" / "callee.key", "[Cap.Ans:0007]\n");
  EXPECT_EQ(Play(root_ / "main.key"),
            (Events{"[Cap.Ans]", "[Cap.Ans]", "[Cap.Ans]", "[Cap.Ans]", "outcome 2"}));
  // The caller's answers file keeps both of its own captures, even though the callee ran in
  // between.
  EXPECT_EQ(Read(root_ / "main_replay.ans"), "0001\tline 1\n0002\tline 3\n");
  // Emptied at each call: only the second call's capture is left.
  EXPECT_EQ(Read(root_ / "sub" / "callee_replay.ans"), "0007\tline 1\n");
  const std::string log = Read(root_ / "main.txt");
  // The run log begins with the script's path and, on the next line, a header with the start time;
  // the elapsed-time label also appears.
  EXPECT_EQ(log.rfind((root_ / "main.key").string() + "\n再生開始日時：", 0), 0u) << log;
  EXPECT_NE(log.find("実行に要した時間："), std::string::npos) << log;
  const std::string calleeLog = Read(root_ / "sub" / "callee.txt");
  EXPECT_EQ(calleeLog.rfind((root_ / "sub" / "callee.key").string() + "\n", 0), 0u) << calleeLog;
  // Empty capture files are removed when the files are closed.
  EXPECT_FALSE(fs::exists(root_ / "main_replay.other"));
  EXPECT_FALSE(fs::exists(root_ / "main_replay.cpi"));
}

TEST_F(ScriptFolder, ARunLogWithInjectedTimes) {
  using namespace std::chrono;
  // 2 March 2026 23:30:00 UTC, then 25 h 1 min 5 s later.
  const auto start = sys_days{year{2026} / 3 / 2} + hours(23) + minutes(30);
  system_clock::time_point now = start + milliseconds(400);
  runner_.clock = [&] { return now; };
  // gmtime_r stands in for local time, so the expected text does not depend on the machine's time
  // zone.
  runner_.localTime = [](std::time_t t) {
    std::tm fields{};
    gmtime_r(&t, &fields);
    return fields;
  };
  Write(root_ / "s.key", "[1]");
  runner_.targetPath = (root_ / "s.key").string();
  ASSERT_EQ(runner_.RunEvaluationBatch(), KeyScriptRunner::kKeySent);
  // The clock moves 25 h 1 min 4.6 s from the first reading, since it started 400 ms past the
  // whole second. The log shows the start without the 400 ms and the time taken as 05 seconds.
  now = start + hours(25) + minutes(1) + seconds(5);
  ASSERT_EQ(runner_.Step(), KeyScriptRunner::kBatchPassed);
  EXPECT_EQ(Read(root_ / "s.txt"), (root_ / "s.key").string() +
                                       "\n再生開始日時：2026/03/02  23:30:00\n\n"
                                       "\n再生終了日時：2026/03/04  00:31:05\n実行に要した時間：25時間01分05秒\n");
}

TEST_F(ScriptFolder, UsersFilesAreNeverOverwritten) {
  struct Case {
    const char* what;
    const char* script;   // the script's file name
    const char* foreign;  // a user's file where the tool would write
  };
  const Case cases[] = {
      {"notes beside the script", "x.key", "x.txt"},
      {"a user's file at a replay name", "x.key", "x_replay.ans"},
      {"a user's file at the screens replay name", "x.key", "x_replay.cpi"},
      {"a script named like its own run log", "x.txt", "x.txt"},
  };
  // In every case the run must stop before any key is sent, leave the user's file byte for byte as
  // it was, and name that file's path in the error.
  for (const Case& c : cases) {
    fs::remove_all(root_ / "u");
    Write(root_ / "u" / c.script, "[1]\n");
    // When the script is named like its own run log, the file to keep is the script itself.
    const std::string before = c.foreign == std::string(c.script) ? "[1]\n" : "my own notes\n";
    Write(root_ / "u" / c.foreign, before);
    runner_.targetPath = (root_ / "u" / c.script).string();
    keys_.clear();
    EXPECT_EQ(runner_.RunEvaluationBatch(), KeyScriptRunner::kStopped) << c.what;
    runner_.CloseAll();
    EXPECT_TRUE(keys_.empty()) << c.what;
    EXPECT_EQ(Read(root_ / "u" / c.foreign), before) << c.what;
    EXPECT_NE(runner_.lastError().find((root_ / "u" / c.foreign).string()), std::string::npos)
        << c.what << ": " << runner_.lastError();
  }
  // What the tool wrote itself is emptied and written again.
  fs::remove_all(root_ / "u");
  // The replay file already holds a line in the format AfterKey writes. Unlike the notes files
  // above, it is emptied and written again, so after two plays only the new capture is left.
  Write(root_ / "u" / "y.key", "[Cap.Ans:0001]\n");
  Write(root_ / "u" / "y_replay.ans", "0005\tline 9\n");
  EXPECT_EQ(Play(root_ / "u" / "y.key").back(), "outcome 2");
  EXPECT_EQ(Play(root_ / "u" / "y.key").back(), "outcome 2");
  EXPECT_EQ(Read(root_ / "u" / "y_replay.ans"), "0001\tline 1\n");
}

TEST_F(ScriptFolder, AFileHeldByAnotherRunCannotBeOpened) {
  Write(root_ / "s.key", "[1]");
  LockedFile other;
  // Another holder keeps one of the runner's output files open for read and write, so the run
  // stops; once that file is closed, the same runner starts.
  ASSERT_TRUE(other.Open((root_ / "s_replay.other").string(), LockedFile::Mode::ReadWrite));
  runner_.targetPath = (root_ / "s.key").string();
  EXPECT_EQ(runner_.RunEvaluationBatch(), KeyScriptRunner::kStopped);
  runner_.CloseAll();
  other.Close();
  EXPECT_EQ(runner_.RunEvaluationBatch(), KeyScriptRunner::kKeySent);
}

TEST_F(ScriptFolder, CallsNestDeeperThanSixteenFail) {
  // The script calls itself forever: the limit allows kMaxCallDepth + 1 scripts, each sending [1],
  // before the next call fails.
  Write(root_ / "self.key", "[1]\n#call self.key\n");
  const Events events = Play(root_ / "self.key");
  ASSERT_EQ(events.size(), static_cast<std::size_t>(KeyScriptRunner::kMaxCallDepth + 2));
  EXPECT_EQ(events.back(), "outcome -1");
  EXPECT_EQ(Events(events.begin(), events.end() - 1), Events(KeyScriptRunner::kMaxCallDepth + 1, "[1]"));
  const std::string limit = "over the limit of 16 scripts called within calls";
  // The run log notes the failing line with its directive, and lastError names the script that
  // made the call.
  EXPECT_NE(Read(root_ / "self.txt").find("line 2: #call self.key: " + limit), std::string::npos)
      << Read(root_ / "self.txt");
  EXPECT_EQ(runner_.lastError(), "#call " + limit + ", in " + (root_ / "self.key").string());
}

TEST_F(ScriptFolder, ACalleeThatCannotBeOpenedFailsTheCall) {
  // A callee that cannot be opened stops the run in mode 0. In mode 2 the run reads on to [2] but
  // ends with outcome 3, and the run log records why.
  EXPECT_EQ(PlayText("[1]\n#call missing.key\n[2]"), (Events{"[1]", "outcome -1"}));
  EXPECT_EQ(PlayText("[1]\n#call missing.key\n[2]", 2), (Events{"[1]", "[2]", "outcome 3"}));
  EXPECT_NE(Read(root_ / "s.txt").find("line 2: #call missing.key: cannot open the script"), std::string::npos);
  // A script that calls itself inside a loop sends no key and stops.
  EXPECT_EQ(PlayText("#loop 2\n#call s.key\n#loopend"), (Events{"outcome -1"}));
}

}  // namespace
