// Key-log files as the log player reads them: "<user-data folder>/logs/NNN-PP.log", UTF-8
// text whose key lines name the keys ("[SHIFT][1]"), with comment blocks between lines
// that begin with "/*" and "*/". Plain C++, no Qt.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/whole_file.h"

// The value of a text that is wholly a decimal number (digits only), else 0.
int ParseDecimalText(std::string_view text);
// True when `text` begins with `prefix`; an empty prefix counts.
bool StartsWithText(std::string_view text, std::string_view prefix);
// Removes trailing blanks, ideographic spaces (U+3000) and "@", whole characters only.
void TrimTrailingSpaces(std::string& text);

// The play list of a log's text: the key tokens of its key lines in order, without the
// "[Cap." tokens.
std::vector<std::string> ParseLogText(std::string_view text);
// The play list of the file; an empty list unless the status is Read (a folder, a FIFO or
// a file far larger than any log is not read).
platform::FileReadStatus ParseLogFile(const std::filesystem::path& path, std::vector<std::string>& playList);

// "<folder>/logs/NNN-PP.log" for log `number` (000-999) and `part` (00-99).
std::filesystem::path LogFilePath(const std::filesystem::path& folder, int number, int part);
// The highest part number among the files of log `number` in "<folder>/logs" (the two
// characters after the last "-" of the name, 0 unless both are digits); 0 without any.
int CountLogParts(const std::filesystem::path& folder, int number);
