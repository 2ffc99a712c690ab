// Which PC keys stand for which calculator keys. A row maps either a character (as a
// character message would deliver it) or a Windows virtual-key code (as a key-down would);
// Qt key events reach it only through the translator in platform/pc_key_translation.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "front/face/face_key_table.h"

struct PcKeyRow {
  std::int32_t bKI;
  std::int32_t bKO;
  std::uint32_t character;   // 0: the row maps a virtual key
  std::uint32_t virtualKey;  // 0: the row maps a character
};

inline constexpr std::size_t kPcKeyCount = 61;
extern const std::array<PcKeyRow, kPcKeyCount> PcKeyTable;

// First row whose virtual-key column (byVirtualKey) or character column equals `code`.
// A code of 0 never matches: 0 marks the column a row does not use.
bool MapPcKey(std::uint32_t code, KeyPair& out, bool byVirtualKey);
