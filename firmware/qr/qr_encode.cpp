/*
 * Turns a text into a symbol's final codeword sequence. The segment encoder writes the data bits,
 * CompleteStream fills them to the data capacity of the chosen version and level, and
 * InterleaveBlocks splits them into blocks. It then appends each block's Reed-Solomon codewords
 * and interleaves everything into the record's codeword buffer. The version, module count, doubled
 * flag and codeword count are written only after all of this succeeds.
 */
#include "firmware/qr/qr_encode.h"

#include "firmware/qr/qr_bit_buffer.h"
#include "firmware/qr/qr_ecc.h"
#include "firmware/qr/qr_segments.h"
#include "firmware/qr/qr_versions.h"

namespace fw {
namespace {

constexpr uint8_t kPadCodewords[2] = {0xEC, 0x11};
constexpr int kTerminatorBits = 4;

int ZeroTerminatedLength(const uint8_t* text) {
  int length = 0;
  while (length < kQrTextBufferBytes && text[length] != 0) ++length;
  return length;
}

// Terminator, zero bits to the byte boundary, then pad codewords up to the capacity.
void CompleteStream(QrBitBuffer& bits, int capacity_bits) {
  const int spare = capacity_bits - bits.count;
  // The terminator is four zero bits, or whatever fewer bits remain. With 3 spare bits, 3 are
  // written; with 10, 4 are written.
  AppendQrBits(bits, 0, spare < kTerminatorBits + 1 ? spare : kTerminatorBits);
  if (bits.count % 8 != 0) AppendQrBits(bits, 0, 8 - bits.count % 8);
  // Pad codewords alternate 0xEC and 0x11, starting with 0xEC. The byte alignment above makes each
  // pad land whole, so the loop stops exactly at the capacity.
  for (int pad = 0; bits.count < capacity_bits; pad ^= 1) AppendQrBits(bits, kPadCodewords[pad], 8);
}

// Splits the data into blocks, adds each block's error correction and interleaves both
// into the final sequence.
void InterleaveBlocks(const QrLevelBlocks& blocks, const QrBitBuffer& bits, QrCodewordBuffer& out) {
  const int block_count = blocks.BlockCount();
  const int ecc = blocks.EccPerBlock();
  const int data_total = blocks.DataCodewords();
  const int shorter = blocks.group[0].data_per_block;
  int data_start = 0;
  for (int b = 0; b < block_count; ++b) {
    // Blocks of the first group come first, and their data length is the one treated as the
    // shorter in the interleave.
    const QrBlockGroup& group = b < blocks.group[0].blocks ? blocks.group[0] : blocks.group[1];
    QrBlockBuffer block{};
    for (int j = 0; j < group.data_per_block; ++j) block[j] = bits.bytes[data_start + j];
    ComputeQrEcc(block, group.data_per_block, ecc);
    for (int j = 0; j < group.data_per_block; ++j) {
      // The longer blocks' last codewords follow all the common ones.
      const int position =
          j < shorter ? b + j * block_count : shorter * block_count + (b - blocks.group[0].blocks);
      out[position] = block[j];
    }
    // Error-correction codewords follow all data codewords and are interleaved the same way:
    // codeword j of block b goes to data_total + b + j * block_count.
    for (int j = 0; j < ecc; ++j) out[data_total + b + j * block_count] = block[group.data_per_block + j];
    data_start += group.data_per_block;
  }
}

}  // namespace

bool EncodeQrData(QrSymbolRecord& record, uint8_t level, uint8_t version, const uint8_t* text, int length) {
  const QrVersionEntry* entry = FindQrVersion(version);
  const QrLevelBlocks* blocks = FindQrLevelBlocks(version, level);
  if (entry == nullptr || blocks == nullptr) return false;
  record.level = level;
  if (text == nullptr || record.codewords == nullptr) return false;
  if (length < 1) length = ZeroTerminatedLength(text);
  if (length == 0) return false;

  QrBitBuffer bits;
  const int capacity_bits = 8 * blocks->DataCodewords();
  // The segments may fit the bit buffer yet still pass this version's data capacity at this level,
  // so the count is checked here as well.
  if (!EncodeQrSegments(record, bits, text, length, QrVersionGroup(version)) || bits.count > capacity_bits)
    return false;
  CompleteStream(bits, capacity_bits);
  InterleaveBlocks(*blocks, bits, *record.codewords);

  record.version = version;
  // This gives 29 modules for version 3 and 61 for version 11.
  record.module_count = static_cast<uint8_t>(4 * version + 17);
  record.doubled_modules = version == 3 ? kQrDoubledModules : 0;
  record.codeword_count = entry->total_codewords;
  return true;
}

}  // namespace fw
