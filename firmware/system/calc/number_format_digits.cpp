// The digit record and its two writers: the mantissa (digits, sign, decimal mark, groups)
// and the exponent (as display glyphs or as input tokens).

#include <algorithm>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/calc/number_format_text.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/input/token_classes.h"
#include "firmware/system/text/charset.h"
#include "firmware/system/text/token_codes.h"

namespace fw {

namespace {

constexpr uint8_t kPointMark = '.';
constexpr uint8_t kCommaMark = ',';

// When IsAddToInputCode is set, the text is input tokens rather than display characters, and the
// mark, sign and exponent use token codes.
bool TokenForm() {
  return IsAddToInputCode != 0;
}

uint8_t DecimalMark() {
  // Tokens always take the point. The display takes the point or the comma according to
  // IsSetupDOT.
  if (TokenForm()) return kPointMark;
  return IsSetupDOT != 0 ? kPointMark : kCommaMark;
}

uint8_t NegativeSign() {
  // FcdShift also selects the token sign, though the decimal mark still follows the setup.
  return TokenForm() || FcdShift != 0 ? TokenNegativeSign : NegativeSignChar;
}

bool DropsTrailingZeros(uint8_t zero_mode) {
  return zero_mode == ZeroModeDrop || zero_mode == ZeroModeDropMark;
}

bool EndsIntegerWithMark(uint8_t zero_mode) {
  return zero_mode == ZeroModeKeepMark || zero_mode == ZeroModeDropMark;
}

// Places after the decimal mark: a group mark before each place whose index is a positive
// multiple of three.
void PutFractionPlace(TextWriter& out, int place, uint8_t byte, bool grouping) {
  // Place counts from 0 at the first place after the mark, so grouping puts a mark before places
  // 3, 6 and 9.
  if (grouping && place > 0 && place % 3 == 0) out.Put(DigitGroupMark);
  out.Put(byte);
}

void PutZero(const DigitRecord& record, TextWriter& out, bool grouping) {
  out.Put('0');
  // A zero writes 0 alone in the dropping modes. ZeroModeKeepMark adds the mark and count-1 zeros
  // even for count 1, while ZeroModeKeep does so only for counts above 1. Example: KeepMark with
  // count 3 gives 0.00.
  const bool places = record.zero_mode == ZeroModeKeepMark ? record.count >= 1
                      : record.zero_mode == ZeroModeKeep   ? record.count > 1
                                                           : false;
  if (!places) return;
  out.Put(DecimalMark());
  for (int place = 0; place < record.count - 1; ++place) PutFractionPlace(out, place, '0', grouping);
}

// A number loaded from a memory file may hold anything: a digit nibble above 9 or an
// exponent outside -99..99 is not read.
bool HasDecimalDigits(const BcdNumber& number) {
  if ((number[0] & 0x0F) > 9) return false;
  for (std::size_t i = 1; i < BcdExponentLow; ++i)
    if ((number[i] >> 4) > 9 || (number[i] & 0x0F) > 9) return false;
  return true;
}

bool HasReadableExponent(const BcdNumber& number) {
  // A high byte at or above sign_step marks a negative number. Its remainder by sign_step is the
  // exponent's hundreds digit, which must be 0 or 1. The biased value 1-199 is the exponent plus
  // 100, so hundreds 1 with low 0x05 reads as 105, which is exponent 5.
  const uint8_t low = number[BcdExponentLow];
  const uint8_t high = number[BcdExponentHigh];
  const uint8_t sign_step = BcdNegativeWord >> 8;
  const int hundreds = high % sign_step;
  if ((low >> 4) > 9 || (low & 0x0F) > 9 || high >= 2 * sign_step || hundreds > 1) return false;
  const int biased = hundreds * 100 + (low >> 4) * 10 + (low & 0x0F);
  return biased >= 1 && biased <= 199;
}

}  // namespace

std::size_t StrLenOrZero(const char* text) {
  if (text == nullptr) return 0;
  std::size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

char* CopyText(std::span<char> destination, const char* source) {
  if (destination.empty()) return nullptr;
  destination[0] = 0;
  if (source != nullptr) {
    TextWriter out(destination);
    for (std::size_t i = 0; source[i] != 0; ++i) out.Put(static_cast<uint8_t>(source[i]));
  }
  return destination.data();
}

uint8_t UnpackNumber(const BcdNumber& number, DigitRecord& record) {
  // A flagged or unreadable number answers 0 and leaves the record as it was.
  if (BcdFlagNibble(number[0]) != 0 || !HasDecimalDigits(number)) return 0;
  std::array<uint8_t, BcdDigits> digits{};
  digits[0] = number[0] & 0x0F;
  // The low nibble of byte 0 is d1. Each later byte gives two digits, high nibble first, so byte 1
  // holds d2 and d3.
  for (std::size_t k = 1; k < BcdDigits; k += 2) {
    digits[k] = number[1 + k / 2] >> 4;
    digits[k + 1] = number[1 + k / 2] & 0x0F;
  }
  // A zero mantissa is accepted before the exponent is checked. The record is cleared to sign 0
  // and exponent 0, whatever the exponent bytes hold.
  if (std::all_of(digits.begin(), digits.end(), [](uint8_t d) { return d == 0; })) {
    record = DigitRecord{};
    return 1;
  }
  if (!HasReadableExponent(number)) return 0;
  record = DigitRecord{};
  record.digits = digits;
  const uint8_t high = number[BcdExponentHigh];
  const uint8_t low = number[BcdExponentLow];
  record.sign = high >= (BcdNegativeWord >> 8) ? 1 : 0;
  const int hundreds = high % (BcdNegativeWord >> 8);
  record.exponent = static_cast<int16_t>(hundreds * 100 + (low >> 4) * 10 + (low & 0x0F) - 100);
  return 1;
}

std::size_t FormatMantissaText(const DigitRecord& record, std::span<char> text, bool grouping) {
  TextWriter out(text);
  // A count above the 23 digits writes nothing and answers the length already there.
  if (record.count > BcdDigits) return out.Length();
  if (record.digits[0] == 0) {
    PutZero(record, out, grouping);
    return out.Length();
  }
  if (record.sign != 0) out.Put(NegativeSign());
  int count = record.count;
  const auto digit = [&](int i) {
    return static_cast<uint8_t>('0' + record.digits[static_cast<std::size_t>(i)]);
  };

  // A negative point writes 0, the mark, -point-1 zeros and then the digits. Example: point -3
  // with digits 1 and 2 gives 0.0012.
  if (record.point < 0) {
    if (DropsTrailingZeros(record.zero_mode))
      while (count > 0 && record.digits[static_cast<std::size_t>(count - 1)] == 0) --count;
    out.Put('0');
    out.Put(DecimalMark());
    const int zeros = -record.point - 1;
    for (int place = 0; place < zeros; ++place) PutFractionPlace(out, place, '0', grouping);
    for (int i = 0; i < count; ++i) PutFractionPlace(out, zeros + i, digit(i), grouping);
    return out.Length();
  }

  const int point = record.point;
  if (DropsTrailingZeros(record.zero_mode))
    while (count > point + 1 && record.digits[static_cast<std::size_t>(count - 1)] == 0) --count;
  for (int i = 0; i < count; ++i) {
    out.Put(digit(i));
    // integer_left counts the integer digits still to come, so a group mark follows each digit
    // that leaves a multiple of three. With point 5, 123456 gets one mark, after the 3.
    const int integer_left = point - i;
    if (grouping && integer_left > 0 && integer_left % 3 == 0) out.Put(DigitGroupMark);
    if (i == point && count > point + 1) out.Put(DecimalMark());
  }
  // When no fraction digit was written, the two Mark modes end the text with the decimal mark.
  if (count <= point + 1 && EndsIntegerWithMark(record.zero_mode)) out.Put(DecimalMark());
  return out.Length();
}

std::size_t FormatExponentText(const DigitRecord& record, std::span<char> text) {
  TextWriter out(text);
  const int exponent = record.exponent;
  // The magnitude is capped at 99 and a zero tens digit is left out, so 10^-5 writes a minus and
  // one digit.
  const int magnitude = std::min(exponent < 0 ? -exponent : exponent, 99);
  const int tens = magnitude / 10;
  const int units = magnitude % 10;

  if (TokenForm()) {
    out.Put(TokenTimesTenMark);
    // The token form writes a minus only for a negative exponent. Both glyph forms below always
    // write a sign, plus or minus.
    if (exponent < 0) out.Put(TokenNegativeSign);
    if (tens != 0) out.Put(static_cast<uint8_t>('0' + tens));
    out.Put(static_cast<uint8_t>('0' + units));
    return out.Length();
  }

  const bool large_font = bFontSize == kFontLarge;
  if (FcdShift != 0) {
    // Under FcdShift each glyph is a two-byte pair, and the digit codes start from a base that
    // depends on the font size.
    const uint8_t digit_base = large_font ? 'D' : '0';
    out.PutPair(0xFB, 0x3A);
    out.PutPair(0xFB, exponent < 0 ? 0x3C : 0x3B);
    if (tens != 0) out.PutPair(0xFB, static_cast<uint8_t>(digit_base + tens));
    out.PutPair(0xFB, static_cast<uint8_t>(digit_base + units));
    return out.Length();
  }
  out.Put(kCharTimesTen);
  out.Put(exponent < 0 ? kCharExponentMinus : kCharExponentPlus);
  if (tens != 0) {
    // In the large font, a narrow cell comes before the tens digit.
    if (large_font) out.Put(kCharNarrowCell);
    out.Put(static_cast<uint8_t>(kCharExponentDigit0 + tens));
  }
  out.Put(static_cast<uint8_t>(kCharExponentDigit0 + units));
  return out.Length();
}

}  // namespace fw
