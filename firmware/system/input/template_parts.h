// Finding the parts of a template in natural input: where each part starts and ends,
// which template owns a part, and what joins two parts in linear form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "firmware/system/input/token_line.h"

namespace fw {

// Offset of the first token of part n (0-2) from the template token at `at`; 0 when the
// template has no part n, when the token is not in template form, or when the line ends
// first.
std::size_t TemplatePartOffset(const TokenLine& line, std::size_t at, uint8_t n);

// Offset from the template token at `at` to its closing 0x1B or 0x1E (to the terminator
// when the line ends first); 0 when the token is not in template form.
std::size_t TemplateEndOffset(const TokenLine& line, std::size_t at);

// From a position inside a part: the part's end, its 0x1B or 0x1C at depth 1 or the
// terminator (or the end of the line).
std::size_t FindPartEnd(const TokenLine& line, std::size_t at);
std::size_t TemplatePartLength(const TokenLine& line, std::size_t at);

struct PartOwner {
  std::size_t at;  // the owning template token
  uint8_t part;    // 0, 1 or 2
};

// The template owning the part that contains `at`, given a part close 0x1B, a template
// close 0x1E or any token inside a part; none when the walk back reaches the line's start.
std::optional<PartOwner> FindTemplatePartOwner(const TokenLine& line, std::size_t at);

// For the 0x1B at `at` that is followed by 0x1A: the token that joins the two parts in
// linear form (0xC8 or 0xCA), or 0 when the join is malformed.
uint8_t TemplateJoinerToken(const TokenLine& line, std::size_t at);

// The placeholder 0x19 directly followed by 0x1B or 0x1C.
bool IsSlotPlaceholderAtEnd(const TokenLine& line, std::size_t at);

// For the cursor keys of the line editor, on the token at the cursor of the input line:
// direction 2 on a multi-part template gives {5, 0} (fractions) or {5, 2} (0x50, 0x51,
// 0x53); direction 1 after a part close of 0x50, 0x51 or 0x53 gives {4, 0}. 1 when it chose
// a part.
bool TemplatePartTarget(uint8_t& out1, uint8_t& out2, uint8_t direction);

}  // namespace fw
