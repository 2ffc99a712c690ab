/*
 * Builds the report records the firmware leaves in the mailbox. FillHostStatusRecord encodes the
 * cursor, mode bits, token position and indicators; BuildHostReport refreshes that record and
 * derives the marker length and the hex total length from whatever ReportText holds at that
 * moment, so text set afterwards is not counted. FormatReportNumber turns a 14-byte number into
 * fixed-width text on its own.
 */
#include "runtime/host_report.h"

#include <algorithm>
#include <cstring>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/screen_states.h"
#include "runtime/emu_memory.h"
#include "runtime/host_mailbox.h"
#include "runtime/ram_areas.h"

namespace emu {
namespace {

// The indicators the record reports, by byte of the indicator row, in record order.
constexpr int ReportedIndicators[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 21};

// Angle settings 4, 5 and 6 become codes 1, 2 and 3; any other value reports 0.
uint8_t AngleCode(uint8_t angle) {
  switch (angle) {
    case 4:
      return 1;
    case 5:
      return 2;
    case 6:
      return 3;
    default:
      return 0;
  }
}

uint8_t TokensBeforeCursor() {
  const RamArea line = INPUTBUFTOP;
  // The position comes from RAM that a memory file may have set: keep the walk in the line.
  const unsigned end = std::min<unsigned>(fw::bCursolPos, line.Size());
  unsigned count = 0;
  // Token 0x04 and tokens from 0xF0 take two bytes; the walk stops at the cursor or a zero byte.
  // Bytes 31 F7 0A 32 with the cursor at 4 count three tokens.
  for (unsigned i = 0; i < end && line[i] != 0; ++count) i += (line[i] == 0x04 || line[i] >= 0xF0) ? 2 : 1;
  return static_cast<uint8_t>(count);
}

char DigitChar(unsigned digit) {
  return "0123456789abcdef"[digit & 0x0F];
}

// Mantissa digit k (0-22) of a number: the low nibble of byte 0, then both nibbles of bytes
// 1 to 11, most significant first.
unsigned MantissaDigit(const uint8_t* number, int k) {
  // For k 1 and 2 the digits are byte 1's high then low nibble; k 22 is byte 11's low nibble.
  if (k == 0) return number[0] & 0x0F;
  const uint8_t pair = number[1 + (k - 1) / 2];
  return (k % 2 == 1) ? pair >> 4 : pair & 0x0F;
}

void WriteThreeDigits(char* at, unsigned value) {
  at[0] = DigitChar(value / 100 % 10);
  at[1] = DigitChar(value / 10 % 10);
  at[2] = DigitChar(value % 10);
}

}  // namespace

void FillHostStatusRecord(uint8_t* record) {
  std::fill_n(record, StatusRecordSize, 0);
  record[0] = 0x11;
  record[1] = 0xFF;
  record[3] = 0x30;
  const bool input_state = fw::IsTestMode == 0 && fw::StateMain == 0 && fw::StateInput == fw::InputTyping;
  // Outside the input state record bytes 4 to 7 are 0xFF; inside it, bytes 4 and 6 stay zero.
  if (input_state) {
    record[5] = fw::bCursorX;
    record[7] = fw::bCursorY;
    record[8] = static_cast<uint8_t>(fw::cCursorSize | (fw::cCursorCode == 0xCC ? 0x80 : 0));
  } else {
    std::fill_n(record + 4, 4, 0xFF);
  }
  record[9] = AngleCode(fw::SETUP_ANGLE);
  record[10] = (fw::KEY_MODIFY & 0x80) ? 1 : 0;
  record[11] = (fw::KEY_MODIFY & 0x08) ? 1 : 0;
  record[19] = TokensBeforeCursor();
  int at = 20;
  for (int k : ReportedIndicators) record[at++] = LcdArea[k] & 0x01;
}

void BuildHostReport() {
  FillHostStatusRecord(MailboxRefs.StatusRecord);
  const auto* text = reinterpret_cast<const char*>(MailboxRefs.ReportText);
  // The length counts the terminator; strnlen caps it at the field size, so an unterminated field
  // counts 4041.
  unsigned length = static_cast<unsigned>(strnlen(text, HostMailbox.ReportText.size())) + 1;
  uint8_t* marker = MailboxRefs.ReportMarker;
  // A non-empty text adds four marker bytes, the length stored big-endian in marker bytes 2 and 3;
  // an empty one only clears marker byte 0.
  if (length > 1) {
    marker[1] = 0xFF;
    length += 4;
    marker[2] = static_cast<uint8_t>(length >> 8);
    marker[3] = static_cast<uint8_t>(length);
  } else {
    marker[0] = 0;
  }
  // Four uppercase hex digits, most significant first: text "12" gives 3 + 4 + 48 = 55, written
  // 0037; an empty text gives 49, written 0031.
  const unsigned total = length + StatusRecordSize;
  for (int i = 0; i < 4; ++i)
    MailboxRefs.ReportLength[i] = "0123456789ABCDEF"[(total >> (12 - 4 * i)) & 0x0F];
}

void MarkHostReportText(uint8_t marker) {
  if (MailboxRefs.ReportText[0] != 0) MailboxRefs.ReportMarker[0] = marker;
}

void SetHostReportText(std::span<const uint8_t> text, uint8_t marker) {
  const std::size_t size = HostMailbox.ReportText.size();
  // Keeping n at most 4039 leaves the last byte zero, so the text stays terminated.
  const std::size_t n = std::min(text.size(), size - 1);
  std::copy_n(text.begin(), n, MailboxRefs.ReportText);
  std::fill(MailboxRefs.ReportText + n, MailboxRefs.ReportText + size, uint8_t{0});
  MarkHostReportText(marker);
}

void SetHostReportText(std::string_view text, uint8_t marker) {
  SetHostReportText(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), marker);
}

