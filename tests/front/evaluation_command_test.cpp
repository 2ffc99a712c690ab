// The command-line evaluation runner on the headless calculator: its usage errors, exit
// statuses and printed lines, fresh RAM per script unless the state is kept, and scripts
// started from the RAM of a memory file.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "front/headless/evaluation_command.h"
#include "front/storage/user_memory_store.h"
#include "runtime/emulator_control.h"
#include "runtime/firmware_thread.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "tests/support/temporary_user_folders.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

const char kThree[] = "+3.0000000000000000000000E+000\t+0.0000000000000000000000E+000";

// Splits on '\n' with getline, so a trailing line end adds no empty last entry and back() is the
// last printed line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each test gets its own temporary folder as root_, and the runner's data folder is root_/data.
class EvaluationCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.path().toStdString();
  }
  int Run(const Args& args) {
    // Both streams are emptied before every run, so each check sees only the output of the run
    // just made.
    out_.str("");
    err_.str("");
    return RunEvaluationCommand(args, root_ / "data", out_, err_);
  }
  void Write(const std::string& name, const std::string& bytes) { std::ofstream(root_ / name) << bytes; }
  // Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  QTemporaryDir dir_;
  fs::path root_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(EvaluationCommand, UsageErrors) {
  // Every argument list here is malformed: no target, an unknown flag, a bad or zero option value,
  // two targets, or a flag at the end with no value after it.
  const Args cases[] = {{},
                        {"--bogus", "x.key"},
                        {"--error-mode", "9", "x.key"},
                        {"--error-mode", "2x", "x.key"},
                        {"--key-timeout", "0", "x.key"},
                        {"a.key", "b.key"},
                        {"--keys"},
                        {"x.key", "--memory"}};
  for (const Args& args : cases) {
    // The first argument names the failing case; the empty list names nothing.
    EXPECT_EQ(Run(args), kEvaluationUsageError) << (args.empty() ? "" : args[0]);
    // A usage error prints the usage text on the error stream and nothing on the output stream.
    EXPECT_NE(err_.str().find("usage: dorvelle_eval"), std::string::npos);
    EXPECT_EQ(out_.str(), "");
  }
}

