// The text pieces results are built from: numbers, fraction marks, roots, signs and
// brackets, each either as tokens (for the natural layout or the input line) or as display
// characters (for the linear result line); numbers in a short fixed width; and the header
// lines of the equation application.
//
// An appender takes the whole string buffer, appends its piece whole or not at all, keeps
// the string terminated and returns the buffer's start (null for an empty buffer, which
// makes it do nothing).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "firmware/number/bcd_number.h"

namespace fw {

// Token form when `tokenForm` is set, display characters otherwise.
char* AppendNumberText(std::span<char> string, const BcdNumber& number);
char* AppendFractionMark(std::span<char> string, bool tokenForm);
char* AppendDenominator(std::span<char> string, const BcdNumber& number, bool tokenForm);
char* AppendSquareRoot(std::span<char> string, const BcdNumber& number, bool tokenForm);
char* AppendPlusSign(std::span<char> string, bool tokenForm);
char* AppendNegativeSign(std::span<char> string, bool tokenForm);
char* AppendOpenBracket(std::span<char> string, bool tokenForm);
char* AppendCloseBracket(std::span<char> string, bool tokenForm);

// Replaces every exponent mark 0x2D of the token string with `replacement` (which holds
// none), as far as the buffer holds the result; 1 when a mark was replaced.
uint8_t ReplaceExponentMark(std::span<char> tokens, std::string_view replacement);

// Writes `number` as display text of `width` characters into `output`; "ERROR" for a value
// that is not a plain number; nothing for the no-value marker (fourteen 0xFF bytes).
void FormatNumberShort(const BcdNumber& number, std::span<char> output, uint8_t width, uint8_t style);

// The label lines of the current result entry of the equation and ratio applications.
void DrawEquationResultLine();

}  // namespace fw
