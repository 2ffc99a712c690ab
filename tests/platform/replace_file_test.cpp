/*
 * Checks platform::ReplaceFileContents, platform::IsReadOnlyFile and
 * platform::RemoveLeftoverPartners in a fresh temporary folder. Writes are judged by the returned
 * FileWriteStatus, the target's contents and permission bits, and the folder listing. A write that
 * fails, or is refused for a folder, a FIFO or a read-only file, leaves the old entry and no
 * partial file. The partner cleanup is given a start time and removes only its own leftovers made
 * before it.
 */
#include "platform/replace_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/file_contents.h"
#include "tests/support/file_size_limit.h"

namespace {

namespace fs = std::filesystem;

using dorvelle::test::FileText;

using platform::FileWriteStatus;

// Passes the string's bytes unchanged, reinterpreted as uint8_t and without a terminator.
FileWriteStatus Replace(const fs::path& file, const std::string& text) {
  return platform::ReplaceFileContents(file,
                                       std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  // Directory order is unspecified, so a test that expects several names sorts them first.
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
  ASSERT_EQ(Replace(file, "first, longer contents"), FileWriteStatus::Written);
  ASSERT_EQ(Replace(file, "second"), FileWriteStatus::Written);
  EXPECT_EQ(FileText(file), "second");
  EXPECT_EQ(FolderEntries(Folder()), std::vector<std::string>{"data.bin"});
}

TEST_F(ReplaceFileTest, AWriteThatFailsHalfwayKeepsTheOldFile) {
  const fs::path file = Folder() / "data.bin";
  ASSERT_EQ(Replace(file, "old contents"), FileWriteStatus::Written);
  // 64 KiB is far beyond the 4096 given to the limit, and the braces end the limit's scope before
  // the old file is read back.
  const std::string large(64 * 1024, 'x');
  {
    dorvelle::test::FileSizeLimit limit(4096);
    EXPECT_EQ(Replace(file, large), FileWriteStatus::Failed);
  }
  EXPECT_EQ(FileText(file), "old contents");
  EXPECT_EQ(FolderEntries(Folder()), std::vector<std::string>{"data.bin"}) << "the partial file is removed";
}

TEST_F(ReplaceFileTest, AFolderOrFifoAtTheTargetIsNeverReplaced) {
  fs::create_directory(Folder() / "folder");
  ASSERT_EQ(::mkfifo((Folder() / "fifo").c_str(), 0600), 0);
  for (const char* name : {"folder", "fifo"}) {
    SCOPED_TRACE(name);
    // fs::status only inspects the entry, so taking the type of a FIFO does not wait for a writer.
    const fs::file_type before = fs::status(Folder() / name).type();
    EXPECT_EQ(Replace(Folder() / name, "new"), FileWriteStatus::NotRegular);
    EXPECT_EQ(fs::status(Folder() / name).type(), before);
  }
  EXPECT_EQ(FolderEntries(Folder()).size(), 2u) << "no partner file is left";
}

struct ModeCase {
  const char* what;
  std::optional<fs::perms> before;  // none: no file yet
  FileWriteStatus status;
  fs::perms after;
};

TEST_F(ReplaceFileTest, AReplacedFileKeepsItsPermissionBitsAndAReadOnlyOneIsKept) {
  using enum fs::perms;
  const ModeCase cases[] = {
      {"a new file", std::nullopt, FileWriteStatus::Written, owner_read | owner_write},
      {"0644", owner_read | owner_write | group_read | others_read, FileWriteStatus::Written,
       owner_read | owner_write | group_read | others_read},
      {"0660", owner_read | owner_write | group_read | group_write, FileWriteStatus::Written,
       owner_read | owner_write | group_read | group_write},
      {"0444", owner_read | group_read | others_read, FileWriteStatus::ReadOnly,
       owner_read | group_read | others_read},
      {"0400", owner_read, FileWriteStatus::ReadOnly, owner_read},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = Folder() / "ApplicationData.ini";
    // Removed first, so each case starts either with no file or with one just created with its
    // mode.
    fs::remove(file);
    if (c.before) {
      std::ofstream(file) << "old";
      fs::permissions(file, *c.before);
    }
    EXPECT_EQ(Replace(file, "new"), c.status);
    EXPECT_EQ(fs::status(file).permissions(), c.after);
    EXPECT_EQ(FileText(file), c.status == FileWriteStatus::Written ? "new" : "old");
    EXPECT_EQ(platform::IsReadOnlyFile(file), c.status == FileWriteStatus::ReadOnly);
  }
  EXPECT_EQ(FolderEntries(Folder()), std::vector<std::string>{"ApplicationData.ini"});
}

TEST_F(ReplaceFileTest, OnlyPartnersOfItsOwnNameLeftBeforeTheStartAreRemoved) {
  const fs::path file = Folder() / "UData.mem";
  ASSERT_EQ(Replace(file, "kept"), FileWriteStatus::Written);
  // Copies that people make, partner files of earlier versions, names near the partner's
  // and another file's partner: none of these is ours to remove.
  const std::vector<std::string> kept = {"Other.ini.dorvelle-partial-a1B2c3",
                                         "UData.mem.2024v1",
                                         "UData.mem.a1B2c3",
                                         "UData.mem.backup",
                                         "UData.mem.Backup",
                                         "UData.mem.damaged",
                                         "UData.mem.dorvelle-partial-a1B2c",
                                         "UData.mem.dorvelle-partial-a1B2c!",
                                         "UData.mem.dorvelle-partial-a1B2c3d",
                                         "UData.mem.dorvelle-partial-w1E2r3",
                                         "UData.memdorvelle-partial-a1B2c3"};
  // Only a name made of the file's name, a dot, the partial marker and exactly six letters or
  // digits counts. Five or seven characters, a trailing !, a missing dot or another file's name do
  // not.
  for (const std::string& name : kept) std::ofstream(Folder() / name) << "kept";
  // A folder with a partner's name is not removed.
  fs::create_directory(Folder() / "UData.mem.dorvelle-partial-q1w2e3");
  const fs::path left = Folder() / "UData.mem.dorvelle-partial-z9Y8x7";
  std::ofstream(left) << "left";
  const fs::file_time_type started = fs::file_time_type::clock::now();
  // Dated a minute before started, so it counts as left before the start and is the one entry
  // removed.
  fs::last_write_time(left, started - std::chrono::minutes(1));
  // Written since the start: a save going on now.
  fs::last_write_time(Folder() / "UData.mem.dorvelle-partial-w1E2r3", started + std::chrono::minutes(1));

  // The returned list names exactly what was removed.
  EXPECT_EQ(platform::RemoveLeftoverPartners(file, started), std::vector<fs::path>{left});
  std::vector<std::string> names = FolderEntries(Folder());
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), {"UData.mem", "UData.mem.dorvelle-partial-q1w2e3"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(FileText(file), "kept");
}

TEST_F(ReplaceFileTest, AMissingFolderFails) {
  EXPECT_EQ(Replace(Folder() / "missing" / "data.bin", "x"), FileWriteStatus::Failed);
}

}  // namespace
