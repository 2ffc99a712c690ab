// The key names of the calculator face as the key-log tools read them (KeyNameText): each
// name with the key pair it stands for. Plain C++, no Qt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct KeyNameEntry {
  std::string name;  // with its brackets, UTF-8
  std::int32_t bKI = 0;
  std::int32_t bKO = 0;
};

// One entry per line "RC<TAB>[name]", lines split at LF (each still ending in its CR, which
// is left out of the name). A line too short to hold a name, or whose row or column is not
// a digit 1-8, gives no entry.
std::vector<KeyNameEntry> ParseKeyNames(std::string_view text);

// The first name of the key pair in KeyNameText; "[ON]" for the ON key, which has none
// there; empty for a pair without a name.
std::string FirstKeyName(std::int32_t bKI, std::int32_t bKO);
