// The keys of the calculator face: where each lies on the face picture, what it is
// called, and how key pairs are numbered. Plain C++ so that the test harness and the
// developer tools can use it without Qt.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// A key of the calculator's 8 x 8 matrix as two one-hot bytes (row bKI, column bKO).
// The host holds them in 32 bits so that (-1, -1) can stand for "no key".
struct KeyPair {
  std::int32_t bKI = 0;
  std::int32_t bKO = 0;
  friend bool operator==(const KeyPair&, const KeyPair&) = default;
};

// The ON key restarts the machine and is never queued.
inline constexpr KeyPair kOnKeyPair{0, 0};
inline constexpr KeyPair kNoKeyPair{-1, -1};

// 10 x (row bit + 1) + (column bit + 1), from the highest set bit of each byte;
// 0 when either value is not a non-empty byte (the ON key and "no key" have no number).
int KeyNumber(KeyPair pair);

struct FaceKeyRow {
  std::int32_t bKI;
  std::int32_t bKO;
  std::int32_t x;  // face-picture pixels, before scaling
  std::int32_t y;
  std::int32_t width;
  std::int32_t height;
  char16_t label;         // the face font's character whose glyph shows the key's label
  std::string_view name;  // ASCII
};

inline constexpr std::size_t kFaceKeyCount = 48;
extern const std::array<FaceKeyRow, kFaceKeyCount> FaceKeyTable;

// A key's pair and unscaled rectangle on the face picture.
struct KeyRecord {
  std::int32_t bKI = 0;
  std::int32_t bKO = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const KeyRecord&, const KeyRecord&) = default;
};

// The record of table row `index`; all zero past the last row.
KeyRecord KeyRecordAt(std::size_t index);

// Length of the name of the first row whose label character is `label` (0 when none).
// With a buffer, the name is copied into it and terminated, cut to bufferSize - 1.
std::size_t GetKeyNameById(char16_t label, char* buffer, std::size_t bufferSize);
