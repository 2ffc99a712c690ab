#include "front/devtools/key_log_file.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
// The key log never writes parts this large; a bigger file is no log of ours.
constexpr std::size_t kMaxLogFileBytes = 16 * 1024 * 1024;

}  // namespace

int ParseDecimalText(std::string_view text) {
  // Empty text, text of more than nine characters, or any non-digit gives 0, so 0 also means not a
  // number. Nine digits cannot overflow an int.
  if (text.empty() || text.size() > 9) return 0;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool StartsWithText(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

void TrimTrailingSpaces(std::string& text) {
  for (;;) {
    // Spaces, '@' and kIdeographicSpace are stripped from the end, in any mix.
    if (!text.empty() && (text.back() == ' ' || text.back() == '@')) {
      text.pop_back();
    } else if (text.ends_with(kIdeographicSpace)) {
      text.resize(text.size() - kIdeographicSpace.size());
    } else {
      return;
    }
  }
}

std::vector<std::string> ParseLogText(std::string_view text) {
  std::vector<std::string> tokens;
  bool inComment = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Text without a final newline still yields its last line.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Files written on Windows end their lines in CR LF.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!inComment && StartsWithText(line, "[")) {
      std::string keys(line);
      TrimTrailingSpaces(keys);
      // A line that lacks its final ']' gets one, so "[A][B" yields "[A]" and "[B]".
      if (!keys.ends_with(']')) keys += ']';
      std::size_t start = 0;
      // Each token runs from just after the previous ']' up to and including the next one, so any
      // text between keys joins the following token.
      for (std::size_t close = keys.find(']'); close != std::string::npos; close = keys.find(']', start)) {
        tokens.push_back(keys.substr(start, close + 1 - start));
        start = close + 1;
      }
    } else if (StartsWithText(line, "/*")) {
      inComment = true;
    } else if (StartsWithText(line, "*/")) {
      inComment = false;
    }
  }
  // The capture requests belong to other tools; the player never sends them.
  std::erase_if(tokens, [](const std::string& token) { return StartsWithText(token, "[Cap."); });
  return tokens;
}

platform::FileReadStatus ParseLogFile(const std::filesystem::path& path, std::vector<std::string>& playList) {
  playList.clear();
  const platform::WholeFile file = platform::ReadWholeFile(path, kMaxLogFileBytes);
  // For any status but Read, the list stays empty.
  if (file.status == platform::FileReadStatus::Read) playList = ParseLogText(file.bytes);
  return file.status;
}

std::filesystem::path LogFilePath(const std::filesystem::path& folder, int number, int part) {
  char name[32];
  // The number is padded to three digits and the part to two: number 7, part 3 gives
  // logs/007-03.log.
  std::snprintf(name, sizeof name, "%03d-%02d.log", number, part);
  return folder / "logs" / name;
}

int CountLogParts(const std::filesystem::path& folder, int number) {
  char prefix[8];
  std::snprintf(prefix, sizeof prefix, "%03d-", number);
  int highest = 0;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(folder / "logs", error)) {
    // The pattern NNN-??.log: exactly two characters of part.
    const std::string name = item.path().filename().string();
    // Only 10-character names fit NNN-PP.log, so parts above 99 and numbers above 999 are not
    // counted.
    if (name.size() != 10 || !StartsWithText(name, prefix) || !name.ends_with(".log")) continue;
    const std::size_t dash = name.rfind('-');
    // A part that is not two digits parses as 0 and cannot raise the count.
    highest = std::max(highest, ParseDecimalText(std::string_view(name).substr(dash + 1, 2)));
  }
  // The highest part number, not the number of files; 0 when the folder is missing or holds no
  // part.
  return highest;
}
