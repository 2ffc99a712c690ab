// The bit stream of one symbol's data, most significant bit of each byte first.
#pragma once

#include <array>
#include <cstdint>

namespace fw {

inline constexpr int kQrBitBufferBytes = 324;  // the data capacity of version 11 at level L
inline constexpr uint16_t kQrBitCapacity = 8 * kQrBitBufferBytes;
inline constexpr uint16_t kQrBitsOverflowed = 0xFFFF;  // sticky

struct QrBitBuffer {
  uint16_t count = 0;
  std::array<uint8_t, kQrBitBufferBytes> bytes{};
};

// Appends the n low bits of value (n at most 16), most significant first; answers the new
// count, or kQrBitsOverflowed when the count would pass the capacity (the bits are then
// not written) or the buffer overflowed before.
uint16_t AppendQrBits(QrBitBuffer& buffer, uint16_t value, int n);

}  // namespace fw
