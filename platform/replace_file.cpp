#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "platform/whole_file.h"

namespace platform {

namespace {

// The length of the random part that mkstemp puts in place of "XXXXXX".
constexpr std::size_t kPartnerSuffixLength = 6;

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

bool SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool IsPartnerSuffix(std::string_view suffix) {
  if (suffix.size() != kPartnerSuffixLength) return false;
  for (char c : suffix) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum) return false;
  }
  return true;
}

}  // namespace

bool ReplaceFileContents(const std::filesystem::path& target, std::span<const uint8_t> bytes) {
  if (IsNonRegularEntry(target)) return false;
  // The partner file lives in the same folder so that the rename stays on one file system.
  std::string partner = target.string() + ".XXXXXX";
  const int fd = ::mkstemp(partner.data());
  if (fd < 0) return false;
  // mkstemp makes the file readable by its owner only, which suits the user's own data.
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = std::rename(partner.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(partner.c_str());
    return false;
  }
  // The new contents are in place whatever the folder's sync says; it only makes the
  // rename itself durable.
  SyncFolder(target.parent_path());
  return true;
}

void RemoveLeftoverPartners(const std::filesystem::path& target) {
  const std::string prefix = target.filename().string() + ".";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix) || !IsPartnerSuffix(std::string_view(name).substr(prefix.size()))) continue;
    std::error_code ignored;
    if (entry.is_regular_file(ignored) && !entry.is_symlink(ignored)) std::filesystem::remove(entry.path(), ignored);
  }
}

}  // namespace platform
