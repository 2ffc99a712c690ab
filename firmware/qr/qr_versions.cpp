/*
 * Looks up the codeword and block layout of QR versions 3 and 11 by linear search of a two-entry
 * table, and maps any version to its size group.
 */
#include "firmware/qr/qr_versions.h"

#include <array>

#include "firmware/qr/qr_symbol_record.h"

namespace fw {
namespace {

constexpr std::array<QrVersionEntry, 2> kVersions{{
    {3, 70, {{{{1, 70, 55}, {0, 0, 0}}}, {{{1, 70, 44}, {0, 0, 0}}}}},
    {11, 404, {{{{4, 101, 81}, {0, 0, 0}}}, {{{1, 80, 50}, {4, 81, 51}}}}},
}};

}  // namespace

const QrVersionEntry* FindQrVersion(uint8_t version) {
  for (const QrVersionEntry& entry : kVersions)
    if (entry.version == version) return &entry;
  return nullptr;
}

const QrLevelBlocks* FindQrLevelBlocks(uint8_t version, uint8_t level) {
  const QrVersionEntry* entry = FindQrVersion(version);
  // Levels above kQrLevelM get null instead of indexing the two-entry levels array.
  if (entry == nullptr || level > kQrLevelM) return nullptr;
  return &entry->levels[level];
}

int QrVersionGroup(uint8_t version) {
  if (version <= 9) return 0;
  if (version <= 26) return 1;
  return 2;
}

}  // namespace fw
