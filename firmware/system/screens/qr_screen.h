// The QR screen, which hands the current screen's data to a phone as QR symbols.
#pragma once

#include <array>
#include <cstdint>

#include "firmware/qr/qr_symbol_record.h"
#include "firmware/qr/qr_text.h"

namespace fw {

// Answers of ShowQrCode besides 0 (nothing shown), 1 (left with BACK or AC) and 3.
inline constexpr uint8_t QrAnswerHome = 2;
inline constexpr uint8_t QrAnswerTextRefused = 253;  // the caller shows MessageScreenQrRefused
inline constexpr uint8_t QrAnswerTextFailed = 254;   // the caller shows error 1

// Runs the QR screen of `kind` on `page` (1 the first page, 2 the second).
uint8_t ShowQrCode(uint8_t kind, uint8_t page);
inline constexpr uint8_t QrOnSecondPage = 2;

// The pages of one text as the screen draws them: the builder's record and state, the page
// text (kept for redrawing it under another mask) and the encoded symbol.
struct QrScreenPages {
  uint8_t display_page = kQrPageVram2;
  QrTextRecord record;
  QrBuildState state;
  std::array<uint8_t, kQrScratchBytes> scratch{};
  std::array<uint8_t, kQrTextBufferBytes> text{};
  int length = 0;
  QrCodewordBuffer codewords{};
  QrSymbolRecord symbol;
  bool reached_host = false;  // the host was asked to show the text
};

// Answers of DrawQrScreen.
inline constexpr uint8_t QrPageDrawn = 1;
inline constexpr uint8_t QrNoMoreText = 0;
inline constexpr uint8_t QrPageFailed = 0xFC;
inline constexpr uint8_t QrPageRefused = 0xFD;
inline constexpr uint8_t QrPageNotComputed = 0xFE;

// Builds the next page (unless `reuse`), encodes it, hands its text to the host and draws
// the symbol under `mask` with the page marks.
uint8_t DrawQrScreen(QrScreenPages& pages, uint8_t mask, bool reuse);

// The 16-bit check value of a byte string (length below 1: the seed alone).
uint16_t ChecksumText(const uint8_t* text, int length);

// Where the screen takes its text from: the QR text builder, or a fixed text under test.
using QrTextSource = int (*)(QrBuildState& state, QrTextRecord& record);
extern QrTextSource QrTextBuilder;

}  // namespace fw
