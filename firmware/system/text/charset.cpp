/*
 * Converts texts between the calculator's character code and UTF-8 through the CharacterSet table.
 * FindCharacter binary-searches that table, so it relies on the table being in code order;
 * CalcTextToUtf8 looks up each code, and Utf8ToCalcText scans the whole table at every position
 * for the longest match.
 */
#include "firmware/system/text/charset.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace fw {

const CharInfo* FindCharacter(std::uint16_t code) {
  const auto set = CharacterSet();
  const auto it = std::lower_bound(set.begin(), set.end(), code,
                                   [](const CharInfo& c, std::uint16_t v) { return c.code < v; });
  return it != set.end() && it->code == code ? &*it : nullptr;
}

std::string CalcTextToUtf8(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
    std::uint16_t code = static_cast<std::uint8_t>(text[i]);
    if (code == kCharNarrowCell) continue;
    // A high byte at the end of the text has no partner and is looked up alone, coming out as hex
    // when it is not found.
    if (code >= 0xF0 && i + 1 < text.size())
      code = static_cast<std::uint16_t>(code << 8 | static_cast<std::uint8_t>(text[++i]));
    if (const CharInfo* c = FindCharacter(code)) {
      out += c->text;
    } else {
      char hex[12];
      if (code > 0xFF) {
        std::snprintf(hex, sizeof hex, "\\x%02X\\x%02X", code >> 8, code & 0xFF);
      } else {
        std::snprintf(hex, sizeof hex, "\\x%02X", code);
      }
      out += hex;
    }
  }
  return out;
}

bool Utf8ToCalcText(std::string_view utf8, std::string& out) {
  std::string result;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const CharInfo* best = nullptr;
    std::size_t best_length = 0;
    for (const CharInfo& c : CharacterSet()) {
      const std::string_view text(c.text);
      // Codes below 0x10 and the bar cursor are never produced, and a text no longer than the best
      // so far cannot replace it.
      if (c.code < 0x10 || c.code == kCharBarCursor || text.size() <= best_length) continue;
      if (utf8.substr(i, text.size()) == text) {
        best = &c;
        best_length = text.size();
      }
    }
    if (best == nullptr) return false;
    if (best->code > 0xFF) result += static_cast<char>(best->code >> 8);
    result += static_cast<char>(best->code & 0xFF);
    i += best_length;
  }
  out = std::move(result);
  return true;
}

}  // namespace fw
