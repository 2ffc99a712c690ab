/*
 * Builds the two 64-entry key code tables from one list of face keys and looks host key pairs up
 * in them. A key number's tens digit is its row and its units digit its column, both from 1 to 8.
 * KeyCodeOfPair gets the same row and column from the highest set bit of each byte of the pair, so
 * a key lands where it is looked up.
 */
#include "firmware/system/keys/key_code_tables.h"

#include <bit>

namespace fw {
namespace {

// A shifted code of 0 means the key has no code with SHIFT.
struct KeyCodes {
  int key;  // row x 10 + column
  uint16_t unshifted;
  uint16_t shifted;
};

// The keys of the face by key number; every other position (the host's pseudo keys in
// column 8 among them) yields no key.
constexpr KeyCodes FaceKeyCodes[] = {
    {11, 0x0031, 0x0044}, {12, 0x0032, 0x0045}, {13, 0x0033, 0x0046}, {14, 0x00A6, 0x00DC},
    {15, 0x00A7, 0x00C0}, {17, 0xFC30, 0xFC2D}, {21, 0x0034, 0x0041}, {22, 0x0035, 0x0042},
    {23, 0x0036, 0x0043}, {24, 0x00A8, 0},      {25, 0x00A9, 0x00AA}, {27, 0xFC0B, 0x0040},
    {31, 0x0037, 0x0022}, {32, 0x0038, 0},      {33, 0x0039, 0x0020}, {34, 0xFC3E, 0xFC2C},
    {35, 0xFC26, 0xFC27}, {37, 0x002D, 0x0049}, {41, 0x002C, 0x0023}, {42, 0x0077, 0x007A},
    {43, 0x0078, 0x007B}, {44, 0x0079, 0x007C}, {45, 0x0060, 0x00A5}, {46, 0x00D0, 0},
    {47, 0x002E, 0x0048}, {51, 0x0047, 0xFC07}, {52, 0xFC50, 0},      {53, 0xFC53, 0xFC58},
    {54, 0xFC52, 0xFC5B}, {55, 0xFC55, 0x007D}, {56, 0xFC59, 0x0075}, {57, 0x0030, 0x0047},
    {61, 0xFC29, 0xFC29}, {62, 0xFC08, 0},      {63, 0xFC09, 0},      {64, 0xFC1D, 0xFC21},
    {65, 0xFC01, 0},      {66, 0xFC0A, 0},      {71, 0xFC25, 0},      {72, 0xFC46, 0},
    {73, 0xFC1F, 0xFC23}, {74, 0xFC30, 0},      {75, 0xFC1E, 0xFC22}, {76, 0xFC49, 0},
    {82, 0xFC24, 0},      {84, 0xFC1C, 0xFC20}, {86, 0xFC48, 0},
};

// Key 27 gives 8 x 1 + 6 = 14, and key 86 gives 8 x 7 + 5 = 61.
constexpr int PositionOf(int key) {
  return 8 * (key / 10 - 1) + key % 10 - 1;
}

constexpr std::array<uint16_t, 64> BuildTable(bool shifted) {
  std::array<uint16_t, 64> table{};
  // Positions missing from the list stay 0, which is the no-key value.
  for (const KeyCodes& k : FaceKeyCodes) table[PositionOf(k.key)] = shifted ? k.shifted : k.unshifted;
  return table;
}

}  // namespace

const std::array<uint16_t, 64> UnshiftedKeyCodes = BuildTable(false);
const std::array<uint16_t, 64> ShiftedKeyCodes = BuildTable(true);

uint16_t KeyCodeOfPair(uint8_t bKI, uint8_t bKO, bool shifted) {
  // bKI 0x04 gives row 3 and bKO 0x10 gives column 5, so the index is 8 x 2 + 4 = 20: key 35,
  // 0xFC26 without SHIFT. A byte with several bits set counts only its highest bit. Any two
  // nonzero bytes give an index from 0 to 63.
  if (bKI == 0 || bKO == 0) return 0;
  const int row = std::bit_width(bKI);
  const int column = std::bit_width(bKO);
  const auto& table = shifted ? ShiftedKeyCodes : UnshiftedKeyCodes;
  return table[8 * (row - 1) + column - 1];
}

}  // namespace fw
