// dorvelle_eval when the files of its run cannot be written, as on a full disk: the program
// itself, started under a file size limit of 0, names every file it could not write and exits
// 2 whatever the scripts' results, so that a failing script never reads as a pass.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What one run of the program left behind: its exit code and all it wrote to standard output and
// error. Both texts are kept so that a failing expectation can print them.
struct Finished {
  int exitCode;
  std::string out;
  std::string err;
};

// Runs the program on `script` with its output folder at root/out. XDG_DATA_HOME and
// XDG_CONFIG_HOME point under root, so whatever it reads or writes there stays in the temporary
// folder. With `limited`, only the child runs under a file size limit of 0, so every write that
// would grow a file fails.
Finished RunProgram(const fs::path& root, const std::string& script, bool limited) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString((root / "data").string()));
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((root / "config").string()));
  program.setProcessEnvironment(environment);
  if (limited) {
    // The modifier runs in the child after fork and before exec, so the test process keeps its own
    // limit. Only the soft limit drops to 0. getrlimit comes first so that setrlimit, which sets
    // both limits, leaves the hard limit as it was.
    program.setChildProcessModifier([] {
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = 0;
      setrlimit(RLIMIT_FSIZE, &limit);
    });
  }
  program.start(QStringLiteral(DORVELLE_EVAL_PATH),
                {QStringLiteral("--out"), QString::fromStdString((root / "out").string()),
                 QString::fromStdString((root / script).string())});
  // These are EXPECT and not ASSERT so that a hung or killed run still returns what it printed,
  // and the case's own expectations can show it.
  EXPECT_TRUE(program.waitForFinished(60000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  return {program.exitCode(), program.readAllStandardOutput().toStdString(),
          program.readAllStandardError().toStdString()};
}

TEST(EvaluationProgram, FilesThatCannotBeWrittenAreNamedAndEndTheRunWithStatusTwo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const fs::path root = dir.path().toStdString();
  // Both scripts press the same keys. Their expected captures differ only in the last field, 4
  // against 3, so without the limit one script fails and the other passes.
  for (const char* name : {"Wrong", "Right"})
    std::ofstream(root / (std::string(name) + ".key")) << "[OK][1][+][2][=][Cap.Other:0001]\n";
  std::ofstream(root / "Wrong.other") << "0001\tFFFF0006\t4\n";
  std::ofstream(root / "Right.other") << "0001\tFFFF0006\t3\n";
  // Used twice: as the prefix of the error report's expected message, and in the final check that
  // no report was left there.
  const std::string errors = (root / "out" / "Errors").string();
  struct Case {
    const char* script;
    bool limited;
    int exitCode;
    const char* verdict;
    std::vector<std::string> unwritten;
  };
  // Without the limit the status follows the verdict (1 for FAIL, 0 for PASS) and nothing is
  // reported unwritten. Under the limit both scripts give 2 and FAIL. The error report's line ends
  // at a file-name prefix, because each line only has to occur as a substring.
  const Case cases[] = {
      {"Wrong.key", false, 1, "FAIL", {}},
      {"Right.key", false, 0, "PASS", {}},
      {"Wrong.key",
       true,
       2,
       "FAIL",
       {"could not write the error report: " + errors + "/darevuvad_errors_",
        "could not write the run log: " + (root / "Wrong.txt").string() + " (File too large)",
        "could not write the other captures: " + (root / "Wrong_replay.other").string(),
        "could not write the batch record: " + (root / "out" / "EvaluationTool.efl").string()}},
      // Captures that could not be kept cannot be counted against the expected ones: no pass.
      {"Right.key",
       true,
       2,
       "FAIL",
       {"could not write the run log: " + (root / "Right.txt").string() + " (File too large)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + (c.limited ? " under the limit" : ""));
    // Each case starts without an out folder, so a file left by an earlier case can neither
    // satisfy nor spoil the next one.
    fs::remove_all(root / "out");
    const Finished run = RunProgram(root, c.script, c.limited);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    // rfind(x, 0) == 0 is a starts-with test: standard output must begin with the verdict, a space
    // and the script's full path.
    EXPECT_EQ(run.out.rfind(std::string(c.verdict) + " " + (root / c.script).string() + "\n", 0), 0u)
        << run.out;
    // Each expected line may appear anywhere in standard error, in any order. With none expected,
    // any "could not write" at all fails the case.
    for (const std::string& line : c.unwritten) EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
    if (c.unwritten.empty()) {
      EXPECT_EQ(run.err.find("could not write"), std::string::npos) << run.err;
    }
    if (c.limited) {
      EXPECT_EQ(run.out.find("report: "), std::string::npos) << "an empty report is not offered";
      EXPECT_TRUE(!fs::exists(errors) || fs::is_empty(errors)) << "nor left behind";
    }
  }
}

}  // namespace
