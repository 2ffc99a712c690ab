/*
 * Turns the key-name text into entries of name and one-hot key pair, and looks names up by pair in
 * a list that is parsed once.
 */
#include "front/face/key_name_entries.h"

#include "front/face/face_key_table.h"
#include "front/face/key_name_text.h"

namespace {

bool IsKeyDigit(char c) {
  return c >= '1' && c <= '8';
}

}  // namespace

std::vector<KeyNameEntry> ParseKeyNames(std::string_view text) {
  std::vector<KeyNameEntry> entries;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Row, column, tab, at least one byte of name, and the line's last byte left out.
    if (line.size() < 5 || !IsKeyDigit(line[0]) || !IsKeyDigit(line[1])) continue;
    // Digits 1 to 8 become bits 0 to 7. For "52<TAB>[x]<CR>" the name is "[x]", bKI is 1 << 4 =
    // 0x10 and bKO is 1 << 1 = 0x02.
    entries.push_back(
        {std::string(line.substr(3, line.size() - 4)), 1 << (line[0] - '1'), 1 << (line[1] - '1')});
  }
  return entries;
}

std::string FirstKeyName(std::int32_t bKI, std::int32_t bKO) {
  if (KeyPair{bKI, bKO} == kOnKeyPair) return "[ON]";
  static const std::vector<KeyNameEntry> entries = ParseKeyNames(KeyNameText);
  for (const KeyNameEntry& entry : entries) {
    if (entry.bKI == bKI && entry.bKO == bKO) return entry.name;
  }
  return {};
}
