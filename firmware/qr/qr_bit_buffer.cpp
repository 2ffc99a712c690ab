/*
 * Appends bits one at a time, most significant first. Each bit is set or cleared explicitly, so
 * earlier contents of the byte array never leak into the stream.
 */
#include "firmware/qr/qr_bit_buffer.h"

namespace fw {

uint16_t AppendQrBits(QrBitBuffer& buffer, uint16_t value, int n) {
  if (buffer.count == kQrBitsOverflowed || n < 0 || n > 16 || buffer.count + n > kQrBitCapacity) {
    buffer.count = kQrBitsOverflowed;
    return kQrBitsOverflowed;
  }
  for (int i = n - 1; i >= 0; --i) {
    // For example, a count of 10 selects byte 1 and mask 0x20.
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (buffer.count % 8));
    uint8_t& byte = buffer.bytes[buffer.count / 8];
    if ((value >> i) & 1)
      byte |= mask;
    else
      byte &= static_cast<uint8_t>(~mask);
    ++buffer.count;
  }
  return buffer.count;
}

}  // namespace fw
