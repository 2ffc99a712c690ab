/*
 * Splits a text into mode segments and writes them into a QrBitBuffer. At each position
 * ChooseQrSegmentMode picks a mode by looking a few characters ahead, with windows depending on
 * the version group. SegmentEnd then extends the segment until a run that would suit another mode
 * better begins. Each segment writes its mode indicator, its character count and its packed data.
 * The structured-append header comes first when the record asks for it.
 */
#include "firmware/qr/qr_segments.h"

#include <algorithm>

namespace fw {
namespace {

// Per version group (versions 1-9, 10-26, 27-40).
constexpr int kCountBits[4][3] = {{10, 12, 14}, {9, 11, 13}, {8, 16, 16}, {8, 10, 12}};
// Indexed by the mode constants; kCountBits, likewise, has one row per mode (numeric,
// alphanumeric, byte, Kanji) and one column per group.
constexpr uint16_t kModeIndicator[4] = {0b0001, 0b0010, 0b0100, 0b1000};
constexpr uint16_t kStructuredAppendIndicator = 0b0011;
// Characters a letter looks ahead for a byte (outside the alphanumeric set).
constexpr int kLetterByteLookAhead[3] = {6, 7, 8};
// Characters a digit looks ahead for a byte, then for a letter.
constexpr int kDigitByteLookAhead[3] = {4, 4, 5};
constexpr int kDigitLetterLookAhead[3] = {7, 8, 9};
// Digit runs that end an alphanumeric segment, and the runs that end a byte segment.
constexpr int kAlphanumericDigitRun[3] = {13, 15, 17};
constexpr int kByteDigitRun[3] = {6, 8, 9};
constexpr int kByteAlphanumericRun[3] = {11, 15, 16};

// Values 0 to 44 in the alphanumeric set's order, and -1 for any other byte.
int AlphanumericValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  switch (c) {
    case ' ':
      return 36;
    case '$':
      return 37;
    case '%':
      return 38;
    case '*':
      return 39;
    case '+':
      return 40;
    case '-':
      return 41;
    case '.':
      return 42;
    case '/':
      return 43;
    case ':':
      return 44;
    default:
      return -1;
  }
}

bool IsDigit(uint8_t c) {
  return c >= '0' && c <= '9';
}
bool IsAlphanumeric(uint8_t c) {
  return AlphanumericValue(c) >= 0;
}

// A Shift-JIS pair needs two bytes, a second byte of at least 0x40, and a code in 0x8140-0x9FFC or
// 0xE040-0xEBBF.
bool IsKanjiPairAt(const uint8_t* text, int length, int i) {
  if (i + 1 >= length) return false;
  const int code = text[i] << 8 | text[i + 1];
  if (text[i + 1] < 0x40) return false;
  return (code >= 0x8140 && code <= 0x9FFC) || (code >= 0xE040 && code <= 0xEBBF);
}

template <typename Predicate>
int RunLength(const uint8_t* text, int length, int i, Predicate in_run) {
  int end = i;
  while (end < length && in_run(text[end])) ++end;
  return end - i;
}

template <typename Predicate>
bool AnyWithin(const uint8_t* text, int length, int i, int window, Predicate test) {
  // The window is clipped to the end of the text.
  const int end = std::min(length, i + window);
  for (int k = i; k < end; ++k)
    if (test(text[k])) return true;
  return false;
}

// End (one past) of the segment of the given mode starting at i.
int SegmentEnd(const uint8_t* text, int length, int i, uint8_t mode, int group) {
  switch (mode) {
    case kQrModeNumeric:
      return i + RunLength(text, length, i, IsDigit);
    case kQrModeAlphanumeric: {
      // An alphanumeric segment always takes its first character. It stops at a non-alphanumeric
      // byte, or where a digit run long enough to be worth numeric mode begins; in group 0 that is
      // 13 digits.
      int end = i + 1;
      while (end < length && IsAlphanumeric(text[end]) &&
             RunLength(text, length, end, IsDigit) < kAlphanumericDigitRun[group])
        ++end;
      return end;
    }
    case kQrModeKanji:
      return i + CountQrKanjiRun(text + i, length - i);
    default: {
      // A byte segment takes at least one byte. It stops before a Kanji pair, a digit run of 6, 8
      // or 9, or an alphanumeric run of 11, 15 or 16; digits also count toward the alphanumeric
      // run.
      int end = i + 1;
      while (end < length && !IsKanjiPairAt(text, length, end) &&
             RunLength(text, length, end, IsDigit) < kByteDigitRun[group] &&
             RunLength(text, length, end, IsAlphanumeric) < kByteAlphanumericRun[group])
        ++end;
      return end;
    }
  }
}

void AppendSegmentData(QrBitBuffer& buffer, const uint8_t* text, int count, uint8_t mode) {
  switch (mode) {
    case kQrModeNumeric:
      for (int k = 0; k < count; k += 3) {
        const int digits = std::min(3, count - k);
        int value = 0;
        for (int d = 0; d < digits; ++d) value = value * 10 + (text[k + d] - '0');
        // Three digits take 10 bits, two take 7 and one takes 4. For example, "12" is written as
        // 12 in 7 bits.
        AppendQrBits(buffer, static_cast<uint16_t>(value), digits * 3 + 1);
      }
      return;
    case kQrModeAlphanumeric:
      for (int k = 0; k < count; k += 2) {
        if (k + 1 < count)
          AppendQrBits(
              buffer, static_cast<uint16_t>(45 * AlphanumericValue(text[k]) + AlphanumericValue(text[k + 1])),
              11);
        else
          AppendQrBits(buffer, static_cast<uint16_t>(AlphanumericValue(text[k])), 6);
      }
      return;
    case kQrModeKanji:
      for (int k = 0; k + 1 < count; k += 2) {
        int code = text[k] << 8 | text[k + 1];
        // For example, 0xE040 minus 0xC140 is 0x1F00, which becomes 31 * 0xC0 + 0 = 5952 in 13
        // bits; 0x8140 gives 0.
        code -= code <= 0x9FFC ? 0x8140 : 0xC140;
        AppendQrBits(buffer, static_cast<uint16_t>((code >> 8) * 0xC0 + (code & 0xFF)), 13);
      }
      return;
    default:
      for (int k = 0; k < count; ++k) AppendQrBits(buffer, text[k], 8);
      return;
  }
}

}  // namespace

