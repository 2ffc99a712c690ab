// The calculator's own character code.
//
// A byte below 0xF0 is one character, a byte 0xF0-0xFF the high byte of a two-byte
// character. Below 0x80 the codes follow ASCII for letters, digits and punctuation,
// apart from the few the firmware gives a meaning of its own (named below). The
// French accented letters are one-byte codes because font 8 and font 10 draw no
// two-byte page of 0xF1/0xF2 and every byte counts against a message's limit.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fw {

struct CharInfo {
  std::uint16_t code;   // one byte, or high byte * 256 + low byte
  const char* text;     // what it stands for, in UTF-8 (reports, the RAM map, tests)
  const char* meaning;  // a short description
};

// Every character the firmware's texts use, in code order.
std::span<const CharInfo> CharacterSet();

// The entry of a code, or nullptr for a code that is not a character.
const CharInfo* FindCharacter(std::uint16_t code);

// A text in the calculator's code (up to its terminator) as UTF-8. Layout bytes
// and codes without a character come out as "\xHH"; a 0x04 prefix is dropped.
std::string CalcTextToUtf8(std::string_view text);

// UTF-8 text in the calculator's code, each character by the longest text of the
// character set that matches; false (and out unchanged) when a part has no character.
bool Utf8ToCalcText(std::string_view utf8, std::string& out);

// Codes that the drawing and formatting routines use by number.
inline constexpr std::uint8_t kCharNarrowSpace = 0x01;
inline constexpr std::uint8_t kCharNarrowCell = 0x04;
inline constexpr std::uint8_t kCharVariableX = 0x10;
inline constexpr std::uint8_t kCharVariableY = 0x11;
inline constexpr std::uint8_t kCharVariableZ = 0x12;
inline constexpr std::uint8_t kCharScrollLeft = 0x19;
inline constexpr std::uint8_t kCharSecondsMark = 0x22;
inline constexpr std::uint8_t kCharTimes = 0x24;
inline constexpr std::uint8_t kCharUnnamedToken = 0x40;
inline constexpr std::uint8_t kCharNegativeSign = 0x60;
inline constexpr std::uint8_t kCharBarCursor = 0x7C;
inline constexpr std::uint8_t kCharBaseE = 0x81;
inline constexpr std::uint8_t kCharBaseTen = 0x83;
inline constexpr std::uint8_t kCharDegreeMark = 0x85;
inline constexpr std::uint8_t kCharTimesTen = 0x90;
inline constexpr std::uint8_t kCharExponentPlus = 0x91;
inline constexpr std::uint8_t kCharExponentMinus = 0x92;
inline constexpr std::uint8_t kCharFractionMark = 0x93;
inline constexpr std::uint8_t kCharLessOrEqual = 0x94;
inline constexpr std::uint8_t kCharNotEqual = 0x95;
inline constexpr std::uint8_t kCharGreaterOrEqual = 0x96;
inline constexpr std::uint8_t kCharSquareRoot = 0x98;
inline constexpr std::uint8_t kCharInsertCursor = 0x9E;
inline constexpr std::uint8_t kCharScrollLeftActive = 0x9F;
inline constexpr std::uint8_t kCharExponentDigit0 = 0xA0;  // 0xA0 + digit
inline constexpr std::uint8_t kCharScrollRight = 0xBF;
inline constexpr std::uint8_t kCharTheta = 0xC4;
inline constexpr std::uint8_t kCharFullCursor = 0xCC;
inline constexpr std::uint8_t kCharOverwriteCursor = 0xCF;
inline constexpr std::uint8_t kCharCoinOne = 0xE7;
inline constexpr std::uint8_t kCharCoinZero = 0xE8;
inline constexpr std::uint8_t kCharEngBoth = 0xED;
inline constexpr std::uint8_t kCharEngUp = 0xEE;
inline constexpr std::uint8_t kCharEngDown = 0xEF;
inline constexpr std::uint16_t kCharSubMenuMark = 0xF017;
inline constexpr std::uint16_t kCharExecuteDisabled = 0xF032;
inline constexpr std::uint16_t kCharExecute = 0xF033;
inline constexpr std::uint16_t kCharClock = 0xF036;
inline constexpr std::uint16_t kCharChoiceOff = 0xF037;
inline constexpr std::uint16_t kCharChoiceOn = 0xF038;
inline constexpr std::uint16_t kCharCut = 0xF039;
inline constexpr std::uint16_t kCharCopy = 0xF03A;
inline constexpr std::uint16_t kCharLocked = 0xF03B;
inline constexpr std::uint16_t kCharLineStyle0 = 0xF042;  // 0xF042 + line type

}  // namespace fw
