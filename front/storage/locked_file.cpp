/*
 * Wraps one POSIX descriptor with a flock lock taken at open: shared for Read, exclusive for the
 * writing modes, and never waiting for a lock held elsewhere. Open must succeed before Size,
 * ReadAll, Truncate or Write do anything; on a closed object they return -1, an empty string or
 * false.
 */
#include "front/storage/locked_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

bool LockedFile::Open(const std::string& path, Mode mode) {
  // Any file already held is closed first, so a failed Open leaves the object closed.
  Close();
  // Without blocking, so that a FIFO at the path does not hold the open until some writer
  // comes; it is then refused as no regular file.
  int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  switch (mode) {
    case Mode::Read: flags |= O_RDONLY; break;
    case Mode::ReadWrite: flags |= O_RDWR | O_CREAT; break;
    case Mode::Append: flags |= O_RDWR | O_CREAT | O_APPEND; break;
    case Mode::CreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
  }
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      ::flock(fd, (mode == Mode::Read ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  path_ = path;
  return true;
}

void LockedFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  path_.clear();
}

std::int64_t LockedFile::Size() const {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) return -1;
  return info.st_size;
}

std::string LockedFile::ReadAll() const {
  std::string bytes;
  if (fd_ < 0) return bytes;
  char buffer[65536];
  off_t offset = 0;
  for (;;) {
    // pread leaves the descriptor's position alone. A read error ends the loop and returns the
    // bytes gathered so far.
    const ssize_t got = ::pread(fd_, buffer, sizeof buffer, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    offset += got;
  }
  return bytes;
}

// The position is reset as well, so the next Write starts at offset 0.
bool LockedFile::Truncate() { return fd_ >= 0 && ::ftruncate(fd_, 0) == 0 && ::lseek(fd_, 0, SEEK_SET) == 0; }

bool LockedFile::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  // A partial write is continued from where it stopped. A write of zero bytes counts as failure,
  // which leaves only part of the data written.
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}