int FormatReportNumber(const uint8_t* number, char (&text)[ReportNumberTextSize]) {
  const unsigned flag = number[0] >> 4;
  if (flag == 0x0F) {
    std::strcpy(text, "ERROR");
    return 1;
  }
  unsigned word = number[12] | (number[13] << 8);
  if (word == 0) {
    std::memcpy(text, "+0.0000000000000000000000E+000", 31);
    return 0;
  }
  const bool negative = word >= 0x500;
  if (negative) word -= 0x500;
  text[0] = negative ? '-' : '+';
  // The three low nibbles are read as decimal digits around 100: word 0x102 gives e 2 with '+',
  // word 0x098 gives e 2 with '-'.
  const unsigned e3 = ((word >> 8) & 0x0F) * 100 + ((word >> 4) & 0x0F) * 10 + (word & 0x0F);
  const bool negative_exponent = e3 < 100;
  const unsigned e = negative_exponent ? 100 - e3 : e3 - 100;
  const char exponent_sign = negative_exponent ? '-' : '+';

  if (flag == 0x08) {
    // A compact root form: two terms, each a coefficient, a root and a divisor.
    const auto d = [&](int k) { return DigitChar(MantissaDigit(number, k)); };
    // Nineteen characters fill text[1..19], then spaces up to 28 and 'T' at 29; the second term's
    // sign follows number[12].
    const char layout[] = {
        d(3),  d(4),  'r', d(0), d(1), d(2),  's', d(5),  d(6), number[12] >= 5 ? '-' : '+',
        d(11), d(12), 'r', d(8), d(9), d(10), 's', d(13), d(14)};
    std::memcpy(text + 1, layout, sizeof layout);
    std::fill(text + 20, text + 29, ' ');
    text[29] = 'T';
    text[30] = 0;
    return 0;
  }
  if (flag == 0x02) {
    // A fraction: the digits without a point; e tells where its text ends.
    for (int k = 0; k < 23; ++k) text[1 + k] = DigitChar(MantissaDigit(number, k));
    text[24] = 'E';
    // With e 10 the sign and ten digits remain, then spaces through 29 that cover the 'E', except
    // 'B' at 25.
    if (e + 1 < 30) {
      std::fill(text + e + 1, text + 30, ' ');
    }
    // The terminator stays inside the 31-byte text even for an exponent past 28.
    text[30] = 0;
    text[25] = 'B';
    return 0;
  }
  // The plain form is 30 characters, such as +1.2345678901234567890123E+002.
  text[1] = DigitChar(MantissaDigit(number, 0));
  text[2] = '.';
  for (int k = 1; k < 23; ++k) text[2 + k] = DigitChar(MantissaDigit(number, k));
  text[25] = 'E';
  text[26] = exponent_sign;
  WriteThreeDigits(text + 27, e);
  text[30] = 0;
  return 0;
}

}  // namespace emu
