// One page of QR text to the final codeword sequence of a symbol.
#pragma once

#include <cstdint>

#include "firmware/qr/qr_symbol_record.h"

namespace fw {

// Fills the record's codeword buffer and its version, module count, doubled-module flag
// and codeword count. A length below 1 means a zero-terminated text, read no further than
// the text buffer. False when the text is empty, does not fit the version at the level, or
// the version (3, 11) or level (L, M) is not produced; the record is then left as it was
// apart from the level, which a valid version and level store first.
bool EncodeQrData(QrSymbolRecord& record, uint8_t level, uint8_t version, const uint8_t* text, int length);

}  // namespace fw
