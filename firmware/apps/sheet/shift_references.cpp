/*
 * Rewrites a formula text byte by byte into a Writer capped at 49 bytes, moving each cell
 * reference it recognises. A reference is a column token between TokenVariableA and TokenVariableE
 * that does not follow a two-byte token lead, then an optional absolute mark, then a row of one or
 * two digits from 1 to 45. A relative column gets the column shift and a relative row the row
 * shift, and a part that leaves the sheet is written as TokenOffSheet. Any overflow abandons the
 * text, and result is written only on success.
 */
#include "firmware/apps/sheet/shift_references.h"
#include "firmware/system/text/token_codes.h"

#include <array>
#include <cstring>

namespace fw {

namespace {

constexpr unsigned kLongest = ShiftedTextBytes - 1;

// lowest 0x31 for a row's first digit rules out a leading zero; later digits use 0x30.
bool IsDigit(uint8_t byte, uint8_t lowest) {
  return byte >= lowest && byte <= 0x39;
}

class Writer {
 public:
  bool Put(uint8_t byte) {
    // Refuses rather than truncates at 49 bytes, keeping the last byte of the zeroed array as the
    // terminator.
    if (length_ >= kLongest) return false;
    bytes_[length_++] = byte;
    return true;
  }
  const std::array<uint8_t, ShiftedTextBytes>& Bytes() const { return bytes_; }

 private:
  std::array<uint8_t, ShiftedTextBytes> bytes_{};
  unsigned length_ = 0;
};

}  // namespace

uint8_t ShiftReferences(const uint8_t* text, uint8_t* result, int8_t row_shift, int8_t column_shift) {
  // Read no further than the field a text comes from: bytes past it count as the end.
  const auto at = [text](unsigned i) -> uint8_t { return i < ShiftedTextBytes ? text[i] : 0; };
  unsigned length = 0;
  while (length < ShiftedTextBytes && text[length] != 0) ++length;
  // A text with no terminator in its first 49 bytes is refused before anything is written.
  if (length > kLongest) return 0;
  Writer out;
  unsigned i = 0;
  while (at(i) != 0) {
    const uint8_t byte = at(i);
    const uint8_t before = i > 0 ? at(i - 1) : 0;
    // A byte after a two-byte token lead is that token's second byte, not a column letter.
    if (byte >= TokenVariableA && byte <= TokenVariableE && before < TwoByteTokenLead) {
      unsigned j = i + 1;
      const bool row_absolute = at(j) == TokenCellAbsoluteMark;
      if (row_absolute) ++j;
      if (IsDigit(at(j), 0x31)) {
        unsigned row = at(j) & 0x0F;
        unsigned end = j + 1;
        // Two digits make the row, e.g. 1 and 2 give 12. A third digit, or a row over 45, means
        // the bytes are no reference and are copied unchanged.
        if (IsDigit(at(end), 0x30)) row = 10 * row + (at(end++) & 0x0F);
        if (!IsDigit(at(end), 0x30) && row <= 45) {
          // The column is absolute when the mark precedes the letter, unless that mark is itself
          // the second byte of a two-byte token.
          const bool column_absolute =
              before == TokenCellAbsoluteMark && (i < 2 || at(i - 2) < TwoByteTokenLead);
          const int column = byte + (column_absolute ? 0 : column_shift);
          if (!out.Put(column >= TokenVariableA && column <= TokenVariableE ? static_cast<uint8_t>(column)
                                                                            : TokenOffSheet))
            return 0;
          if (row_absolute) {
            // An absolute row is copied with its mark, starting at j - 1.
            for (unsigned k = j - 1; k < end; ++k)
              if (!out.Put(at(k))) return 0;
          } else {
            // Unsigned wraparound turns a move above row 1 into a large value: row 2 with shift -3
            // gives 255, which the > 45 test catches.
            const uint8_t shifted = static_cast<uint8_t>(row + static_cast<uint8_t>(row_shift));
            bool written = true;
            if (shifted == 0 || shifted > 45)
              written = out.Put(TokenOffSheet);
            else if (shifted >= 10)
              written = out.Put(static_cast<uint8_t>(0x30 + shifted / 10)) && out.Put(static_cast<uint8_t>(0x30 + shifted % 10));
            else
              written = out.Put(static_cast<uint8_t>(0x30 + shifted));
            if (!written) return 0;
          }
          i = end;
          continue;
        }
      }
    }
    if (!out.Put(byte)) return 0;
    ++i;
  }
  // All 50 bytes are copied, so the result is zero-padded after the text.
  std::memcpy(result, out.Bytes().data(), ShiftedTextBytes);
  return 1;
}

}  // namespace fw
