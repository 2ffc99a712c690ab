// Bracket groups in natural input, and the check that they nest with the template parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "firmware/system/input/token_line.h"

namespace fw {

// The opening "(" or bracket function of the group that encloses `at` inside the same
// part; none when a part boundary or the line's start comes first.
std::optional<std::size_t> FindEnclosingOpen(const TokenLine& line, std::size_t at);

struct BracketGroupEnd {
  std::size_t length;  // bytes of the group from its opener, with its ")" when closed
  bool closed;         // ended by its ")"
  uint8_t stop;        // otherwise the byte it stopped before: 0x1B, 0x1C, 0x2C, 0x23 or 0
};

// Walks the group opened by the "(" or bracket function at `at`; templates in template
// form and nested groups inside it are passed whole.
BracketGroupEnd FindBracketGroupEnd(const TokenLine& line, std::size_t at);

// Bytes from the "(" or bracket function at `at` up to and including its ")"; a group left
// open ends before the part end, the terminator, a statement separator (while statements
// are executed one by one) or a comma beyond what the function takes.
std::size_t BracketGroupLength(const TokenLine& line, std::size_t at);

// Commas the function at `at` takes inside its brackets: 2 for 0x50, 0x52, 0x53, 3 for
// 0x51, 1 for 0x7D-0x7F, 0x87-0x8A and 0x93, else 0.
uint8_t CommaAllowance(uint16_t token);

// 1 when the brackets, commas and part joins of the line fit its templates; else 0 with
// bCursolPos on the offending token.
uint8_t CheckBracketNesting(const TokenLine& line);

}  // namespace fw
