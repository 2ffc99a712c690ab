// The data bit stream of a symbol: the structured-append header and the mode segments,
// with the mode chosen by look-ahead as the standard's annex on optimising the bit
// stream suggests.
#pragma once

#include <cstdint>

#include "firmware/qr/qr_bit_buffer.h"
#include "firmware/qr/qr_symbol_record.h"

namespace fw {

inline constexpr uint8_t kQrModeNumeric = 0;
inline constexpr uint8_t kQrModeAlphanumeric = 1;
inline constexpr uint8_t kQrModeByte = 2;
inline constexpr uint8_t kQrModeKanji = 3;

// The mode of the segment starting at the text; group as QrVersionGroup gives it.
uint8_t ChooseQrSegmentMode(const uint8_t* text, int length, int group);
// Bytes of the run of Shift-JIS Kanji pairs starting at the text (even, 0 for none).
int CountQrKanjiRun(const uint8_t* text, int length);
// Writes the segments of the whole text into the buffer (emptied first); false on overflow.
bool EncodeQrSegments(const QrSymbolRecord& record, QrBitBuffer& buffer, const uint8_t* text, int length,
                      int group);

}  // namespace fw