TEST_F(EvaluationCommand, ExitStatusesAndPrintedLines) {
  Write("keys.key", "[OK][1][+][2][=]\n");
  // With --out, the batch file goes into that folder (checked below), and a lone script prints its
  // PASS line and then the tally.
  EXPECT_EQ(Run({"--out", (root_ / "out").string(), (root_ / "keys.key").string()}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "PASS " + (root_ / "keys.key").string() + "\n1 passed, 0 failed\n");
  EXPECT_TRUE(fs::exists(root_ / "out" / "EvaluationTool.efl"));

  Write("unknown.key", "[OK][nokey]\n");
  // An unknown key name stops the script, and a stopped batch exits with 2 rather than 1.
  EXPECT_EQ(Run({(root_ / "unknown.key").string()}), 2);
  EXPECT_NE(out_.str().find("STOPPED " + (root_ / "unknown.key").string()), std::string::npos);
  EXPECT_NE(err_.str().find("[nokey]: no key of that name"), std::string::npos) << err_.str();
  EXPECT_EQ(Lines(out_.str()).back(), "0 passed, 1 failed") << "the stopped script counts";
  // Without --out, the batch file lands under the data folder's EvaluationTool folder.
  EXPECT_TRUE(fs::exists(root_ / "data" / "EvaluationTool" / "EvaluationTool.efl"));

  Write("right.key", "[OK][1][+][2][=][Cap.Ans:0001]\n");
  // The expected file for right.key holds 3, which the sum gives; wrong.ans holds 4, so that
  // script fails and the batch exits with 1.
  Write("right.ans", std::string("0001\t") + kThree + "\n");
  Write("wrong.key", "[OK][1][+][2][=][Cap.Ans:0001]\n");
  Write("wrong.ans", "0001\t+4.0000000000000000000000E+000\t+0.0000000000000000000000E+000\n");
  // The list names its scripts without folders; they are printed with root_ in front, so names are
  // taken from the list's own folder.
  Write("rows.lst", "right.key\nwrong.key\n");
  EXPECT_EQ(Run({"--batch", "rows", "--out", (root_ / "out").string(), (root_ / "rows.lst").string()}), 1);
  const std::string printed = out_.str();
  // rfind(…, 0) == 0 is a starts-with test, because the report name goes on past the prefix
  // checked here.
  EXPECT_EQ(printed.rfind("PASS " + (root_ / "right.key").string() + "\nFAIL " + (root_ / "wrong.key").string() +
                              "\nreport: " + (root_ / "out" / "Errors").string() + "/darevuvad_errors_",
                          0),
            0u)
      << printed;
  // The last 19 characters are exactly "1 passed, 1 failed\n".
  EXPECT_EQ(printed.substr(printed.size() - 19), "1 passed, 1 failed\n");
  // With --batch rows, the batch file is named rows.efl and holds the list's path on one line.
  EXPECT_EQ(Read(root_ / "out" / "rows.efl"), (root_ / "rows.lst").string() + "\n");
}

// A script that calls itself ends at the limit, which the stop names; the script that was
// stopped counts as failed beside those that ended.
TEST_F(EvaluationCommand, TheCallLimitIsNamedAndTheStoppedScriptCounted) {
  Write("right.key", "[OK][1]\n");
  Write("self.key", "[1]\n#call self.key\n");
  Write("both.lst", "right.key\nself.key\n");
  // Exit 2 because one script stopped, even though right.key passed.
  EXPECT_EQ(Run({(root_ / "both.lst").string()}), 2);
  const std::string self = (root_ / "self.key").string();
  const std::string limit = "over the limit of 16 scripts called within calls";
  const std::vector<std::string> lines = Lines(out_.str());
  // At least five lines are required before indexing: PASS, STOPPED, the reason, the report line
  // and the tally.
  ASSERT_GE(lines.size(), 5u) << out_.str();
  EXPECT_EQ(lines[0], "PASS " + (root_ / "right.key").string());
  EXPECT_EQ(lines[1], "STOPPED " + self);
  // The stop's reason follows the STOPPED line, indented two spaces and prefixed by its line
  // number.
  EXPECT_EQ(lines[2], "  line 2: #call self.key: " + limit);
  EXPECT_EQ(lines.back(), "1 passed, 1 failed");
  EXPECT_NE(err_.str().find("#call " + limit + ", in " + self + " (line 2 of " + self + ")"),
            std::string::npos)
      << err_.str();
}

TEST_F(EvaluationCommand, EachScriptStartsOnFreshRamUnlessTheStateIsKept) {
  Write("sum.key", "[OK][1][+][2][=]\n");
  Write("ans.key", "[Cap.Ans:0001]\n");
  Write("both.lst", "sum.key\nans.key\n");
  // No ans.ans exists, so the capture is only recorded and the run passes; on fresh RAM the
  // recorded answer is not 3.
  ASSERT_EQ(Run({(root_ / "both.lst").string()}), 0) << err_.str();
  EXPECT_EQ(Read(root_ / "ans_replay.ans").find(kThree), std::string::npos) << Read(root_ / "ans_replay.ans");
  // --keep-state carries sum.key's RAM into ans.key, so the capture now records the 3 it left.
  ASSERT_EQ(Run({"--keep-state", (root_ / "both.lst").string()}), 0) << err_.str();
  EXPECT_EQ(Read(root_ / "ans_replay.ans"), std::string("0001\t") + kThree + "\n");
}

// One case: a trace label, the script text, the line its error is reported at, and the reason
// expected in the message.
struct UnreadableScript {
  const char* what;
  const char* text;
  int line;
  const char* why;
};

// The right answer of the "wrong" script is 3: its capture fails.
constexpr UnreadableScript kUnreadableScripts[] = {
    {"a comment never closed", "[OK][1]\n/* from here\non\n", 2, "/* is never closed by */"},
    {"a failing script, then a comment never closed", "[OK][1][+][2][=][Cap.Ans:0001]\n/*\n", 2,
     "/* is never closed by */"},
    {"a loop never ended", "[OK]\n#loop 2\n[1]\n", 2, "#loop has no #loopend"},
    {"a loop of too many runs", "[OK]\n#loop 10001\n[1]\n#loopend\n", 2, "#loop needs a count from 1 to 10000"},
    {"a loop of no runs", "#loop 0\n[1]\n#loopend\n", 1, "#loop needs a count from 1 to 10000"},
    {"a stray end of comment", "[OK][1]\n*/\n", 2, "*/ without /*"},
};

// Each unreadable script is run directly, as the only entry of a list and after a passing script
// in a list, and every way must stop with exit 2.
TEST_F(EvaluationCommand, AScriptThatCannotBeReadToItsEndStopsTheBatchAloneOrListed) {
  // bad.ans expects 4 where the script gives 3, so the second case also has a failing capture; the
  // read error still stops the script rather than just failing it.
  Write("bad.ans", "0001\t+4.0000000000000000000000E+000\t+0.0000000000000000000000E+000\n");
  Write("right.key", "[OK][1]\n");
  Write("alone.lst", "bad.key\n");
  Write("last.lst", "right.key\nbad.key\n");
  for (const UnreadableScript& c : kUnreadableScripts) {
    SCOPED_TRACE(c.what);
    Write("bad.key", c.text);
    const std::string bad = (root_ / "bad.key").string();
    for (const char* target : {"bad.key", "alone.lst", "last.lst"}) {
      SCOPED_TRACE(target);
      EXPECT_EQ(Run({(root_ / target).string()}), 2);
      EXPECT_NE(out_.str().find("STOPPED " + bad + "\n"), std::string::npos) << out_.str();
      EXPECT_NE(err_.str().find(std::string(c.why) + " (line " + std::to_string(c.line) + " of " + bad + ")"),
                std::string::npos)
          << err_.str();
    }
  }
  // In a mode that reads on after an error the script fails instead, and the batch goes on.
  Write("bad.key", kUnreadableScripts[0].text);
  // Mode 2 reads past the error, so the script gets FAIL, the batch exits with 1 and the run still
  // reaches bad.key after right.key.
  EXPECT_EQ(Run({"--error-mode", "2", (root_ / "last.lst").string()}), 1);
  EXPECT_NE(out_.str().find("FAIL " + (root_ / "bad.key").string()), std::string::npos) << out_.str();
}

// Bytes from a fixed seed, none of which is a blank, a line end, or starts a comment, a
// bracket token or a directive: each line is one word token, and none names a key.
std::string WordTokenLines(int lines, std::size_t length) {
  // The fixed seed gives the same bytes on every run; only the low byte of each draw is used.
  std::mt19937 generator(64);
  std::string bytes;
  for (int line = 0; line < lines; ++line) {
    for (std::size_t i = 0; i < length;) {
      const char c = static_cast<char>(generator() & 0xFF);
      // The range 0x09 to 0x0D covers tab, '\n' and '\r'; a rejected byte is drawn again without
      // advancing i, so every line has exactly length bytes.
      if ((c >= 0x09 && c <= 0x0D) || c == ' ' || c == '[' || c == '/' || c == '*' || c == '#') continue;
      bytes += c;
      ++i;
    }
    bytes += '\n';
  }
  return bytes;
}

// Unlike WordTokenLines, nothing is filtered out, so line ends, brackets and directive or comment
// starts may all appear.
std::string RandomBytes(std::size_t count) {
  std::mt19937 generator(4096);
  std::string bytes;
  while (bytes.size() < count) bytes += static_cast<char>(generator() & 0xFF);
  return bytes;
}

// Rejects control bytes other than '\n', and DEL; bytes from 0x80 up are not rejected by this
// check.
bool AllPrintable(const std::string& text) {
  for (const char c : text)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F) return false;
  return true;
}

