// Drawing an encoded symbol (EncodeQrData) into a display page: function patterns,
// codewords in the standard placement order, data mask and format information.
#pragma once

#include <cstdint>

#include "firmware/qr/qr_symbol_record.h"

namespace fw {

// Mask 0-7 draws with that mask, kQrAutomaticMask chooses the mask of the lowest penalty
// (the lower mask on a tie). Refuses, before clearing anything, a page other than 1 or 2,
// a version other than 3 or 11, a record without codewords, a mask outside these, or
// offsets that put a module outside the page.
bool BuildQrSymbol(const QrSymbolRecord& record, uint8_t mask);

// The steps, each on the page and at the place the record gives; each does nothing where
// BuildQrSymbol would refuse.
void DrawQrFunctionPatterns(const QrSymbolRecord& record);
void PlaceQrCodewords(const QrSymbolRecord& record);
void ApplyQrMask(const QrSymbolRecord& record, uint8_t mask);
void WriteQrFormatInfo(const QrSymbolRecord& record, uint8_t mask);

// Whether mask pattern `mask` inverts module (row i, column j).
bool QrMaskCondition(uint8_t mask, int i, int j);
// The 15 format bits: level indicator and mask, BCH (15, 5) check bits, XOR 0x5412.
uint16_t QrFormatWord(uint8_t level, uint8_t mask);

}  // namespace fw
