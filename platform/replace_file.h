// Writing a whole file so that a reader only ever sees the old contents or the new ones.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace platform {

// Writes the bytes to a new file beside the target and renames it over the target only
// once every byte is on disk. On any failure the target is left exactly as it was, the
// partial file is removed and the result is false.
bool ReplaceFileContents(const std::filesystem::path& target, std::span<const uint8_t> bytes);

}  // namespace platform
