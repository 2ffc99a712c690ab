// Batches of key scripts: lists, the batch record, and the error report with its name
// from the clock and its links read back by Python's HTML parser.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "front/headless/key_script_runner.h"

namespace {

namespace fs = std::filesystem;

// Parent folders are created first, and binary mode keeps the bytes, CR LF included, exactly as
// given.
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

// An absent folder gives an empty list, since directory_iterator throws on a folder that does not
// exist.
std::vector<fs::path> Files(const fs::path& folder) {
  std::vector<fs::path> files;
  if (fs::exists(folder))
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  return files;
}

class Batch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.path().toStdString();
    // Two key codes, one per line with a tab after each code; the scripts below use only [1] and
    // [2].
    runner_.keyCodeBytes = "11\t[1]\n12\t[2]\n";
    runner_.batchName = "night";
    runner_.recordFolder = root_.string();
    runner_.errorFolder = (root_ / "Errors").string();
    // Every key packet the runner sends is counted.
    runner_.target = [this](const KeyPacket&) { ++keys_; };
    // Scripts whose path holds "bad" end with their error flag set.
    runner_.onScriptEnded = [this] {
      if (runner_.scriptPath().find("bad") != std::string::npos) runner_.SetScriptError();
      ended_.push_back(runner_.scriptPath());
    };
  }

  int Run(const fs::path& target) {
    runner_.targetPath = target.string();
    keys_ = 0;
    ended_.clear();
    // Each Step sends at most one key, so the runner is stepped until an outcome other than
    // kKeySent.
    int outcome = runner_.RunEvaluationBatch();
    while (outcome == KeyScriptRunner::kKeySent) outcome = runner_.Step();
    return outcome;
  }

  QTemporaryDir dir_;
  fs::path root_;
  KeyScriptRunner runner_;
  int keys_ = 0;
  std::vector<std::string> ended_;
};

TEST_F(Batch, ListsNameScriptsRelativeToTheirFolderOrWhole) {
  Write(root_ / "a" / "one.key", "[1]");
  Write(root_ / "b" / "two.key", "[2][2]");
  Write(root_ / "three.key", "[1]");
  // Entries are taken relative to the list's folder or, when absolute, as given; blank lines are
  // skipped and CR LF is accepted. Four keys come from one [1], three [1] and two [2][2].
  Write(root_ / "a" / "set.LST", "one.key\n\n../three.key\r\n" + (root_ / "b" / "two.key").string() + "\n");
  EXPECT_EQ(Run(root_ / "a" / "set.LST"), KeyScriptRunner::kBatchPassed);
  EXPECT_EQ(keys_, 4);
  // The path is kept as listed, with .. left in place.
  EXPECT_EQ(ended_, (std::vector<std::string>{(root_ / "a" / "one.key").string(),
                                              (root_ / "a" / ".." / "three.key").string(),
                                              (root_ / "b" / "two.key").string()}));
  // No script failed: no report, but the record names the list.
  EXPECT_TRUE(Files(root_ / "Errors").empty());
  // The record holds the path that was run, list or script, followed by a newline.
  EXPECT_EQ(Read(root_ / "night.efl"), (root_ / "a" / "set.LST").string() + "\n");

  // Not a list: run as one script.
  Write(root_ / "old.lst.bak", "[1]");
  // Only the last extension decides whether a file is a list, and it may be upper case, as set.LST
  // shows.
  EXPECT_EQ(Run(root_ / "old.lst.bak"), KeyScriptRunner::kBatchPassed);
  EXPECT_EQ(keys_, 1);
  EXPECT_EQ(Read(root_ / "night.efl"), (root_ / "old.lst.bak").string() + "\n");
}

TEST_F(Batch, AListNamingAMissingScriptDoesNotStart) {
  Write(root_ / "one.key", "[1]");
  Write(root_ / "set.lst", "one.key\nmissing.key\n");
  // The whole list is checked before any key: a missing entry stops it with no record and no
  // report, and the error names the missing path.
  EXPECT_EQ(Run(root_ / "set.lst"), KeyScriptRunner::kNotStarted);
  EXPECT_EQ(keys_, 0);
  EXPECT_FALSE(fs::exists(root_ / "night.efl"));
  EXPECT_TRUE(Files(root_ / "Errors").empty());
  EXPECT_NE(runner_.lastError().find((root_ / "missing.key").string()), std::string::npos);

  Write(root_ / "empty.lst", "\n\n");
  EXPECT_EQ(Run(root_ / "empty.lst"), KeyScriptRunner::kNotStarted);
  EXPECT_TRUE(Files(root_ / "Errors").empty());

  // A missing single script fails its first step.
  EXPECT_EQ(Run(root_ / "nothing.key"), KeyScriptRunner::kStopped);
  runner_.CloseAll();
  EXPECT_EQ(Read(root_ / "night.efl"), (root_ / "nothing.key").string() + "\n");
}

TEST_F(Batch, TheBatchNameIsAPlainFileName) {
  Write(root_ / "one.key", "[1]");
  // A batch name that is empty, . or .., or that holds a slash is refused before any key or
  // record.
  for (const char* name : {"", ".", "..", "../night", "sub/night"}) {
    runner_.batchName = name;
    EXPECT_EQ(Run(root_ / "one.key"), KeyScriptRunner::kNotStarted) << name;
    EXPECT_EQ(keys_, 0) << name;
  }
  for (const fs::path& folder : {root_, root_.parent_path()})
    for (const fs::path& file : Files(folder)) EXPECT_NE(file.extension(), ".efl") << file;
}

