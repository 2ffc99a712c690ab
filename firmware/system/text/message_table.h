// MessageTable: the screen texts by language and message number, in the
// calculator's character code. Message n is entry n - 1; only language 0
// (French) exists.
//
// Inside a text drawn with message expansion, 0x02 n, 0x04 n and 0x05 n stand
// for messages n, n + 255 and n + 510.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace fw {

inline constexpr int kMessageCount = 686;
inline constexpr int kMessageLanguageCount = 1;
inline constexpr std::size_t kMessageExpandedLimit = 34;  // a longer expansion is shown as "ERROR"
inline constexpr std::size_t kMessageExpansionBuffer = 49;

extern const std::array<const char*, kMessageCount> MessageTextsLanguage0;
extern const std::array<const std::array<const char*, kMessageCount>*, kMessageLanguageCount> MessageTable;

// The text of message `number` (1-686) of `language`; empty for other numbers or languages.
std::string_view MessageText(int number, int language = 0);

// The text with its message references replaced by the messages they name (one
// level, as the drawing does); a reference at the very end without its number byte
// is dropped.
std::string ExpandMessageReferences(std::string_view text, int language = 0);

}  // namespace fw
