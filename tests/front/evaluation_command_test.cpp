// The command-line evaluation runner on the headless calculator: its usage errors, exit
// statuses and printed lines, fresh RAM per script unless the state is kept, and scripts
// started from the RAM of a memory file.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "front/evaluation_command.h"
#include "front/user_memory_store.h"
#include "tests/support/temporary_user_folders.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

const char kThree[] = "+3.0000000000000000000000E+000\t+0.0000000000000000000000E+000";

class EvaluationCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.path().toStdString();
  }
  int Run(const Args& args) {
    out_.str("");
    err_.str("");
    return RunEvaluationCommand(args, root_ / "data", out_, err_);
  }
  void Write(const std::string& name, const std::string& bytes) { std::ofstream(root_ / name) << bytes; }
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
  const Args cases[] = {{},
                        {"--bogus", "x.key"},
                        {"--error-mode", "9", "x.key"},
                        {"--error-mode", "2x", "x.key"},
                        {"--key-timeout", "0", "x.key"},
                        {"a.key", "b.key"},
                        {"--keys"},
                        {"x.key", "--memory"}};
  for (const Args& args : cases) {
    EXPECT_EQ(Run(args), kEvaluationUsageError) << (args.empty() ? "" : args[0]);
    EXPECT_NE(err_.str().find("usage: dorvelle_eval"), std::string::npos);
    EXPECT_EQ(out_.str(), "");
  }
}

TEST_F(EvaluationCommand, ExitStatusesAndPrintedLines) {
  Write("keys.key", "[OK][1][+][2][=]\n");
  EXPECT_EQ(Run({"--out", (root_ / "out").string(), (root_ / "keys.key").string()}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "PASS " + (root_ / "keys.key").string() + "\n1 passed, 0 failed\n");
  EXPECT_TRUE(fs::exists(root_ / "out" / "EvaluationTool.efl"));

  Write("unknown.key", "[OK][nokey]\n");
  EXPECT_EQ(Run({(root_ / "unknown.key").string()}), 2);
  EXPECT_NE(out_.str().find("STOPPED " + (root_ / "unknown.key").string()), std::string::npos);
  EXPECT_NE(err_.str().find("[nokey]: no key of that name"), std::string::npos) << err_.str();
  EXPECT_TRUE(fs::exists(root_ / "data" / "EvaluationTool" / "EvaluationTool.efl"));

  Write("right.key", "[OK][1][+][2][=][Cap.Ans:0001]\n");
  Write("right.ans", std::string("0001\t") + kThree + "\n");
  Write("wrong.key", "[OK][1][+][2][=][Cap.Ans:0001]\n");
  Write("wrong.ans", "0001\t+4.0000000000000000000000E+000\t+0.0000000000000000000000E+000\n");
  Write("rows.lst", "right.key\nwrong.key\n");
  EXPECT_EQ(Run({"--batch", "rows", "--out", (root_ / "out").string(), (root_ / "rows.lst").string()}), 1);
  const std::string printed = out_.str();
  EXPECT_EQ(printed.rfind("PASS " + (root_ / "right.key").string() + "\nFAIL " + (root_ / "wrong.key").string() +
                              "\nreport: " + (root_ / "out" / "Errors").string() + "/darevuvad_errors_",
                          0),
            0u)
      << printed;
  EXPECT_EQ(printed.substr(printed.size() - 19), "1 passed, 1 failed\n");
  EXPECT_EQ(Read(root_ / "out" / "rows.efl"), (root_ / "rows.lst").string() + "\n");
}

TEST_F(EvaluationCommand, EachScriptStartsOnFreshRamUnlessTheStateIsKept) {
  Write("sum.key", "[OK][1][+][2][=]\n");
  Write("ans.key", "[Cap.Ans:0001]\n");
  Write("both.lst", "sum.key\nans.key\n");
  ASSERT_EQ(Run({(root_ / "both.lst").string()}), 0) << err_.str();
  EXPECT_EQ(Read(root_ / "ans_replay.ans").find(kThree), std::string::npos) << Read(root_ / "ans_replay.ans");
  ASSERT_EQ(Run({"--keep-state", (root_ / "both.lst").string()}), 0) << err_.str();
  EXPECT_EQ(Read(root_ / "ans_replay.ans"), std::string("0001\t") + kThree + "\n");
}

class EvaluationCommandWithMemory : public dorvelle::test::TemporaryUserFolders {
 protected:
  int Run(const Args& args, const MemoryFileReader& reader = ReadUserMemoryRam) {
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
  fs::copy_file(ExpectedDataFolder() / "UData.mem", saved);
  const std::string file = Read(saved);

  ASSERT_EQ(Run({"--memory", saved.string(), (Root() / "ans.key").string()}), 0) << err_.str();
  EXPECT_EQ(Read(Root() / "ans_replay.ans"), std::string("0001\t") + kThree + "\n");
  EXPECT_EQ(Read(saved), file);

  ASSERT_EQ(Run({(Root() / "ans.key").string()}), 0) << err_.str();
  EXPECT_EQ(Read(Root() / "ans_replay.ans").find(kThree), std::string::npos) << "cleared RAM without --memory";
}

TEST_F(EvaluationCommandWithMemory, AnUnusableMemoryFileStopsBeforeAnyScript) {
  Write("ans.key", "[Cap.Ans:0001]\n");
  Write("garbage.mem", std::string(20000, 'x'));
  struct Case {
    const char* what;
    std::string file;
    MemoryFileReader reader;
  };
  const Case cases[] = {
      {"no such file", (Root() / "missing.mem").string(), ReadUserMemoryRam},
      {"not a memory file", (Root() / "garbage.mem").string(), ReadUserMemoryRam},
      {"no reader", (Root() / "garbage.mem").string(), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run({"--memory", c.file, (Root() / "ans.key").string()}, c.reader), 2) << c.what;
    EXPECT_EQ(err_.str(), "cannot read the memory file " + c.file +
                              " (missing, damaged, not a regular file, or not one of this program)\n")
        << c.what;
    EXPECT_EQ(out_.str(), "") << c.what;
    EXPECT_FALSE(fs::exists(Root() / "ans_replay.ans")) << c.what;
  }
}

}  // namespace
