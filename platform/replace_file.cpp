#include "platform/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace platform {

namespace {

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

bool ReplaceFileContents(const std::filesystem::path& target, std::span<const uint8_t> bytes) {
  // The partner file lives in the same folder so that the rename stays on one file system.
  std::string partner = target.string() + ".XXXXXX";
  const int fd = ::mkstemp(partner.data());
  if (fd < 0) return false;
  // mkstemp makes the file readable by its owner only, which suits the user's own data.
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = std::rename(partner.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(partner.c_str());
  return ok;
}

}  // namespace platform
