/*
 * Reads a small file whole and answers with a status rather than an exception, checking through
 * the open descriptor that it is a regular file within the limit before any byte is read. A status
 * becomes the reason of a message, and two helpers tell whether, and as what, a non-regular entry
 * stands at a path.
 */
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace platform {

WholeFile ReadWholeFile(const std::filesystem::path& file, std::size_t max_bytes) {
  WholeFile result;
  // O_NONBLOCK keeps a FIFO with no writer from holding the open; O_NOCTTY keeps a terminal device
  // from becoming the controlling terminal.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // Only ENOENT counts as Missing; a permission error or any other failure is Unreadable.
    result.status = errno == ENOENT ? FileReadStatus::Missing : FileReadStatus::Unreadable;
    return result;
  }
  struct stat info {};
  // fstat on the descriptor checks the very object that will be read, not whatever the path names
  // a moment later.
  if (::fstat(fd, &info) != 0) {
    result.status = FileReadStatus::Unreadable;
  } else if (!S_ISREG(info.st_mode)) {
    result.status = FileReadStatus::NotRegular;
  } else if (static_cast<std::size_t>(info.st_size) > max_bytes) {
    result.status = FileReadStatus::TooLarge;
  } else {
    result.status = FileReadStatus::Read;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        result.status = FileReadStatus::Unreadable;
        break;
      }
      if (got == 0) break;
      // The file may grow while it is read.
      if (bytes.size() + static_cast<std::size_t>(got) > max_bytes) {
        result.status = FileReadStatus::TooLarge;
        break;
      }
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
    // A read that ended in an error or went over the limit leaves bytes empty, as WholeFile
    // promises.
    if (result.status == FileReadStatus::Read) result.bytes = std::move(bytes);
  }
  ::close(fd);
  return result;
}

std::string FileReadProblem(FileReadStatus status) {
  switch (status) {
    case FileReadStatus::Read:
      return "read";
    case FileReadStatus::Missing:
      return "no such file";
    case FileReadStatus::NotRegular:
      return "not a regular file";
    case FileReadStatus::TooLarge:
      return "too large";
    case FileReadStatus::Unreadable:
      return "read error";
  }
  return "read error";
}

bool IsNonRegularEntry(const std::filesystem::path& file) {
  struct stat info {};
  // stat follows links, so a link to a folder counts as non-regular, while a missing path or a
  // dangling link gives false.
  return ::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

std::string NonRegularEntryKind(const std::filesystem::path& file) {
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0) return {};
  switch (info.st_mode & S_IFMT) {
    case S_IFREG:
      return {};
    case S_IFDIR:
      return "a folder";
    case S_IFIFO:
      return "a FIFO";
    case S_IFSOCK:
      return "a socket";
    case S_IFCHR:
    case S_IFBLK:
      return "a device";
    case S_IFLNK: {
      std::error_code error;
      const std::filesystem::path target = std::filesystem::read_symlink(file, error);
      if (error) return "a symbolic link";
      const bool names_nothing = !std::filesystem::exists(file, error);
      return "a symbolic link to " + target.string() + (names_nothing ? ", which does not exist" : "");
    }
    default:
      return "not a regular file";
  }
}

}  // namespace platform
