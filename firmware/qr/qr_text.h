// The QR text: the web address with the calculator's state that the QR screen shows as
// symbols, written one page at a time.
#pragma once

#include <cstdint>

namespace fw {

inline constexpr int kQrScratchBytes = 36;  // the version-3 cutter's scratch area

// What a text is of (QrTextRecord::kind, the `kind` of ShowQrCode); QRinfo names the item
// for the mode menu, the error and the list.
inline constexpr uint8_t QrKindScreen = 0;       // the current mode's screen
inline constexpr uint8_t QrKindOneVariable = 1;  // the statistics result lists
inline constexpr uint8_t QrKindTwoVariable = 2;
inline constexpr uint8_t QrKindRegression = 3;
inline constexpr uint8_t QrKindModeMenu = 4;     // the mode under the menu's cursor
inline constexpr uint8_t QrKindErrorScreen = 5;  // an error, or the verify prompt's message (51)
inline constexpr uint8_t QrKindList = 6;         // a selection list
inline constexpr uint8_t QrKindIdentification = 8;
inline constexpr uint8_t QrKindDice = 11;
inline constexpr uint8_t QrKindCoins = 12;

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
