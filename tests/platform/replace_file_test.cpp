#include "platform/replace_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/file_contents.h"
#include "tests/support/file_size_limit.h"

namespace {

namespace fs = std::filesystem;

using dorvelle::test::FileText;

std::span<const uint8_t> Bytes(const std::string& text) {
  return std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

class ReplaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  fs::path Folder() const { return fs::path(dir_.path().toStdString()); }

  QTemporaryDir dir_;
};

TEST_F(ReplaceFileTest, CreatesAndReplacesLeavingNothingElseBehind) {
  const fs::path file = Folder() / "data.bin";
  ASSERT_TRUE(platform::ReplaceFileContents(file, Bytes("first, longer contents")));
  ASSERT_TRUE(platform::ReplaceFileContents(file, Bytes("second")));
  EXPECT_EQ(FileText(file), "second");
  EXPECT_EQ(FolderEntries(Folder()), std::vector<std::string>{"data.bin"});
}

TEST_F(ReplaceFileTest, AWriteThatFailsHalfwayKeepsTheOldFile) {
  const fs::path file = Folder() / "data.bin";
  ASSERT_TRUE(platform::ReplaceFileContents(file, Bytes("old contents")));
  const std::string large(64 * 1024, 'x');
  {
    dorvelle::test::FileSizeLimit limit(4096);
    EXPECT_FALSE(platform::ReplaceFileContents(file, Bytes(large)));
  }
  EXPECT_EQ(FileText(file), "old contents");
  EXPECT_EQ(FolderEntries(Folder()), std::vector<std::string>{"data.bin"}) << "the partial file is removed";
}

TEST_F(ReplaceFileTest, AFolderOrFifoAtTheTargetIsNeverReplaced) {
  fs::create_directory(Folder() / "folder");
  ASSERT_EQ(::mkfifo((Folder() / "fifo").c_str(), 0600), 0);
  for (const char* name : {"folder", "fifo"}) {
    SCOPED_TRACE(name);
    const fs::file_type before = fs::status(Folder() / name).type();
    EXPECT_FALSE(platform::ReplaceFileContents(Folder() / name, Bytes("new")));
    EXPECT_EQ(fs::status(Folder() / name).type(), before);
  }
  EXPECT_EQ(FolderEntries(Folder()).size(), 2u) << "no partner file is left";
}

TEST_F(ReplaceFileTest, OnlyThePartnersThatACrashLeftAreRemoved) {
  const fs::path file = Folder() / "UData.mem";
  ASSERT_TRUE(platform::ReplaceFileContents(file, Bytes("kept")));
  for (const char* name : {"UData.mem.a1B2c3", "UData.mem.XXXXXX", "Other.ini.a1B2c3"})
    std::ofstream(Folder() / name) << "left";
  // Not of the partner's shape, or not a file: none of these is ours to remove.
  for (const char* name : {"UData.mem.damaged", "UData.mem.a1B2c", "UData.mem.a1B2c!"})
    std::ofstream(Folder() / name) << "kept";
  fs::create_directory(Folder() / "UData.mem.folder");
  fs::create_directory(Folder() / "UData.mem.q1w2e3");
  platform::RemoveLeftoverPartners(file);
  std::vector<std::string> names = FolderEntries(Folder());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Other.ini.a1B2c3", "UData.mem", "UData.mem.a1B2c", "UData.mem.a1B2c!",
                                             "UData.mem.damaged", "UData.mem.folder", "UData.mem.q1w2e3"}));
  EXPECT_EQ(FileText(file), "kept");
}

TEST_F(ReplaceFileTest, AMissingFolderFails) {
  EXPECT_FALSE(platform::ReplaceFileContents(Folder() / "missing" / "data.bin", Bytes("x")));
}

}  // namespace
