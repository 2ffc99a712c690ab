// A profile that is no file of ours: every accessor refuses it without waiting for a FIFO's
// writer or reading gigabytes, reads give their fallbacks and nothing is written.
#include "platform/app_profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>

#include "tests/support/temporary_user_folders.h"

namespace {

namespace fs = std::filesystem;

// Each case names itself in what, which SCOPED_TRACE then shows, and make builds the unusable
// thing at the path it is given.
struct RefusedProfileCase {
  const char* what;
  std::function<void(const fs::path&)> make;
};

class AppProfileTest : public dorvelle::test::TemporaryUserFolders {};

TEST_F(AppProfileTest, AProfileThatCannotBeUsedIsNeitherReadNorReplaced) {
  const RefusedProfileCase cases[] = {
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
      {"a sparse 2 GB file",
       [](const fs::path& f) {
         // The file holds the very section and keys read below, so getting the fallbacks -7 and
         // "none" shows the file was refused rather than parsed; resize_file then extends it to 2
         // << 30 = 2147483648 bytes.
         std::ofstream(f) << "[TORRIVAN]\nPOS_TOP=5\nR_VER=2.01\n";
         fs::resize_file(f, std::uintmax_t{2} << 30);
       }},
  };
  const platform::AppProfile profile(QStringLiteral("QUELD\\NIMBRO\\VELQUIST"));
  ASSERT_EQ(profile.FilePath(), ProfileFile());
  for (const RefusedProfileCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case left at the path, since a FIFO, a folder and a file cannot be
    // made over one another.
    fs::remove_all(ProfileFile());
    fs::create_directories(ProfileFile().parent_path());
    c.make(ProfileFile());
    // lstat does not follow a link, and the mode, inode, size and modification time it records
    // would change if any write below replaced or touched the entry.
    struct stat before {};
    ASSERT_EQ(::lstat(ProfileFile().c_str(), &before), 0);
    EXPECT_EQ(profile.ReadInt(QStringLiteral("TORRIVAN"), QStringLiteral("POS_TOP"), -7), -7);
    EXPECT_EQ(profile.ReadString(QStringLiteral("TORRIVAN"), QStringLiteral("R_VER"), QStringLiteral("none")),
              QStringLiteral("none"));
    EXPECT_FALSE(profile.WriteInt(QStringLiteral("TORRIVAN"), QStringLiteral("POS_TOP"), 1));
    EXPECT_FALSE(
        profile.WriteString(QStringLiteral("TORRIVAN"), QStringLiteral("R_VER"), QStringLiteral("3")));
    EXPECT_FALSE(profile.WriteInts(QStringLiteral("TORRIVAN"), {{QStringLiteral("M_DISPPOS_X1"), 1}}));
    struct stat after {};
    ASSERT_EQ(::lstat(ProfileFile().c_str(), &after), 0);
    EXPECT_EQ(
        std::tie(after.st_mode, after.st_ino, after.st_size, after.st_mtim.tv_sec, after.st_mtim.tv_nsec),
        std::tie(before.st_mode, before.st_ino, before.st_size, before.st_mtim.tv_sec,
                 before.st_mtim.tv_nsec));
  }
}

}  // namespace
