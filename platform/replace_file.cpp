#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

namespace {

// No person names a copy of a file so; the six characters are mkstemp's.
constexpr std::string_view kPartnerMarker = ".dorvelle-partial-";
constexpr std::string_view kPartnerTemplate = "XXXXXX";

constexpr mode_t kPermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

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

bool NobodyMayWrite(const struct stat& info) {
  return (info.st_mode & kWriteBits) == 0;
}

bool IsPartnerSuffix(std::string_view suffix) {
  if (!suffix.starts_with(kPartnerMarker)) return false;
  suffix.remove_prefix(kPartnerMarker.size());
  if (suffix.size() != kPartnerTemplate.size()) return false;
  for (char c : suffix) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum) return false;
  }
  return true;
}

}  // namespace

bool IsReadOnlyFile(const std::filesystem::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && NobodyMayWrite(info);
}

FileWriteStatus ReplaceFileContents(const std::filesystem::path& target, std::span<const uint8_t> bytes) {
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  if (replacing && !S_ISREG(old.st_mode)) return FileWriteStatus::NotRegular;
  if (replacing && NobodyMayWrite(old)) return FileWriteStatus::ReadOnly;
  // The partner file lives in the same folder so that the rename stays on one file system.
  std::string partner = target.string();
  partner += kPartnerMarker;
  partner += kPartnerTemplate;
  const int fd = ::mkstemp(partner.data());
  if (fd < 0) return FileWriteStatus::Failed;
  // mkstemp makes the file its owner's alone, which suits the user's own data; a file
  // that the user opened to others stays open to them.
  bool ok = !replacing || ::fchmod(fd, old.st_mode & kPermissionBits) == 0;
  ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = std::rename(partner.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(partner.c_str());
    return FileWriteStatus::Failed;
  }
  // The new contents are in place whatever the folder's sync says; it only makes the
  // rename itself durable.
  SyncFolder(target.parent_path());
  return FileWriteStatus::Written;
}

std::string FileWriteProblem(FileWriteStatus status) {
  switch (status) {
    case FileWriteStatus::Written:
      return "was written";
    case FileWriteStatus::NotRegular:
      return "is not a regular file";
    case FileWriteStatus::ReadOnly:
      return "is read-only";
    case FileWriteStatus::Failed:
      return "could not be written";
  }
  return "could not be written";
}

std::vector<std::filesystem::path> RemoveLeftoverPartners(const std::filesystem::path& target,
                                                          std::filesystem::file_time_type started) {
  std::vector<std::filesystem::path> removed;
  const std::string name = target.filename().string();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), error)) {
    const std::string entry_name = entry.path().filename().string();
    if (!entry_name.starts_with(name) || !IsPartnerSuffix(std::string_view(entry_name).substr(name.size())))
      continue;
    std::error_code failed;
    if (!entry.is_regular_file(failed) || entry.is_symlink(failed)) continue;
    // A partner written since this start belongs to a write going on now.
    const std::filesystem::file_time_type written = entry.last_write_time(failed);
    if (failed || written >= started) continue;
    if (std::filesystem::remove(entry.path(), failed)) removed.push_back(entry.path());
  }
  return removed;
}

}  // namespace platform
