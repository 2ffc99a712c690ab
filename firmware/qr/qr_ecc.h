// Reed-Solomon error correction of one block over GF(256) with the polynomial 0x11D.
#pragma once

#include <array>
#include <cstdint>

namespace fw {

inline constexpr int kQrBlockBufferBytes = 124;
using QrBlockBuffer = std::array<uint8_t, kQrBlockBufferBytes>;

// The data codewords of a block lie at the start of the buffer; their error-correction
// codewords are written right after them. Only the ecc counts of the blocks produced
// (15, 20, 26, 30) have generators: any other count, or a block passing the buffer,
// answers false and writes nothing.
bool ComputeQrEcc(QrBlockBuffer& buffer, int data_count, int ecc_count);

}  // namespace fw
