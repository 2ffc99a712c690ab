// The key codes of the face's key positions, without and with SHIFT.
#pragma once

#include <array>
#include <cstdint>

namespace fw {

// Indexed by 8 (row - 1) + (column - 1); 0 where a position yields no key.
extern const std::array<uint16_t, 64> UnshiftedKeyCodes;
extern const std::array<uint16_t, 64> ShiftedKeyCodes;

// The code of a pair in one of the tables: 0 when either byte is 0. The row and the column
// are the highest set bits of the bytes.
uint16_t KeyCodeOfPair(uint8_t bKI, uint8_t bKO, bool shifted);

}  // namespace fw
