/*
 * Holds the face's key table and three lookups over it: a key number from a matrix pair, a row's
 * pair and rectangle by index, and a row's name by label character. Each is a pure function of its
 * arguments and the constant table, so they may be called in any order.
 */
#include "front/face/face_key_table.h"

#include <algorithm>
#include <bit>

namespace {

// The highest set bit comes from the bit width of the value read as unsigned: 0x80 has width 8 and
// gives 7, and 0x01 gives 0. A value of 0 would give -1, which KeyNumber rules out before calling.
int HighestBit(std::int32_t value) {
  return std::bit_width(static_cast<std::uint32_t>(value)) - 1;
}

}  // namespace

// Only the highest bit of each byte counts, so a pair that is not one-hot is numbered by its top
// bits. For example, bKI 0x40 (bit 6) and bKO 0x10 (bit 4) give 10 x 7 + 5 = 75, while kOnKeyPair
// and kNoKeyPair fail the byte test and give 0.
int KeyNumber(KeyPair pair) {
  const auto isByte = [](std::int32_t v) { return v > 0 && v <= 0xFF; };
  if (!isByte(pair.bKI) || !isByte(pair.bKO)) return 0;
  return 10 * (HighestBit(pair.bKI) + 1) + HighestBit(pair.bKO) + 1;
}

// Ten rows carry the label and name of the 0 key; their true names are in KeyNameText.
const std::array<FaceKeyRow, kFaceKeyCount> FaceKeyTable = {{
    {0x00, 0x00, 71, 396, 39, 39, 0x57, "[ON]"},
    {0x80, 0x02, 131, 396, 48, 47, 0x30, "[0]"},
    {0x80, 0x08, 259, 396, 48, 47, 0x45, "[Up]"},
    {0x40, 0x01, 67, 452, 48, 47, 0x30, "[0]"},
    {0x40, 0x02, 131, 452, 48, 47, 0x30, "[0]"},
    {0x40, 0x04, 195, 452, 48, 47, 0x21, "[Left]"},
    {0x40, 0x08, 259, 452, 48, 47, 0x30, "[0]"},
    {0x40, 0x10, 323, 452, 48, 47, 0x24, "[Right]"},
    {0x20, 0x08, 259, 509, 48, 47, 0x52, "[Down]"},
    {0x80, 0x20, 387, 396, 47, 51, 0x30, "[0]"},
    {0x40, 0x20, 387, 449, 47, 51, 0x30, "[0]"},
    {0x20, 0x01, 67, 520, 48, 48, 0x71, "[SHIFT]"},
    {0x20, 0x02, 131, 520, 48, 48, 0x30, "[0]"},
    {0x20, 0x04, 195, 520, 48, 48, 0x30, "[0]"},
    {0x20, 0x10, 323, 520, 48, 48, 0x30, "[0]"},
    {0x20, 0x20, 387, 520, 48, 48, 0x30, "[0]"},
    {0x10, 0x01, 67, 576, 48, 48, 0x5B, "[x]"},
    {0x10, 0x02, 131, 576, 48, 48, 0x61, "[d/c]"},
    {0x10, 0x04, 195, 576, 48, 48, 0x73, "[Square Root]"},
    {0x10, 0x08, 259, 576, 48, 48, 0x5E, "[^]"},
    {0x10, 0x10, 323, 576, 48, 48, 0x64, "[x^2]"},
    {0x10, 0x20, 387, 576, 48, 48, 0x67, "[log]"},
    {0x08, 0x01, 67, 632, 48, 48, 0x7A, "[(-)]"},
    {0x08, 0x02, 131, 632, 48, 48, 0x6A, "[sin]"},
    {0x08, 0x04, 195, 632, 48, 48, 0x6B, "[cos]"},
    {0x08, 0x08, 259, 632, 48, 48, 0x6C, "[tan]"},
    {0x08, 0x10, 323, 632, 48, 48, 0x28, "[(]"},
    {0x08, 0x20, 387, 632, 48, 48, 0x29, "[)]"},
    {0x04, 0x01, 65, 689, 60, 60, 0x37, "[7]"},
    {0x04, 0x02, 143, 689, 60, 60, 0x38, "[8]"},
    {0x04, 0x04, 221, 689, 60, 60, 0x39, "[9]"},
    {0x04, 0x08, 300, 689, 60, 60, 0x6F, "[DEL]"},
    {0x04, 0x10, 378, 689, 60, 60, 0x43, "[AC]"},
    {0x02, 0x01, 65, 754, 60, 60, 0x34, "[4]"},
    {0x02, 0x02, 143, 754, 60, 60, 0x35, "[5]"},
    {0x02, 0x04, 221, 754, 60, 60, 0x36, "[6]"},
    {0x02, 0x08, 300, 754, 60, 60, 0x4F, "[*]"},
    {0x02, 0x10, 378, 754, 60, 60, 0x50, "[/]"},
    {0x01, 0x01, 65, 820, 60, 60, 0x31, "[1]"},
    {0x01, 0x02, 143, 820, 60, 60, 0x32, "[2]"},
    {0x01, 0x04, 221, 820, 60, 60, 0x33, "[3]"},
    {0x01, 0x08, 300, 820, 60, 60, 0x2B, "[+]"},
    {0x01, 0x10, 378, 820, 60, 60, 0x70, "[-]"},
    {0x10, 0x40, 65, 885, 60, 60, 0x30, "[0]"},
    {0x08, 0x40, 143, 885, 60, 60, 0x2E, "[.]"},
    {0x04, 0x40, 221, 885, 60, 60, 0x4B, "[*10^x]"},
    {0x02, 0x40, 300, 885, 60, 60, 0x6E, "[S<>D]"},
    {0x01, 0x40, 378, 885, 60, 60, 0x42, "[EXE]"},
}};

// Copies only the row's pair and rectangle; the label and name are left out.
KeyRecord KeyRecordAt(std::size_t index) {
  if (index >= FaceKeyTable.size()) return {};
  const FaceKeyRow& row = FaceKeyTable[index];
  return {row.bKI, row.bKO, row.x, row.y, row.width, row.height};
}

// The search stops at the first row with the label, so the label shared by the [0] rows yields
// their common name. The returned length is that of the whole name, not of what was copied, so a
// result of at least bufferSize means the copy was cut.
std::size_t GetKeyNameById(char16_t label, char* buffer, std::size_t bufferSize) {
  const auto row = std::find_if(FaceKeyTable.begin(), FaceKeyTable.end(),
                                [label](const FaceKeyRow& r) { return r.label == label; });
  if (row == FaceKeyTable.end()) return 0;
  if (buffer != nullptr && bufferSize > 0) {
    // One byte is kept for the terminator. For example, "[Square Root]" (13 bytes) copied into an
    // 8-byte buffer gives "[Square" and still returns 13. With a null buffer or a size of 0,
    // nothing is written.
    const std::size_t copied = std::min(row->name.size(), bufferSize - 1);
    std::copy_n(row->name.data(), copied, buffer);
    buffer[copied] = '\0';
  }
  return row->name.size();
}
