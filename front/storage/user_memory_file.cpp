/*
 * Builds and checks the plain image of the user-memory file. Compose lays out RAM, header, padding
 * and checksum, while HeaderMatches and ChecksumMatches each test an image on their own, so a full
 * check needs both. Names are stored as UTF-16LE code units, low byte first.
 */
#include "front/storage/user_memory_file.h"

#include <algorithm>

namespace {

// Appends the name in UTF-16LE without a terminator.
void AppendUtf16Le(std::vector<uint8_t>& out, std::u16string_view name) {
  for (char16_t unit : name) {
    out.push_back(static_cast<uint8_t>(unit));
    out.push_back(static_cast<uint8_t>(unit >> 8));
  }
}

// Version, product name with its one zero byte, application name with its terminator.
std::vector<uint8_t> HeaderBytes(std::u16string_view product, std::u16string_view application) {
  std::vector<uint8_t> out;
  // Version 0x100 becomes the bytes 00 01 00 00.
  for (unsigned shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<uint8_t>(UserMemoryFile::Version >> shift));
  AppendUtf16Le(out, product);
  out.push_back(0);
  AppendUtf16Le(out, application);
  out.insert(out.end(), {0, 0});
  return out;
}

}  // namespace

// The sum wraps at 16 bits: bytes summing to 0x1234 give 0xEDCC, and an empty span gives 0.
uint16_t Checksum16(std::span<const uint8_t> bytes) {
  uint16_t sum = 0;
  for (uint8_t byte : bytes) sum = static_cast<uint16_t>(sum + byte);
  return static_cast<uint16_t>(0 - sum);
}

std::vector<uint8_t> UserMemoryFile::Compose(std::span<const uint8_t, RamImageSize> ram,
                                             std::u16string_view product, std::u16string_view application) {
  std::vector<uint8_t> out(ram.begin(), ram.end());
  // Reserves the final size at once; for names of 4 and 6 bytes that is 0x4004 + 4 + 1 + 6 + 2 +
  // 12 + 4 = 16417.
  out.reserve(Size(2 * product.size(), 2 * application.size()));
  const std::vector<uint8_t> header = HeaderBytes(product, application);
  out.insert(out.end(), header.begin(), header.end());
  out.insert(out.end(), PaddingSize, 0);
  // The checksum covers RAM, header and padding, and 0xEDCC is stored as ED 00 CC 00.
  const uint16_t sum = Checksum16(out);
  out.insert(out.end(), {static_cast<uint8_t>(sum >> 8), 0, static_cast<uint8_t>(sum), 0});
  return out;
}

bool UserMemoryFile::HeaderMatches(std::span<const uint8_t> image, std::u16string_view product,
                                   std::u16string_view application) {
  if (image.size() < Size(2 * product.size(), 2 * application.size())) return false;
  const std::vector<uint8_t> expected = HeaderBytes(product, application);
  // Padding and checksum bytes are not compared here.
  return std::equal(expected.begin(), expected.end(), image.begin() + VersionOffset);
}

bool UserMemoryFile::ChecksumMatches(std::span<const uint8_t> image) {
  if (image.size() < ChecksumTailSize) return false;
  const std::size_t tail = image.size() - ChecksumTailSize;
  // The two zero bytes of the tail are not checked.
  const uint16_t stored = static_cast<uint16_t>((image[tail] << 8) | image[tail + 2]);
  return stored == Checksum16(image.first(tail));
}