TEST_F(EvaluationCommand, AScriptThatSkippedATokenOrSentNoKeyIsNoPassInAnyMode) {
  // 64 lines of 63 bytes plus a line end each is 64 × 64 = 4096 bytes.
  Write("tokens.key", WordTokenLines(64, 63));  // 4 KB
  Write("random.key", RandomBytes(4096));
  // The other-report capture gets the right value and is followed by a #call of a script that does
  // not exist.
  Write("call.key", "[OK][1][+][2][=][Cap.Other:0001]\n#call Missing.key\n");
  Write("call.other", "0001\tFFFF0006\t3\n");  // the sum is right
  Write("empty.key", "");
  Write("comments.key", "// nothing to press\n/* nor\nhere */\n");
  const std::string missingCall =
      "#call Missing.key: cannot open the script " + (root_ / "Missing.key").string();
  struct Case {
    const char* script;
    int stopLine;                    // where modes 0 and 1 stop; 0: they do not (or anywhere, -1)
    std::vector<std::string> named;  // problems said in every mode
  };
  const Case cases[] = {
      {"tokens.key", 1, {}},
      {"random.key", -1, {}},
      {"call.key", 2, {"line 2: " + missingCall}},
      {"empty.key", 0, {"no keys"}},
      {"comments.key", 0, {"no keys"}},
  };
  for (const Case& c : cases) {
    for (int mode = 0; mode <= 4; ++mode) {
      SCOPED_TRACE(std::string(c.script) + " in mode " + std::to_string(mode));
      const std::string script = (root_ / c.script).string();
      // Only modes 0 and 1 stop, and only for a case with a stop line; every other run reads to
      // the end and fails, so the exit code is 1.
      const bool stops = c.stopLine != 0 && mode < 2;
      EXPECT_EQ(Run({"--error-mode", std::to_string(mode), script}), stops ? 2 : 1);
      const std::string printed = out_.str();
      // The first printed line gives the status and the script's full path.
      EXPECT_EQ(printed.rfind((stops ? "STOPPED " : "FAIL ") + script + "\n", 0), 0u) << printed;
      EXPECT_TRUE(AllPrintable(printed) && AllPrintable(err_.str())) << "no raw bytes of the script";
      const std::vector<std::string> lines = Lines(printed);
      // The report's path is on the second-to-last line, just before the tally, so at least three
      // lines are needed.
      ASSERT_GE(lines.size(), 3u);
      ASSERT_EQ(lines[lines.size() - 2].rfind("report: ", 0), 0u) << printed;
      // substr(8) drops the eight characters of "report: ", leaving the path.
      const std::string report = Read(lines[lines.size() - 2].substr(8));
      EXPECT_NE(report.find("> " + script + "</a>"), std::string::npos) << report;
      for (const std::string& problem : c.named) {
        // Each problem appears on its own two-space-indented line in the output, and ends with
        // <br> in the report.
        EXPECT_NE(printed.find("\n  " + problem + "\n"), std::string::npos) << printed;
        EXPECT_NE(report.find(problem + "<br>"), std::string::npos) << report;
      }
      if (stops) {
        // For random.key (-1) the stop line is unknown, so only "(line " is looked for.
        const std::string line = c.stopLine > 0 ? std::to_string(c.stopLine) + " " : "";
        EXPECT_NE(err_.str().find("(line " + line), std::string::npos) << err_.str();
        continue;
      }
      // Every line of tokens.key is one unknown word, so all 64 should be reported as skipped.
      const bool skipsLines = std::string(c.script) == "tokens.key";
      if (skipsLines) {
        // Every line's token, each on a line of its own, in the output and in the report.
        for (int line = 1; line <= 64; ++line) {
          const std::string said = "  line " + std::to_string(line) + ": ";
          const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            // "; skipped" is 9 characters; size > 9 requires text between the line prefix and that
            // suffix.
            return l.rfind(said, 0) == 0 && l.size() > 9 && l.substr(l.size() - 9) == "; skipped";
          });
          EXPECT_NE(at, lines.end()) << said << printed;
        }
        std::size_t inReport = 0;
        // Counts the matches one by one, each search starting just past the last match.
        for (std::size_t at = report.find("; skipped<br>"); at != std::string::npos;
             at = report.find("; skipped<br>", at + 1))
          ++inReport;
        EXPECT_EQ(inReport, 64u);
      }
      // Of these cases only call.key sends keys, so every other case must also say "no keys".
      if (std::string(c.script) != "call.key") {
        EXPECT_NE(printed.find("\n  no keys\n"), std::string::npos) << printed;
      }
    }
  }
}

