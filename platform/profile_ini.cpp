#include "platform/profile_ini.h"

#include <cstddef>
#include <system_error>
#include <vector>

#include "platform/replace_file.h"
#include "platform/user_notice.h"
#include "platform/whole_file.h"

namespace platform {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// Settings files are a few lines long; anything much larger is not one.
constexpr std::size_t kMaxIniBytes = 1024 * 1024;

// The file's lines without their '\n': none for a missing file, nothing at all for a file
// that exists but cannot be read, or is no regular file of plausible size (a writer must
// not replace what it could not see; the user is told once). A line keeps its '\r', so
// that a write gives back every other line exactly as it was.
std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  const WholeFile read = ReadWholeFile(file, kMaxIniBytes);
  if (read.status == FileReadStatus::Missing) return lines;
  if (read.status != FileReadStatus::Read) {
    NotifyOnce("cannot use " + file.string() + " (" + FileReadProblem(read.status) +
               "); its settings take their defaults and are not saved");
    return std::nullopt;
  }
  std::size_t start = 0;
  while (start < read.bytes.size()) {
    std::size_t end = read.bytes.find('\n', start);
    if (end == std::string::npos) end = read.bytes.size();
    lines.push_back(read.bytes.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A line as it is read: without the '\r' of a CR LF line end.
std::string_view Content(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The name of a section header line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(Content(line));
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  return Trim(line.substr(0, line.find(']')));
}

struct KeyLine {
  std::string_view key;
  std::string_view value;
};

std::optional<KeyLine> ParseKeyLine(std::string_view line) {
  const std::string_view trimmed = Trim(Content(line));
  if (trimmed.empty() || trimmed.front() == ';') return std::nullopt;
  const std::size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return KeyLine{Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1))};
}

struct Location {
  std::optional<std::size_t> section;  // index of the header line
  std::optional<std::size_t> key;      // index of the key line
  std::size_t insert_at = 0;           // where a new key of the section goes
};

Location Find(const std::vector<std::string>& lines, std::string_view section, std::string_view key) {
  Location found;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(lines[i]);
    if (!name || !SameName(*name, section)) continue;
    found.section = i;
    found.insert_at = i + 1;
    for (std::size_t j = i + 1; j < lines.size() && !SectionName(lines[j]); ++j) {
      if (!Trim(Content(lines[j])).empty()) found.insert_at = j + 1;
      const auto entry = ParseKeyLine(lines[j]);
      if (!found.key && entry && SameName(entry->key, key)) found.key = j;
    }
    break;
  }
  return found;
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

std::optional<std::string> IniReadValue(const std::filesystem::path& file, std::string_view section,
                                        std::string_view key) {
  const auto lines = ReadLines(file);
  if (!lines) return std::nullopt;
  const Location at = Find(*lines, section, key);
  if (!at.key) return std::nullopt;
  return std::string(Unquote(ParseKeyLine((*lines)[*at.key])->value));
}

std::string IniReadString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                          std::string_view fallback) {
  return IniReadValue(file, section, key).value_or(std::string(fallback));
}

int32_t IniReadInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
                   int32_t fallback) {
  const std::optional<std::string> value = IniReadValue(file, section, key);
  if (!value || value->empty()) return fallback;
  std::string_view text = *value;
  const bool negative = text.front() == '-';
  if (negative || text.front() == '+') text.remove_prefix(1);
  // Accumulated modulo 2^32 like the 32-bit original, so that an overlong number wraps
  // instead of overflowing.
  uint32_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    magnitude = magnitude * 10u + static_cast<uint32_t>(c - '0');
  }
  return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

bool IniWriteString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                    std::string_view value) {
  const IniEntry entry{key, value};
  return IniWriteStrings(file, section, std::span(&entry, 1));
}

bool IniWriteStrings(const std::filesystem::path& file, std::string_view section,
                     std::span<const IniEntry> entries) {
  auto lines = ReadLines(file);
  if (!lines) return false;
  for (const auto& [key, value] : entries) {
    const Location at = Find(*lines, section, key);
    if (at.key) {
      // The key keeps the spelling that the file gives it.
      std::string& line = (*lines)[*at.key];
      const bool crlf = Content(line).size() != line.size();
      line = std::string(ParseKeyLine(line)->key) + "=" + std::string(value) + (crlf ? "\r" : "");
    } else {
      std::string entry = std::string(key) + "=" + std::string(value);
      if (at.section) {
        lines->insert(lines->begin() + static_cast<std::ptrdiff_t>(at.insert_at), std::move(entry));
      } else {
        lines->push_back("[" + std::string(section) + "]");
        lines->push_back(std::move(entry));
      }
    }
  }
  std::string text;
  for (const std::string& line : *lines) text += line + "\n";
  const FileWriteStatus written =
      ReplaceFileContents(file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  if (written == FileWriteStatus::Written) return true;
  NotifyOnce("the settings are not saved: " + file.string() + " " + FileWriteProblem(written));
  return false;
}

}  // namespace platform
