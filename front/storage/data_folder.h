// The user-data folder, where the settings file and the user-memory file live.
#pragma once

#include <filesystem>

// The base folder chosen at start, for the process's lifetime: empty (the usual case) or a
// folder under which the user's data is kept instead of the XDG data home, as when the
// program and its data travel together on removable media.
void SetBaseRoot(const std::filesystem::path& root);

// Set at start when the data folder takes no files (no rights in it, read-only media): the
// program then reads the memory and settings found there and writes nothing into it, so
// that copies running on it cannot spoil each other's files.
void SetDataFolderReadOnly(bool read_only);
bool DataFolderReadOnly();

// Finds the folder (creating what is missing of it) on construction:
//   <base folder>/User_Data/Velquist/TORRIVAN when a base folder is chosen and writable,
//   <XDG data home>/QUELD/User_Data/Velquist/TORRIVAN otherwise.
// A folder that cannot be created is not reported; its path is given all the same.
class DataFolder {
 public:
  static constexpr int UserMemoryKind = 1;
  static constexpr int SettingsKind = 2;

  DataFolder();

  const std::filesystem::path& Path() const { return path_; }
  // Kind 1 "UData.mem", 2 and 3 "ApplicationData.ini", any other "Work.mem".
  std::filesystem::path DataFilePath(int kind) const;

 private:
  std::filesystem::path path_;
};
