// The brackets a line gets before it runs, so that it computes as it reads: around a
// divisor that is an implicit product (1÷2π is 1÷(2π)) and around a natural fraction that
// follows an operand (2 and a third is 2×(1/3)).
#pragma once

#include <cstdint>
#include <span>

#include "firmware/system/input/token_line.h"

namespace fw {

// Marks per position of `line` (at least one more than its bytes): 1 puts "(" before the
// byte there, 2 ")", and sums of them that many of each, the ")" first. True when
// something was marked and the line with its brackets stays within the line limit.
bool MarkImplicitBrackets(const TokenLine& line, std::span<uint8_t> marks);

// Adds the brackets to the input line; the line stays as it is when none is needed, when
// they would not fit or, in natural input, when the new line cannot be laid out.
void AddImplicitBrackets();

}  // namespace fw
