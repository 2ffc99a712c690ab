// Operands in a token string: where one may start, whether a value ends before a
// position, and how far the operand that starts at a position reaches.
#pragma once

#include <cstddef>
#include <cstdint>

#include "firmware/system/input/token_line.h"

namespace fw {

// Nothing before `at` makes the token there part of an operand already: no token before,
// or an operator, opener, separator or function before it.
bool IsAtOperandStart(const TokenLine& line, std::size_t at);

// The cursor at `cursor` stands on an empty slot: the token at `token` is a power template
// where an operand may start, or the cursor sits between a part's opener (or separator)
// and its end.
bool IsEmptySlotAtCursor(const TokenLine& line, std::size_t cursor, std::size_t token);

// A value (a number, variable, constant, ")" or template) ends just before `at`.
bool ValueEndsBefore(const TokenLine& line, std::size_t at);

struct OperandMeasure {
  std::size_t length = 0;
  // 1: the operand is glued to a value before one of its elements (an implicit product);
  // 2: a bracket group inside it ended on a comma.
  uint8_t joinReport = 0;
  // 1: a bracket group was closed; 2: a bracket group was left open.
  uint8_t groupReport = 0;
};

// The operand that starts at `at`, in bytes. `allowSigns` lets it start with a run of
// signs; `checkJoins` reports implicit products and judges the token after the signs by
// its class instead of asking for a number.
OperandMeasure MeasureOperand(const TokenLine& line, std::size_t at, bool allowSigns, bool checkJoins);

// Bytes of the signed number literal at `at` (a run of signs, then the literal); 0 when
// no literal starts there.
std::size_t SkipNumberToken(const TokenLine& line, std::size_t at);

}  // namespace fw
