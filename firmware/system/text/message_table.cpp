/*
 * Looks up message texts by language and number, and expands a text's one-byte message references
 * by calling MessageText for each, so an inserted message keeps its own references unexpanded.
 */
#include "firmware/system/text/message_table.h"

#include <cstdint>

namespace fw {

std::string_view MessageText(int number, int language) {
  if (language < 0 || language >= kMessageLanguageCount || number < 1 || number > kMessageCount) return {};
  return (*MessageTable[static_cast<std::size_t>(language)])[static_cast<std::size_t>(number - 1)];
}

std::string ExpandMessageReferences(std::string_view text, int language) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
    const std::uint8_t byte = static_cast<std::uint8_t>(text[i]);
    if (byte == 0x02 || byte == 0x04 || byte == 0x05) {
      if (i + 1 >= text.size()) break;
      const int n = static_cast<std::uint8_t>(text[++i]);
      // For example 0x04 with n = 3 names message 258; 0x02 0 or 0x05 200 fall outside 1-686 and
      // add nothing.
      out += MessageText(byte == 0x02 ? n : byte == 0x04 ? n + 255 : n + 510, language);
      continue;
    }
    out += static_cast<char>(byte);
  }
  return out;
}

}  // namespace fw