TEST_F(Batch, TheReportLinksEachFailedScriptToItsFolder) {
  // A folder named like the script, and a path with the characters HTML and URLs treat apart.
  const fs::path odd = root_ / "r<&'\"ésumé" / "bad.key" / "bad.key";
  const fs::path plain = root_ / "bad_one.key";
  Write(odd, "[1]");
  Write(plain, "[2]");
  Write(root_ / "good.key", "[1]");
  Write(root_ / "set.lst", odd.string() + "\ngood.key\nbad_one.key\n");
  EXPECT_EQ(Run(root_ / "set.lst"), KeyScriptRunner::kBatchFailed);
  const std::vector<fs::path> reports = Files(root_ / "Errors");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(runner_.keptReport(), reports[0].string());
  // The report must begin with this exact doctype and charset line.
  EXPECT_EQ(Read(reports[0]).rfind("<!DOCTYPE html><meta charset=\"utf-8\">\n", 0), 0u);

  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(DORVELLE_ORACLE_DIR "/report_links.py"), QString::fromStdString(reports[0].string())});
  ASSERT_TRUE(python.waitForFinished(30000));
  const std::string links = python.readAllStandardOutput().toStdString();
  // The helper prints scheme, folder with a trailing slash and script path for each link; only the
  // two failed scripts get one, in list order.
  EXPECT_EQ(links, "file\t" + odd.parent_path().string() + "/\t" + odd.string() + "\n" + "file\t" +
                       root_.string() + "/\t" + plain.string() + "\n")
      << python.readAllStandardError().toStdString();
}

TEST_F(Batch, AWorkerThreadTakesTheFirstStepAndTheOwnerTheRest) {
  Write(root_ / "one.key", "[1][2]");
  runner_.targetPath = (root_ / "one.key").string();
  std::thread::id keyThread;
  runner_.target = [&](const KeyPacket&) { keyThread = std::this_thread::get_id(); };
  int first = KeyScriptRunner::kNotStarted;
  // The worker thread takes the first step and writes its outcome into first before join returns.
  std::thread worker(EvaluationThreadProc, std::ref(runner_), &first);
  const std::thread::id workerId = worker.get_id();
  worker.join();
  EXPECT_EQ(first, KeyScriptRunner::kKeySent);
  // Keys go to target on whichever thread calls Step.
  EXPECT_EQ(keyThread, workerId);
  EXPECT_EQ(runner_.Step(), KeyScriptRunner::kKeySent);
  EXPECT_EQ(keyThread, std::this_thread::get_id());
  EXPECT_EQ(runner_.Step(), KeyScriptRunner::kBatchPassed);
}

TEST_F(Batch, ThePathMirrorFollowsTheScriptsWhileItIsOn) {
  Write(root_ / "one.key", "[1]\n#call two.key\n[1]");
  Write(root_ / "two.key", "[2]");
  Write(root_ / "set.lst", "one.key\n");
  runner_.SetPathMirror(true);
  runner_.targetPath = (root_ / "set.lst").string();
  std::vector<std::string> seen;
  // Outcome 1 is kKeySent here, as the last check shows.
  for (int outcome = runner_.RunEvaluationBatch(); outcome == 1; outcome = runner_.Step())
    seen.push_back(runner_.PathMirror());
  // The mirror follows #call into two.key and back to one.key.
  EXPECT_EQ(seen, (std::vector<std::string>{(root_ / "one.key").string(), (root_ / "two.key").string(),
                                            (root_ / "one.key").string()}));
  // The mirror is emptied once the batch ends.
  EXPECT_EQ(runner_.PathMirror(), "");
  runner_.SetPathMirror(false);
  EXPECT_EQ(runner_.RunEvaluationBatch(), KeyScriptRunner::kKeySent);
  EXPECT_EQ(runner_.PathMirror(), "");
}

TEST(ErrorReportNames, NineHoursAheadOfUtcWhateverTheLocalZone) {
  using namespace std::chrono;
  const auto at = sys_days{year{2026} / 3 / 2} + hours(23) + minutes(30) + milliseconds(7);
  const char* saved = std::getenv("TZ");
  const std::string savedZone = saved ? saved : "";
  for (const char* zone : {"UTC0", "EST5EDT", "NZST-12"}) {
    setenv("TZ", zone, 1);
    tzset();
    // The name uses UTC+9: 23:30:00.007 on 2 March becomes 08:30:00.007 on 3 March, written as
    // date, underscore, then hours to milliseconds.
    EXPECT_EQ(ErrorReportName(at), "darevuvad_errors_20260303_083000007.htm") << zone;
  }
  // TZ is restored so that later tests see the zone they started with.
  if (saved) setenv("TZ", savedZone.c_str(), 1); else unsetenv("TZ");
  tzset();
  // 15:00 on 31 December, nine hours on, rolls the name into the next year.
  EXPECT_EQ(ErrorReportName(sys_days{year{2025} / 12 / 31} + hours(15)), "darevuvad_errors_20260101_000000000.htm");
}

TEST_F(Batch, ATakenReportNameGetsANumber) {
  using namespace std::chrono;
  const auto at = sys_days{year{2026} / 3 / 2} + hours(23) + minutes(30);
  // A fixed clock makes the report name predictable.
  runner_.clock = [at] { return at; };
  Write(root_ / "bad.key", "[1]");
  Write(root_ / "Errors" / "darevuvad_errors_20260303_083000000.htm", "kept");
  EXPECT_EQ(Run(root_ / "bad.key"), KeyScriptRunner::kBatchFailed);
  // A name already taken gets -1 before its extension, and the existing file keeps its contents.
  EXPECT_EQ(runner_.keptReport(), (root_ / "Errors" / "darevuvad_errors_20260303_083000000-1.htm").string());
  EXPECT_EQ(Read(root_ / "Errors" / "darevuvad_errors_20260303_083000000.htm"), "kept");
}

}  // namespace