TEST_F(EvaluationCommand, ABinaryTokenIsShownEscapedAndCut) {
  // The token is 8 leading bytes, 100 DEL bytes and the closing bracket: 109 bytes, the count the
  // message gives.
  Write("binary.key", std::string("[\x01\x1B[2J\xFF\xFE", 8) + std::string(100, '\x7F') + "]\n");
  EXPECT_EQ(Run({(root_ / "binary.key").string()}), 2);
  // Control and high bytes, ESC included, appear as \xHH escapes while printable ones stay as they
  // are, and the shown text is cut before the 100 DELs end.
  EXPECT_NE(err_.str().find("[\\x01\\x1B[2J\\xFF\\xFE\\x7F"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("... (109 bytes): no key of that name"), std::string::npos) << err_.str();
  EXPECT_TRUE(AllPrintable(out_.str() + err_.str()));
}

TEST_F(EvaluationCommand, AnOversizedTokenIsShownCut) {
  // "[" plus 100000 x's plus "]" is the 100002 bytes named below.
  Write("long.key", "[OK][" + std::string(100000, 'x') + "]\n");
  EXPECT_EQ(Run({(root_ / "long.key").string()}), 2);
  // The message stays under 1000 bytes even though the token is far longer.
  EXPECT_LT(err_.str().size(), 1000u);
  EXPECT_NE(err_.str().find("... (100002 bytes): no key of that name"), std::string::npos) << err_.str();
  EXPECT_LT(Read(root_ / "long.txt").size(), 2000u) << "nor in the run log";
}

// A run returning at all shows the FIFO was not opened for reading, since such an open blocks
// until something writes to it.
TEST_F(EvaluationCommand, AFolderOrFifoInPlaceOfAFileIsReportedAndNotRead) {
  Write("keys.key", "[OK][1]\n");
  fs::create_directory(root_ / "folder");
  ASSERT_EQ(::mkfifo((root_ / "fifo").c_str(), 0600), 0);
  Write("folder.lst", "folder\n");
  for (const char* entry : {"folder", "fifo"}) {
    SCOPED_TRACE(entry);
    const std::string path = (root_ / entry).string();
    // Each input that takes a path is tried in turn: the key-code file, the script and the memory
    // file, each with its own message.
    const struct {
      Args args;
      std::string said;
    } cases[] = {
        {{"--keys", path, (root_ / "keys.key").string()}, "cannot read the key-code file " + path},
        {{path}, "cannot open the script " + path},
        {{"--memory", path, (root_ / "keys.key").string()}, "cannot use the memory file " + path},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(Run(c.args), 2) << c.said;
      EXPECT_NE(err_.str().find(c.said), std::string::npos) << err_.str();
    }
  }
  // A list entry that is a folder stops the batch with the same message as a folder given
  // directly.
  EXPECT_EQ(Run({(root_ / "folder.lst").string()}), 2);
  EXPECT_NE(err_.str().find("cannot open the script " + (root_ / "folder").string()), std::string::npos)
      << err_.str();
  // Both entries must be left as they were.
  EXPECT_TRUE(fs::is_directory(root_ / "folder"));
  EXPECT_TRUE(fs::is_fifo(root_ / "fifo"));
}

// Set by the test to let StuckAfterOneKey return.
std::atomic<bool> StuckReleased{false};

// Waits for one key like the calculator, then calculates without end, as on damaged RAM.
void StuckAfterOneKey() {
  emu::HostMailbox.Request = emu::RequestKeyWait;
  emu::WaitTicks(4000);
  while (!StuckReleased) std::this_thread::yield();
}

TEST_F(EvaluationCommand, ACalculatorThatNeverComesBackStopsTheBatch) {
  StuckReleased = false;
  // Both settings are restored at the end of the test, so later tests get the normal firmware
  // routine and stop bound.
  emu::SetStopBound(std::chrono::milliseconds(100));
  emu::SetFirmwareMainRoutine(StuckAfterOneKey);
  Write("variable.key", "[VARIABLE]\n[1]\n");
  const std::string script = (root_ / "variable.key").string();
  EXPECT_EQ(Run({"--key-timeout", "1", script}), 2);
  const std::string why = "[VARIABLE]: the calculator did not answer within 1 second";
  EXPECT_EQ(out_.str().rfind("STOPPED " + script + "\n  line 1: " + why + "\nreport: ", 0), 0u) << out_.str();
  EXPECT_NE(err_.str().find(why + " (line 1 of " + script + ")"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("the calculator does not respond"), std::string::npos) << err_.str();
  EXPECT_TRUE(emu::MachineStuck());

  // Once released, the routine returns; the loop polls every 5 ms for up to 10 seconds until the
  // machine is no longer stuck.
  StuckReleased = true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (emu::MachineStuck() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(emu::MachineStuck());
  emu::SetFirmwareMainRoutine(nullptr);
  emu::SetStopBound(emu::DefaultStopBound);
}

class EvaluationCommandWithMemory : public dorvelle::test::TemporaryUserFolders {
 protected:
  // The memory reader can be replaced per run; it defaults to ReadEvaluationMemory, and the data
  // folder is Root()/eval.
  int Run(const Args& args, const MemoryFileReader& reader = ReadEvaluationMemory) {
    out_.str("");
    err_.str("");
    return RunEvaluationCommand(args, Root() / "eval", out_, err_, reader);
  }
  void Write(const std::string& name, const std::string& bytes) { std::ofstream(Root() / name) << bytes; }
  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(EvaluationCommandWithMemory, ScriptsStartFromTheSavedRamAndTheFileStaysAsItWas) {
  Write("sum.key", "[OK][1][+][2][=]\n");
  Write("ans.key", "[Cap.Ans:0001]\n");
  ASSERT_EQ(Run({(Root() / "sum.key").string()}), 0) << err_.str();
  SaveUserMemory();  // the RAM the calculator was left with: Ans = 3
  const fs::path saved = Root() / "saved.mem";
  // The copy sits outside the data folder, and its bytes are kept to show later that the run did
  // not change it.
  fs::copy_file(ExpectedDataFolder() / "UData.mem", saved);
  const std::string file = Read(saved);

  // --memory starts ans.key from the saved RAM, so the capture records the 3 that sum.key left.
  ASSERT_EQ(Run({"--memory", saved.string(), (Root() / "ans.key").string()}), 0) << err_.str();
  EXPECT_EQ(Read(Root() / "ans_replay.ans"), std::string("0001\t") + kThree + "\n");
  EXPECT_EQ(Read(saved), file);

  // The same script without --memory starts on cleared RAM and records something other than 3.
  ASSERT_EQ(Run({(Root() / "ans.key").string()}), 0) << err_.str();
  EXPECT_EQ(Read(Root() / "ans_replay.ans").find(kThree), std::string::npos) << "cleared RAM without --memory";
}

TEST_F(EvaluationCommandWithMemory, AnUnusableMemoryFileIsRefusedForItsReasonBeforeAnyScript) {
  Write("sum.key", "[OK][1][+][2][=]\n");
  Write("ans.key", "[Cap.Ans:0001]\n");
  ASSERT_EQ(Run({(Root() / "sum.key").string()}), 0) << err_.str();
  SaveUserMemory();
  std::string flipped = Read(ExpectedDataFolder() / "UData.mem");
  flipped[100] = static_cast<char>(flipped[100] ^ 0x01);  // in the saved RAM
  Write("flipped.mem", flipped);
  fs::copy_file(ExpectedDataFolder() / "UData.mem", Root() / "saved.mem");
  Write("garbage.mem", std::string(20000, 'x'));
  fs::create_directory(Root() / "folder.mem");
  ASSERT_EQ(::mkfifo((Root() / "fifo.mem").c_str(), 0600), 0);
  // The comma expression first creates an empty huge.mem and then yields its path for the resize
  // to 1 GiB.
  fs::resize_file((Write("huge.mem", ""), Root() / "huge.mem"), 1ull << 30);  // sparse: nothing is written
  // The same file, read by a program of another name.
  const MemoryFileReader otherProgram = [](const fs::path& file) {
    QCoreApplication::setApplicationName(QStringLiteral("dorvelle_other"));
    MemoryFileRam ram = ReadEvaluationMemory(file);
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    return ram;
  };
  struct Case {
    const char* file;
    const char* reason;
    MemoryFileReader reader;
  };
  const Case cases[] = {
      {"missing.mem", "no such file", ReadEvaluationMemory},
      {"folder.mem", "not a regular file", ReadEvaluationMemory},
      {"fifo.mem", "not a regular file", ReadEvaluationMemory},
      {"huge.mem", "too large", ReadEvaluationMemory},
      {"flipped.mem", "damaged: its checksum does not match", ReadEvaluationMemory},
      {"garbage.mem", "damaged: its checksum does not match", ReadEvaluationMemory},
      {"saved.mem", "not a memory file of this program", otherProgram},
      {"saved.mem", "no reader of memory files", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::string file = (Root() / c.file).string();
    // Removing the replay first lets the check below show that ans.key never ran.
    fs::remove(Root() / "ans_replay.ans");
    EXPECT_EQ(Run({"--memory", file, (Root() / "ans.key").string()}, c.reader), 2);
    // The refusal is the whole error output: one line naming the file and the reason, with nothing
    // printed before any script.
    EXPECT_EQ(err_.str(), "cannot use the memory file " + file + " (" + c.reason + ")\n");
    EXPECT_EQ(out_.str(), "");
    EXPECT_FALSE(fs::exists(Root() / "ans_replay.ans"));
  }
  // The file refused for the other program is good for this one.
  EXPECT_EQ(Run({"--memory", (Root() / "saved.mem").string(), (Root() / "ans.key").string()}), 0) << err_.str();
}

}  // namespace
