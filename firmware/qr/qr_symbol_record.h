// One QR Code symbol as the QR screen builds it: what the encoder fills in and where the
// symbol is drawn. Records and buffers are host structures of fixed size; only the page
// drawn lies in emulated RAM.
#pragma once

#include <array>
#include <cstdint>

namespace fw {

inline constexpr int kQrMaxCodewords = 404;  // version 11
inline constexpr int kQrTextBufferBytes = 504;
using QrCodewordBuffer = std::array<uint8_t, kQrMaxCodewords>;

inline constexpr uint8_t kQrLevelL = 0;
inline constexpr uint8_t kQrLevelM = 1;
inline constexpr uint8_t kQrLevelQ = 2;
inline constexpr uint8_t kQrLevelH = 3;

inline constexpr uint8_t kQrDoubledModules = 0x80;  // version 3: 2 x 2 dots a module
inline constexpr uint8_t kQrPageVram = 1;
inline constexpr uint8_t kQrPageVram2 = 2;
inline constexpr uint8_t kQrAutomaticMask = 255;

struct QrSymbolRecord {
  QrCodewordBuffer* codewords = nullptr;
  uint16_t codeword_count = 0;
  // 0 for a text of one symbol; else the position in the high nibble and the number of
  // symbols - 1 in the low nibble.
  uint8_t structured_append = 0;
  uint8_t parity = 0;
  uint8_t level = kQrLevelL;
  uint8_t version = 0;
  uint8_t module_count = 0;
  uint8_t doubled_modules = 0;
  uint8_t x_offset = 0;
  uint8_t y_offset = 0;
  uint8_t page = kQrPageVram2;
};

}  // namespace fw
