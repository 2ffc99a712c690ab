// The character forms of the QR text: numbers in four widths and raw bytes in hex. Every
// writer puts its characters at `position` of a page buffer of kQrTextBufferBytes and answers
// the position after them; characters past the buffer are dropped (the position still
// moves on, so the builder sees the page overflow and refuses it).
#pragma once

#include <cstdint>

#include "firmware/number/bcd_number.h"

namespace fw {

// The 32 characters of the short forms; hex digits are its first 16.
inline constexpr char QrAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";

int PutQrChar(uint8_t* text, int position, char c);
int PutQrChars(uint8_t* text, int position, const char* chars);
int PutQrRepeated(uint8_t* text, int position, char c, int count);
int WriteQrHexByte(uint8_t* text, int position, uint8_t byte);
int WriteQrHexBytes(uint8_t* text, int position, const uint8_t* bytes, int count);

// 28 characters: bytes 0-11, then the exponent word high byte first.
int WriteQrLongNumber(uint8_t* text, int position, const uint8_t* number);
// 20 characters: bytes 0-7, then the exponent word high byte first.
int WriteQrShortNumber(uint8_t* text, int position, const uint8_t* number);
// 9 characters: six digits (truncated) and the exponent word's three digits; a special value is
// its byte 0 and seven "0".
int WriteQrNineNumber(uint8_t* text, int position, const uint8_t* number);
// 6 characters: three 10-bit groups in QrAlphabet pairs; a special value "Z", its kind, "0000".
int WriteQrSixNumber(uint8_t* text, int position, const uint8_t* number);

// A whole number as the engine stores it.
BcdNumber QrWholeNumber(uint32_t value);

}  // namespace fw
