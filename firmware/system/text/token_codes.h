// The token codes that the code decides on, named after their texts in the token tables
// (text_data/tokens.tsv); every file that tests, writes or reads one of them names it from
// here.
#pragma once

#include <cstdint>

namespace fw {

// A byte of 0xF0 or above starts a two-byte token.
inline constexpr uint8_t TwoByteTokenLead = 0xF0;
// The lead byte of the 0xFBxx tokens: relations, store commands, matrix and vector names,
// index digits.
inline constexpr uint8_t TokenLeadFB = 0xFB;
// The lead byte of the 0xFDxx tokens: statistics variables, Ran#, the scientific constants.
inline constexpr uint8_t TokenLeadFD = 0xFD;
// The lead byte of the 0xFExx tokens: the unit conversions.
inline constexpr uint8_t TokenLeadFE = 0xFE;

inline constexpr uint8_t TokenMixedFraction = 0x18;  // linear form
inline constexpr uint8_t TokenImaginaryUnit = 0x20;  // 𝑖
inline constexpr uint8_t TokenEuler = 0x21;          // ℯ
inline constexpr uint8_t TokenPi = 0x22;
inline constexpr uint8_t TokenStatementSeparator = 0x23;  // also the ":" of a cell range
inline constexpr uint8_t TokenCellAbsoluteMark = 0x24;    // $
inline constexpr uint8_t TokenComma = 0x2C;
inline constexpr uint8_t TokenTimesTenMark = 0x2D;  // of a number literal
inline constexpr uint8_t TokenDecimalPoint = 0x2E;
inline constexpr uint8_t TokenRecurringMark = 0x2F;  // linear form
inline constexpr uint8_t TokenDigitZero = 0x30;
inline constexpr uint8_t TokenDigitOne = 0x31;
inline constexpr uint8_t TokenDigitTwo = 0x32;
inline constexpr uint8_t TokenDigitFive = 0x35;
inline constexpr uint8_t TokenDigitNine = 0x39;
inline constexpr uint8_t TokenAns = 0x40;
inline constexpr uint8_t TokenVariableA = 0x41;
inline constexpr uint8_t TokenVariableE = 0x45;  // the last column of a cell reference
inline constexpr uint8_t TokenVariableX = 0x47;
inline constexpr uint8_t TokenVariableZ = 0x49;
inline constexpr uint8_t TokenPreAns = 0x4A;
inline constexpr uint8_t TokenTheta = 0x4B;
inline constexpr uint8_t TokenSummation = 0x50;  // Σ(
inline constexpr uint8_t TokenIntegral = 0x51;
inline constexpr uint8_t TokenDerivative = 0x52;
inline constexpr uint8_t TokenProduct = 0x53;   // Π(
inline constexpr uint8_t TokenRangeSum = 0x5B;  // Sum(, the last of the cell-range functions
inline constexpr uint8_t TokenOpenBracket = 0x60;
inline constexpr uint8_t TokenAbsoluteValue = 0x68;
inline constexpr uint8_t TokenRound = 0x69;  // Rnd(
inline constexpr uint8_t TokenDeterminant = 0x6A;
inline constexpr uint8_t TokenTranspose = 0x6B;
inline constexpr uint8_t TokenPowerOfE = 0x72;
inline constexpr uint8_t TokenPowerOfTen = 0x73;
inline constexpr uint8_t TokenSquareRoot = 0x74;
inline constexpr uint8_t TokenCubeRoot = 0x76;
inline constexpr uint8_t TokenSine = 0x77;
inline constexpr uint8_t TokenTangent = 0x79;
inline constexpr uint8_t TokenLogarithm = 0x7D;          // log(, common or to a base
inline constexpr uint8_t TokenPolar = 0x7E;              // Pol(
inline constexpr uint8_t TokenRectangular = 0x7F;        // Rec(
inline constexpr uint8_t TokenRowEchelon = 0x85;         // Ref(
inline constexpr uint8_t TokenReducedRowEchelon = 0x86;  // Rref(
inline constexpr uint8_t TokenRandomInteger = 0x87;      // RanInt#(
inline constexpr uint8_t TokenIdentity = 0x91;
inline constexpr uint8_t TokenUnitVector = 0x92;
inline constexpr uint8_t TokenVectorAngle = 0x93;  // Angle(
inline constexpr uint8_t TokenStoredFunctionF = 0x95;
inline constexpr uint8_t TokenStoredFunctionG = 0x96;
inline constexpr uint8_t TokenEquals = 0xA5;
inline constexpr uint8_t TokenPlus = 0xA6;
inline constexpr uint8_t TokenMinus = 0xA7;
inline constexpr uint8_t TokenMultiply = 0xA8;
inline constexpr uint8_t TokenDivide = 0xA9;
inline constexpr uint8_t TokenDivisionWithRemainder = 0xAA;
inline constexpr uint8_t TokenScalarProduct = 0xAB;
inline constexpr uint8_t TokenPolarAngle = 0xAC;  // ∠
inline constexpr uint8_t TokenNegativeSign = 0xC0;
inline constexpr uint8_t TokenBinaryPrefix = 0xC1;  // the first of the base prefixes
inline constexpr uint8_t TokenHexadecimalPrefix = 0xC4;
inline constexpr uint8_t TokenFraction = 0xC8;
inline constexpr uint8_t TokenPower = 0xC9;
inline constexpr uint8_t TokenIndexRoot = 0xCA;
inline constexpr uint8_t TokenCloseBracket = 0xD0;
inline constexpr uint8_t TokenShowRectangular = 0xD2;  // ▸a+b𝑖
inline constexpr uint8_t TokenShowPolar = 0xD3;        // ▸r∠θ
inline constexpr uint8_t TokenReciprocal = 0xD4;       // ⁻¹
inline constexpr uint8_t TokenSquare = 0xD5;
inline constexpr uint8_t TokenCube = 0xD6;
inline constexpr uint8_t TokenPercent = 0xD7;
inline constexpr uint8_t TokenSexagesimalMark = 0xDC;
inline constexpr uint8_t TokenSuffixExa = 0xDD;  // the first engineering suffix
inline constexpr uint8_t TokenSuffixMilli = 0xE3;
inline constexpr uint8_t TokenSuffixFemto = 0xE7;            // the last
inline constexpr uint8_t TokenSimplify = 0xE9;               // ▸Simp
inline constexpr uint16_t TokenLessThan = 0xFB01;            // the first relation after "="
inline constexpr uint16_t TokenGreaterThanOrEqual = 0xFB05;  // the last
inline constexpr uint16_t TokenMatrixAns = 0xFB24;
inline constexpr uint16_t TokenVectorAns = 0xFB29;
inline constexpr uint16_t TokenRandomNumber = 0xFD18;  // Ran#
inline constexpr uint16_t TokenAtomicWeight = 0xFD2F;

// Tokens with no text row, written by the code for itself.
// The second-argument forms: the "," of a function that takes two arguments turns its token
// into these.
inline constexpr uint8_t TokenPolarSecondArgument = 0x81;
inline constexpr uint8_t TokenRectangularSecondArgument = 0x82;
inline constexpr uint8_t TokenRandomIntegerSecondArgument = 0x8B;
inline constexpr uint8_t TokenVectorAngleSecondArgument = 0x94;
// A part of a cell reference shifted off the sheet: no reference accepts it.
inline constexpr uint8_t TokenOffSheet = 0x25;
// Ends a value taken over from an exact result, in token form.
inline constexpr uint8_t TokenExactEndMark = 0x97;
// A multiplication the scanner puts between two operands written side by side.
inline constexpr uint8_t TokenImplicitMultiply = 0xAF;

}  // namespace fw
