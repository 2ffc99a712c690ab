// The QR text: the web address with the calculator's state that the QR screen shows as
// symbols, written one page at a time.
#pragma once

#include <cstdint>

namespace fw {

inline constexpr int kQrScratchBytes = 36;  // the version-3 cutter's scratch area

// One text being built. Records are host structures; the caller keeps one per text.
struct QrTextRecord {
  uint8_t* text = nullptr;  // receives the current page (kQrTextBufferBytes)
  int32_t mode_index = -1;  // 0-15 an application's builder, -1 none
  int32_t remaining = 0;
  int32_t remaining_subpages = 0;
  int32_t position = 0;
  uint8_t parity = 0;
  uint8_t page_count = 0;
  uint8_t page_number = 0;
  uint8_t kind = 0;
  uint8_t version = 0;
  uint8_t level = 0;
};

// Kept by the caller across the calls for one text: 0 before the first page and after the
// last, a builder's continuation code between pages.
struct QrBuildState {
  uint8_t* scratch = nullptr;  // kQrScratchBytes, zeroed, for version-3 texts
  uint32_t state = 0;
};

// Writes the next page into the record's buffer: its length, or -1 nothing to encode, -2 a
// value cannot be computed, -3 the text is not available in version 3.
int BuildQrText(QrBuildState& state, QrTextRecord& record);

}  // namespace fw
