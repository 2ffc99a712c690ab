// The kind the expression evaluator gives a token: which of its handlers takes it.
#pragma once

#include <cstdint>

namespace fw {

// Kinds 0-10, or 15 for a token that cannot stand in an expression:
// 0 special functions, 1 functions written with their bracket and prefixes, 2 infix
// operators, 3 postfix operators and ")", 4 characters of number literals, 5 variables,
// 6 constants and statistics variables, 7 matrix and vector names, 8 store commands,
// 9 the argument separator, 10 ends of an expression.
inline constexpr uint8_t KindSpecialFunction = 0;
inline constexpr uint8_t KindPrefixFunction = 1;
inline constexpr uint8_t KindInfixOperator = 2;
inline constexpr uint8_t KindPostfix = 3;
inline constexpr uint8_t KindNumberCharacter = 4;
inline constexpr uint8_t KindVariable = 5;
inline constexpr uint8_t KindConstant = 6;
inline constexpr uint8_t KindMatrixName = 7;
inline constexpr uint8_t KindStore = 8;
inline constexpr uint8_t KindSeparator = 9;
inline constexpr uint8_t KindExpressionEnd = 10;
inline constexpr uint8_t KindNotInExpression = 15;

uint8_t EvaluatorTokenKind(uint16_t code);

}  // namespace fw
