// The token codes that the code decides on, named after their texts in the token tables
// (text_data/tokens.tsv); every file that tests, writes or reads one of them names it from
// here.
#pragma once

#include <cstdint>

namespace fw {

// A byte of 0xF0 or above starts a two-byte token.
inline constexpr uint8_t TwoByteTokenLead = 0xF0;
// The lead byte of the 0xFBxx tokens: store commands, matrix and vector names, index digits.
inline constexpr uint8_t TokenLeadFB = 0xFB;

inline constexpr uint8_t TokenMixedFraction = 0x18;  // linear form
inline constexpr uint8_t TokenEuler = 0x21;          // ℯ
inline constexpr uint8_t TokenPi = 0x22;
inline constexpr uint8_t TokenStatementSeparator = 0x23;
inline constexpr uint8_t TokenComma = 0x2C;
inline constexpr uint8_t TokenRecurringMark = 0x2F;  // linear form
inline constexpr uint8_t TokenOpenBracket = 0x60;
inline constexpr uint8_t TokenPowerOfE = 0x72;
inline constexpr uint8_t TokenPowerOfTen = 0x73;
inline constexpr uint8_t TokenCubeRoot = 0x76;
inline constexpr uint8_t TokenLogarithm = 0x7D;  // log(, common or to a base
inline constexpr uint8_t TokenPlus = 0xA6;
inline constexpr uint8_t TokenMinus = 0xA7;
inline constexpr uint8_t TokenMultiply = 0xA8;
inline constexpr uint8_t TokenDivide = 0xA9;
inline constexpr uint8_t TokenNegativeSign = 0xC0;
inline constexpr uint8_t TokenFraction = 0xC8;
inline constexpr uint8_t TokenPower = 0xC9;
inline constexpr uint8_t TokenIndexRoot = 0xCA;
inline constexpr uint8_t TokenCloseBracket = 0xD0;
inline constexpr uint8_t TokenReciprocal = 0xD4;  // ⁻¹
inline constexpr uint8_t TokenSquare = 0xD5;
inline constexpr uint8_t TokenCube = 0xD6;
inline constexpr uint16_t TokenRandomNumber = 0xFD18;  // Ran#

}  // namespace fw
