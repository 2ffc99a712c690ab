// The layout of "UData.mem", the calculator's memory kept between runs.
//
// Plain contents, before the whole file is encrypted as one RC4 stream (P and A are the
// byte lengths of the product and application names in UTF-16):
//   0x0000          0x4000  the saved RAM, emulated 0x9000-0xCFFF
//   0x4000          4       version 0x00000100, little-endian
//   0x4004          P + 1   product name, UTF-16LE, and one zero byte
//   0x4005 + P      A + 2   application name, UTF-16LE, and a two-byte terminator
//   0x4007 + P + A  12      zero
//   last four bytes         checksum high byte, zero, checksum low byte, zero
// The application name starts at an odd offset; files written by earlier versions of the
// program have the same shape, so it stays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "runtime/emu_memory.h"

class UserMemoryFile {
 public:
  static constexpr std::size_t RamImageSize = emu::SavedRamSize;
  static constexpr std::size_t VersionOffset = 0x4000;
  static constexpr uint32_t Version = 0x100;
  static constexpr std::size_t ProductNameOffset = 0x4004;
  static constexpr std::size_t PaddingSize = 12;
  static constexpr std::size_t ChecksumTailSize = 4;

  // Size of the whole layout for names of these UTF-16 byte lengths.
  static constexpr std::size_t Size(std::size_t product_bytes, std::size_t application_bytes) {
    return ProductNameOffset + product_bytes + 1 + application_bytes + 2 + PaddingSize + ChecksumTailSize;
  }

  // The plain file contents, checksum included.
  static std::vector<uint8_t> Compose(std::span<const uint8_t, RamImageSize> ram, std::u16string_view product,
                                      std::u16string_view application);

  // True when the image is long enough for the whole layout and carries the version and
  // exactly these two names. Bytes after the layout are allowed.
  static bool HeaderMatches(std::span<const uint8_t> image, std::u16string_view product,
                            std::u16string_view application);

  // True when the last four bytes hold the checksum of all bytes before them. An image too
  // short to have the four bytes does not match.
  static bool ChecksumMatches(std::span<const uint8_t> image);
};

// 0 minus the sum of the bytes, modulo 0x10000.
uint16_t Checksum16(std::span<const uint8_t> bytes);
