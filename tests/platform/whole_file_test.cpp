/*
 * Checks ReadWholeFile with a 1024-byte limit, and IsNonRegularEntry, on one path of each kind.
 * Each case compares the status, the bytes (empty unless Read) and the non-regular answer: a link
 * to a regular file reads through it, a folder and a FIFO are NotRegular, and only the absent path
 * is Missing. A last read shows that the limit itself is allowed.
 */
#include "platform/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::FileReadStatus;

// status is what ReadWholeFile must report; nonRegular is what IsNonRegularEntry must answer for
// the same path.
struct PathCase {
  const char* what;
  fs::path path;
  FileReadStatus status;
  bool nonRegular;
};

TEST(WholeFile, OnlyARegularFileOfPlausibleSizeIsRead) {
  QTemporaryDir dir;
  const fs::path root = dir.path().toStdString();
  std::ofstream(root / "small") << "contents";
  std::ofstream(root / "large") << std::string(1025, 'x');
  fs::create_directory(root / "folder");
  ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);  // no writer: an open that waited would hang
  fs::create_symlink(root / "small", root / "link");
  // A path below a regular file is Unreadable, not Missing, and does not count as non-regular.
  const PathCase cases[] = {
      {"a small file", root / "small", FileReadStatus::Read, false},
      {"a link to it", root / "link", FileReadStatus::Read, false},
      {"a missing file", root / "missing", FileReadStatus::Missing, false},
      {"a file past the limit", root / "large", FileReadStatus::TooLarge, false},
      {"a folder", root / "folder", FileReadStatus::NotRegular, true},
      {"a FIFO", root / "fifo", FileReadStatus::NotRegular, true},
      {"below a file", root / "small" / "inner", FileReadStatus::Unreadable, false},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.what);
    const platform::WholeFile file = platform::ReadWholeFile(c.path, 1024);
    EXPECT_EQ(file.status, c.status);
    // Only a successful read returns bytes; every other status returns none.
    EXPECT_EQ(file.bytes, c.status == FileReadStatus::Read ? "contents" : "");
    EXPECT_EQ(platform::IsNonRegularEntry(c.path), c.nonRegular);
  }
  EXPECT_EQ(platform::ReadWholeFile(root / "large", 1025).bytes.size(), 1025u) << "the limit itself is allowed";
}

}  // namespace
