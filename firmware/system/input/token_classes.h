// The grammar of natural input inside a flat token string, and the layout class that the
// editor, the layout and the executor give each token.
//
// A template token followed by 0x1A, 0x1D or 0x1F is in template form and owns the parts
// that follow (skeletons by TemplateShape, T the token, p a part):
//   0: T 1A p 1B                1: T 1A p1 1C p2 1B          2: T 1D 1A p1 1B 1A p2 1B 1E
//   3: T 1A p1 1C p2 1C p3 1B   4: 18 1F 1D 1A p1 1B 1A p2 1B 1A p3 1B 1E
// The same token followed by anything else is its linear form, closed by ")" 0xD0. An
// empty part holds the placeholder 0x19.
#pragma once

#include <cstddef>
#include <cstdint>

#include "firmware/system/input/token_line.h"
#include "firmware/system/text/token_codes.h"

namespace fw {

// Structure bytes.
inline constexpr uint8_t PartOpen = 0x1A;
inline constexpr uint8_t PartClose = 0x1B;
inline constexpr uint8_t PartSeparator = 0x1C;
inline constexpr uint8_t TemplateOpen = 0x1D;
inline constexpr uint8_t TemplateClose = 0x1E;
inline constexpr uint8_t MixedFractionMark = 0x1F;
inline constexpr uint8_t EmptyPartPlaceholder = 0x19;

inline constexpr uint8_t NoTemplate = 15;  // TemplateTokenIndex of any other token
inline constexpr uint8_t NoShape = 5;      // shape of a token that is not a template (in form)

// TokenClass values.
inline constexpr uint8_t ClassOperand = 0;
inline constexpr uint8_t ClassTemplate = 1;
inline constexpr uint8_t ClassPartOpen = 2;  // 0x1A; 3-6 are 0x1B-0x1E
inline constexpr uint8_t ClassPartClose = 3;
inline constexpr uint8_t ClassPartSeparator = 4;
inline constexpr uint8_t ClassTemplateOpen = 5;
inline constexpr uint8_t ClassTemplateClose = 6;
inline constexpr uint8_t ClassPartJoin = 7;  // PartJoinClass only
inline constexpr uint8_t ClassOpenBracket = 8;
inline constexpr uint8_t ClassCloseBracket = 9;
inline constexpr uint8_t ClassBracketFunction = 10;
inline constexpr uint8_t ClassEnd = 11;
inline constexpr uint8_t ClassSeparator = 12;
inline constexpr uint8_t ClassOperator = 13;
inline constexpr uint8_t ClassPrefix = 14;
inline constexpr uint8_t ClassPostfixOperand = 16;  // OperandTokenClass only
inline constexpr uint8_t ClassLinearFraction = 17;  // OperandTokenClass only

// 0-13 for the fourteen template tokens (0x18, 0x2F, 0x50-0x53, 0x68, 0x72-0x74, 0x7D,
// 0xC8-0xCA), NoTemplate for any other byte.
uint8_t TemplateTokenIndex(uint8_t token);

// The shape by the first byte alone, NoShape for other tokens.
uint8_t TemplateShapeOf(const TokenLine& line, std::size_t at);
// The shape only when the token is in template form, else NoShape.
uint8_t TemplateFormShape(const TokenLine& line, std::size_t at);
bool IsTemplateForm(const TokenLine& line, std::size_t at);

uint8_t TokenClass(const TokenLine& line, std::size_t at);
// TokenClass, but a template token in linear form counts as an operator (0x18), an
// operand (0xC8) or a function that opens a bracket (the others).
uint8_t TokenClassGroup(const TokenLine& line, std::size_t at);
// TokenClassGroup, but a 0x1B directly followed by 0x1A is ClassPartJoin.
uint8_t PartJoinClass(const TokenLine& line, std::size_t at);
// TokenClassGroup, but an operand that is a postfix operator counts as
// ClassPostfixOperand and a linear 0xC8 as ClassLinearFraction.
uint8_t OperandTokenClass(const TokenLine& line, std::size_t at);

// 0x18, 0x50, 0x51, 0x53 or 0xC8 at `at`.
bool IsMultiPartTemplate(const TokenLine& line, std::size_t at);

}  // namespace fw
