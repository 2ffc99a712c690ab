// The fixed parts of the two drawable versions, as 1-bit images: rows from the top, the
// most significant bit of a row's first byte the leftmost module.
#pragma once

#include <cstdint>

namespace fw {

struct QrSymbolVersion {
  uint8_t row_bytes;     // 4 for version 3, 8 for version 11
  uint8_t module_count;  // 29 or 61
  const uint8_t* image;

  bool Bit(int row, int column) const {
    return (image[row * row_bytes + column / 8] & (0x80 >> (column % 8))) != 0;
  }
};

// Version 11's version information, the standard's code for version 11.
inline constexpr uint32_t kQrVersion11Information = 0x0BBF6;

// The dark modules of the finder, timing and alignment patterns and (version 11) the
// version information; null for a version other than 3 or 11.
const QrSymbolVersion* QrFunctionPatternImage(uint8_t version);
// Every module that carries no data: the patterns with the finders' separators, the format
// areas (the dark module's among them), the timing row and column, the version blocks.
const QrSymbolVersion* QrReservationMap(uint8_t version);

}  // namespace fw
