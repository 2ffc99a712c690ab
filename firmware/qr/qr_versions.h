// The error-correction structure of the two versions the calculator produces.
#pragma once

#include <cstdint>

namespace fw {

struct QrBlockGroup {
  uint8_t blocks;
  uint8_t total_per_block;  // data and error-correction codewords of one block
  uint8_t data_per_block;
};

struct QrLevelBlocks {
  QrBlockGroup group[2];  // the second group has 0 blocks when a level has one kind

  int BlockCount() const { return group[0].blocks + group[1].blocks; }
  int DataCodewords() const {
    return group[0].blocks * group[0].data_per_block + group[1].blocks * group[1].data_per_block;
  }
  int EccPerBlock() const { return group[0].total_per_block - group[0].data_per_block; }
};

struct QrVersionEntry {
  uint8_t version;
  uint16_t total_codewords;
  QrLevelBlocks levels[2];  // L, M: nothing produces Q or H
};

// Versions 3 and 11; null for any other version or a level above M.
const QrLevelBlocks* FindQrLevelBlocks(uint8_t version, uint8_t level);
const QrVersionEntry* FindQrVersion(uint8_t version);

// The group of versions sharing character-count widths and mode thresholds:
// 0 for versions 1-9, 1 for 10-26, 2 for 27-40.
int QrVersionGroup(uint8_t version);

}  // namespace fw
