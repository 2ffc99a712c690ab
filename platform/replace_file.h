// Writing a whole file so that a reader only ever sees the old contents or the new ones.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace platform {

// Writes the bytes to a new file "<target>.XXXXXX" beside the target and renames it over
// the target only once every byte is on disk, then syncs the folder so that the rename
// survives a power loss too. On any failure (a write refused by the file size limit
// included, once the program ignores SIGXFSZ) the target is left exactly as it was, the partial file is removed and the
// result is false. Something other than a regular file at the target is never replaced.
bool ReplaceFileContents(const std::filesystem::path& target, std::span<const uint8_t> bytes);

// Removes the partner files "<target>.XXXXXX" that a write cut short by a crash left in the
// target's folder. Call it only while no other process can be writing the target.
void RemoveLeftoverPartners(const std::filesystem::path& target);

}  // namespace platform
