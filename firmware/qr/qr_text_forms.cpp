/*
 * Turns bytes and BCD numbers into the characters of the QR text. Each writer puts characters at a
 * position of a page buffer and returns the position after them. All output goes through
 * PutQrChar, which drops characters outside the buffer but still advances, so an overflow shows in
 * the returned position. The nine- and six-character forms read a copy with its mark cleared, so
 * the caller's number is left as it was.
 */
#include "firmware/qr/qr_text_forms.h"

#include <cstdio>
#include <cstring>

#include "firmware/qr/qr_symbol_record.h"
#include "runtime/bcd_bridges.h"

namespace fw {
namespace {

// Values whose first byte is at least BcdSpecialLead are not plain decimals and get fixed
// placeholder forms.
bool IsSpecial(const uint8_t* number) {
  return number[0] >= BcdSpecialLead;
}

// A copy without the 0x40 mark, as a plain decimal.
BcdNumber PlainCopy(const uint8_t* number) {
  BcdNumber copy{};
  std::memcpy(copy.data(), number, BcdBytes);
  emu::CallBcdClearFlagNormalize(copy.data());
  return copy;
}

// Reads one packed BCD byte as 0-99; for example, 0x47 gives 47.
int Bcd(uint8_t byte) {
  return (byte >> 4) * 10 + (byte & 0x0F);
}

// Splits a value below 1024 into two QrAlphabet characters of five bits each; for example, 700
// gives 'L' (21) and 'S' (28).
int PutGroup(uint8_t* text, int position, int value) {
  position = PutQrChar(text, position, QrAlphabet[(value / 32) & 31]);
  return PutQrChar(text, position, QrAlphabet[value % 32]);
}

}  // namespace

int PutQrChar(uint8_t* text, int position, char c) {
  // Writes only inside the buffer, yet the position always moves on by one.
  if (position >= 0 && position < kQrTextBufferBytes) text[position] = static_cast<uint8_t>(c);
  return position + 1;
}

int PutQrChars(uint8_t* text, int position, const char* chars) {
  for (; *chars != 0; ++chars) position = PutQrChar(text, position, *chars);
  return position;
}

int PutQrRepeated(uint8_t* text, int position, char c, int count) {
  for (int i = 0; i < count; ++i) position = PutQrChar(text, position, c);
  return position;
}

int WriteQrHexByte(uint8_t* text, int position, uint8_t byte) {
  position = PutQrChar(text, position, QrAlphabet[byte >> 4]);
  return PutQrChar(text, position, QrAlphabet[byte & 0x0F]);
}

int WriteQrHexBytes(uint8_t* text, int position, const uint8_t* bytes, int count) {
  for (int i = 0; i < count; ++i) position = WriteQrHexByte(text, position, bytes[i]);
  return position;
}

int WriteQrLongNumber(uint8_t* text, int position, const uint8_t* number) {
  position = WriteQrHexBytes(text, position, number, 12);
  position = WriteQrHexByte(text, position, number[BcdExponentHigh]);
  return WriteQrHexByte(text, position, number[BcdExponentLow]);
}

int WriteQrShortNumber(uint8_t* text, int position, const uint8_t* number) {
  position = WriteQrHexBytes(text, position, number, 8);
  position = WriteQrHexByte(text, position, number[BcdExponentHigh]);
  return WriteQrHexByte(text, position, number[BcdExponentLow]);
}

int WriteQrNineNumber(uint8_t* text, int position, const uint8_t* number) {
  if (IsSpecial(number)) {
    position = WriteQrHexByte(text, position, number[0]);
    return PutQrRepeated(text, position, '0', 7);
  }
  const BcdNumber plain = PlainCopy(number);
  // The six digits are the lead digit's low nibble, bytes 1-2 as four hex characters, and byte 3's
  // high nibble. The exponent follows as the high byte's low nibble and the low byte's two digits.
  position = PutQrChar(text, position, static_cast<char>('0' + (plain[0] & 0x0F)));
  position = WriteQrHexBytes(text, position, plain.data() + 1, 2);
  position = PutQrChar(text, position, static_cast<char>('0' + (plain[3] >> 4)));
  position = PutQrChar(text, position, static_cast<char>('0' + (plain[BcdExponentHigh] & 0x0F)));
  return WriteQrHexByte(text, position, plain[BcdExponentLow]);
}

int WriteQrSixNumber(uint8_t* text, int position, const uint8_t* number) {
  if (IsSpecial(number)) {
    position = PutQrChar(text, position, 'Z');
    position = PutQrChar(text, position, QrAlphabet[number[0] & 0x0F]);
    return PutQrRepeated(text, position, '0', 4);
  }
  const BcdNumber plain = PlainCopy(number);
  // The first group holds digits 1-3, the second digits 4-6, and the third the exponent's three
  // digits. The % 1000 keeps each group below 1024.
  const int first = (plain[0] & 0x0F) * 100 + Bcd(plain[1]);
  const int second = Bcd(plain[2]) * 10 + (plain[3] >> 4);
  const int exponent = (plain[BcdExponentHigh] & 0x0F) * 100 + Bcd(plain[BcdExponentLow]);
  position = PutGroup(text, position, first % 1000);
  position = PutGroup(text, position, second % 1000);
  return PutGroup(text, position, exponent % 1000);
}

BcdNumber QrWholeNumber(uint32_t value) {
  BcdNumber number{};
  // Zero returns the default number, with every byte 0.
  if (value == 0) return number;
  char digits[12];
  // Digits are packed one into byte 0's low nibble and two per byte after it. The exponent word is
  // the digit count - 1 + 100, stored in BCD. Example: 345 gives bytes 0x03 and 0x45, and word 102
  // is stored as high 0x01 and low 0x02.
  const int count = std::snprintf(digits, sizeof digits, "%u", static_cast<unsigned>(value));
  uint8_t nibbles[BcdDigits + 1] = {};
  for (int i = 0; i < count; ++i) nibbles[i] = static_cast<uint8_t>(digits[i] - '0');
  number[0] = nibbles[0];
  for (int i = 1; i < 12; ++i) number[i] = static_cast<uint8_t>(nibbles[2 * i - 1] << 4 | nibbles[2 * i]);
  const int word = count - 1 + 100;
  number[BcdExponentLow] = static_cast<uint8_t>(((word / 10) % 10) << 4 | word % 10);
  number[BcdExponentHigh] = static_cast<uint8_t>(word / 100);
  return number;
}

}  // namespace fw
