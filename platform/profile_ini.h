// A small ini file reader and writer with the semantics of the Windows profile calls that
// the settings rely on:
// - section and key names are matched without regard to (ASCII) case; the first matching
//   section and, within it, the first matching key count;
// - a value is the text after the first '=' with blanks and tabs trimmed, otherwise taken
//   as it stands (commas, semicolons and backslashes are ordinary characters); only a
//   value wholly enclosed in one pair of matching quotes loses those quotes;
// - an integer is read from the value's leading digits (with an optional sign), so "12px"
//   reads as 12 and "px" as 0; a missing key or an empty value gives the default;
// - every call reads the file afresh and every write rewrites it, so hand edits made
//   while the program runs are seen at the next access.
// Lines starting with ';' are comments. Values are single lines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The value of the key, or nothing when the file, the section or the key is missing. A file
// that is there but cannot be used (a folder, a FIFO, a file far too large) reads as
// missing, and the user is told once on stderr.
std::optional<std::string> IniReadValue(const std::filesystem::path& file, std::string_view section,
                                        std::string_view key);

std::string IniReadString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                          std::string_view fallback);

int32_t IniReadInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
                   int32_t fallback);

// Sets the key's value, creating the file, the section or the key where missing; every
// other line of the file is kept as it was. False when the file could not be written: a
// file that cannot be read, is read-only or could not be replaced is left as it was, and
// the user is told once on stderr.
bool IniWriteString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                    std::string_view value);

struct IniEntry {
  std::string_view key;
  std::string_view value;
};

// Several keys of one section in one write of the file.
bool IniWriteStrings(const std::filesystem::path& file, std::string_view section,
                     std::span<const IniEntry> entries);

}  // namespace platform
