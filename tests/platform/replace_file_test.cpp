#include "platform/replace_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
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

TEST_F(ReplaceFileTest, AMissingFolderFails) {
  EXPECT_FALSE(platform::ReplaceFileContents(Folder() / "missing" / "data.bin", Bytes("x")));
}

}  // namespace
