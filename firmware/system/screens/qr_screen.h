// The QR screen, which hands the current screen's data to a phone as QR symbols.
#pragma once

#include <cstdint>

namespace fw {

// Answers of ShowQrCode besides 0 (nothing shown), 1 (left with BACK or AC) and 3.
inline constexpr uint8_t QrAnswerHome = 2;
inline constexpr uint8_t QrAnswerTextRefused = 253;  // the caller shows message screen 52
inline constexpr uint8_t QrAnswerTextFailed = 254;   // the caller shows error 1

// Runs the QR screen of `kind` on `page` (1 the first page, 2 the second).
uint8_t ShowQrCode(uint8_t kind, uint8_t page);

}  // namespace fw
