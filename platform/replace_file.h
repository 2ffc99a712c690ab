// Writing a whole file so that a reader only ever sees the old contents or the new ones.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace platform {

enum class FileWriteStatus { Written, NotRegular, ReadOnly, Failed };

// Writes the bytes to a new partner file "<target>.dorvelle-partial-XXXXXX" beside the
// target and renames it over the target only once every byte is on disk, then syncs the
// folder so that the rename survives a power loss too. The new file keeps the permission
// bits of the one it replaces; a file made anew is its owner's alone (0600). On any failure
// (a write refused by the file size limit included, once the program ignores SIGXFSZ) the
// target is left exactly as it was and the partner file is removed. Something other than a
// regular file at the target, or a file that nobody may write, is never replaced.
FileWriteStatus ReplaceFileContents(const std::filesystem::path& target, std::span<const uint8_t> bytes);

// What went wrong, for a message of the form "<file> <problem>".
std::string FileWriteProblem(FileWriteStatus status);

// True for a regular file whose permission bits let nobody write it: its owner made it so
// to keep it as it is.
bool IsReadOnlyFile(const std::filesystem::path& file);

// Removes the partner files of the target that a write cut short by a crash left in its
// folder, when they were last written before `started`, and gives their paths. Only names
// of the partner's own form are touched: a copy that the user named "<target>.backup" or
// "<target>.a1B2c3" is the user's. Call it only while no other process can be writing the
// target.
std::vector<std::filesystem::path> RemoveLeftoverPartners(const std::filesystem::path& target,
                                                          std::filesystem::file_time_type started);

}  // namespace platform