int CountQrKanjiRun(const uint8_t* text, int length) {
  int i = 0;
  while (IsKanjiPairAt(text, length, i)) i += 2;
  return i;
}

uint8_t ChooseQrSegmentMode(const uint8_t* text, int length, int group) {
  if (length < 1) return kQrModeByte;
  if (IsKanjiPairAt(text, length, 0)) return kQrModeKanji;
  const auto outside_set = [](uint8_t c) { return !IsAlphanumeric(c); };
  const uint8_t first = text[0];
  if (IsDigit(first)) {
    // A digit leads to byte mode if a non-alphanumeric byte lies within the window. Otherwise it
    // leads to alphanumeric if a letter follows closely, as in "12A" in group 0, and to numeric if
    // neither does.
    if (AnyWithin(text, length, 0, kDigitByteLookAhead[group], outside_set)) return kQrModeByte;
    const auto letter = [](uint8_t c) { return IsAlphanumeric(c) && !IsDigit(c); };
    if (AnyWithin(text, length, 0, kDigitLetterLookAhead[group], letter)) return kQrModeAlphanumeric;
    return kQrModeNumeric;
  }
  if (IsAlphanumeric(first))
    return AnyWithin(text, length, 0, kLetterByteLookAhead[group], outside_set) ? kQrModeByte
                                                                                : kQrModeAlphanumeric;
  return kQrModeByte;
}

bool EncodeQrSegments(const QrSymbolRecord& record, QrBitBuffer& buffer, const uint8_t* text, int length,
                      int group) {
  // Emptying the buffer also clears any overflow from an earlier use.
  buffer = QrBitBuffer{};
  if (group < 0 || group > 2) return false;
  // The header takes 4 + 8 + 8 = 20 bits ahead of the segments.
  if (record.structured_append != 0) {
    AppendQrBits(buffer, kStructuredAppendIndicator, 4);
    AppendQrBits(buffer, record.structured_append, 8);
    AppendQrBits(buffer, record.parity, 8);
  }
  int i = 0;
  // The loop stops once the buffer overflows, since every later append is refused.
  while (i < length && buffer.count != kQrBitsOverflowed) {
    const uint8_t mode = ChooseQrSegmentMode(text + i, length - i, group);
    // Each segment covers at least one character, and a Kanji segment at least one pair, so i
    // always advances.
    const int end = SegmentEnd(text, length, i, mode, group);
    // A Kanji count is in characters, that is byte pairs.
    const int characters = mode == kQrModeKanji ? (end - i) / 2 : end - i;
    AppendQrBits(buffer, kModeIndicator[mode], 4);
    // A count too large for its field cannot fit the capacity either: the overflow that
    // follows refuses the text.
    AppendQrBits(buffer, static_cast<uint16_t>(std::min(characters, 0xFFFF)), kCountBits[mode][group]);
    AppendSegmentData(buffer, text + i, end - i, mode);
    i = end;
  }
  return buffer.count != kQrBitsOverflowed;
}

}  // namespace fw
