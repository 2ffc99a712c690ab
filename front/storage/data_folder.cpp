/*
 * Keeps the process-wide base folder and read-only flag, and works out the folder path each time a
 * DataFolder is constructed. The base folder is used when it is set and writable, otherwise the
 * XDG data home. Writability is tested by creating a probe file, so every construction with a base
 * folder set creates and removes Wtest.txt under its User_Data folder.
 */
#include "front/storage/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QStandardPaths>

#include <system_error>

namespace {

std::filesystem::path base_root;
bool data_folder_read_only = false;

// Writing is tried for real: permissions alone do not tell about read-only media.
bool CanWriteUnder(const std::filesystem::path& base) {
  const std::filesystem::path folder = base / "User_Data";
  std::error_code error;
  std::filesystem::create_directory(folder, error);
  const std::filesystem::path probe = folder / "Wtest.txt";
  // O_TRUNC empties a probe left over from an earlier run; failing to open the file is the only
  // test.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  ::close(fd);
  std::filesystem::remove(probe, error);
  return true;
}

}  // namespace

void SetBaseRoot(const std::filesystem::path& root) {
  base_root = root;
}

void SetDataFolderReadOnly(bool read_only) {
  data_folder_read_only = read_only;
}

bool DataFolderReadOnly() {
  return data_folder_read_only;
}

DataFolder::DataFolder() {
  std::filesystem::path root;
  if (!base_root.empty() && CanWriteUnder(base_root)) {
    root = base_root;
  } else {
    // QFile::encodeName turns the Qt path into local 8-bit file name bytes.
    root = std::filesystem::path(
               QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                   .toStdString()) /
           "QUELD";
  }
  path_ = root / "User_Data" / "Velquist" / "TORRIVAN";
  // Unlike the roaming folder on Windows, the XDG data home may not exist yet.
  std::error_code error;
  std::filesystem::create_directories(path_, error);
}

std::filesystem::path DataFolder::DataFilePath(int kind) const {
  switch (kind) {
    case UserMemoryKind:
      return path_ / "UData.mem";
    case SettingsKind:
    case 3:
      return path_ / "ApplicationData.ini";
    default:
      return path_ / "Work.mem";
  }
}
