/*
 * Checks the plain user memory layout and its 16-bit checksum against a reference file written by
 * a separate generator. The reference is decrypted in place with an RC4 key parsed from a hex text
 * file, then compared with what UserMemoryFile::Compose builds from a fixed RAM pattern. Other
 * cases flip, cut or extend one composed image to show which bytes HeaderMatches and
 * ChecksumMatches depend on.
 */
#include "front/storage/user_memory_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rc4.h"
#include "tests/support/file_contents.h"

namespace {

constexpr std::u16string_view kProduct = u"TORRIVAN Simulator Ver.USB";

std::vector<uint8_t> ReadOracle(const char* name) {
  return dorvelle::test::FileBytes(std::string(DORVELLE_ORACLE_DIR "/user_memory/").append(name));
}

// Two hex digits make one key byte; the loop stops once fewer than two characters remain, so an
// odd trailing character such as a newline is skipped.
std::vector<uint8_t> OracleKey() {
  const std::vector<uint8_t> text = ReadOracle("file_key.txt");
  std::vector<uint8_t> key;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2)
    key.push_back(
        static_cast<uint8_t>(std::stoi(std::string(text.begin() + i, text.begin() + i + 2), nullptr, 16)));
  return key;
}

// The RAM pattern of tests/oracle/user_memory_file.py.
std::array<uint8_t, UserMemoryFile::RamImageSize> OracleRam() {
  std::array<uint8_t, UserMemoryFile::RamImageSize> ram{};
  // Values wrap to 8 bits: byte 0 is 0x5A, byte 1 is 0xDD, and byte 256 is 0x61, since 256 × 131
  // is a multiple of 256.
  for (std::size_t i = 0; i < ram.size(); ++i) ram[i] = static_cast<uint8_t>(i * 131 + (i >> 8) * 7 + 0x5A);
  return ram;
}

// Expected values are 0x10000 minus the byte sum, kept to 16 bits: 0xFF + 0xFF = 0x1FE gives
// 0xFE02, and only the low 0x2AD4 of 0x12AD4 counts, giving 0xD52C.
TEST(Checksum16Test, IsZeroMinusTheByteSum) {
  struct Case {
    std::vector<uint8_t> bytes;
    uint16_t expected;
  };
  const Case cases[] = {
      {{}, 0x0000},
      {{0x01}, 0xFFFF},
      {{0xFF, 0xFF}, 0xFE02},
      {std::vector<uint8_t>(300, 0xFF), 0xD52C},  // the sum 0x12AD4 wraps
  };
  for (const Case& c : cases) EXPECT_EQ(Checksum16(c.bytes), c.expected) << c.bytes.size() << " bytes";
}

TEST(UserMemoryFileTest, ComposesTheLayoutOfTheReferenceFile) {
  // The reference file was written by an independent Python generator; decrypting it with
  // its key must give exactly the plain layout composed here.
  std::vector<uint8_t> reference = ReadOracle("UData.mem");
  ASSERT_EQ(reference.size(), 16489u);
  // RC4 is its own inverse, so applying the keystream decrypts the reference in place.
  platform::Rc4(OracleKey()).Apply(reference);
  const auto ram = OracleRam();
  const std::vector<uint8_t> plain = UserMemoryFile::Compose(ram, kProduct, u"dorvelle_oracle");
  EXPECT_EQ(plain, reference);
  // Size takes byte lengths at two per UTF-16 unit: 52 for the product name and 30 for the 15-unit
  // application name.
  EXPECT_EQ(plain.size(), UserMemoryFile::Size(2 * kProduct.size(), 2 * 15));
  EXPECT_TRUE(UserMemoryFile::ChecksumMatches(plain));
  EXPECT_TRUE(UserMemoryFile::HeaderMatches(plain, kProduct, u"dorvelle_oracle"));
}

TEST(UserMemoryFileTest, HeaderMustCarryTheVersionAndBothNames) {
  const auto ram = OracleRam();
  const std::vector<uint8_t> plain = UserMemoryFile::Compose(ram, kProduct, u"dorvelle");
  const std::size_t product_end = 0x4004 + 2 * kProduct.size();  // the product name's zero byte
  const std::size_t application_end = product_end + 1 + 2 * 8;   // the application's terminator
  struct Case {
    const char* what;
    std::size_t offset;  // byte changed, or the new size when `truncate`
    bool truncate;
    bool matches;
  };
  const Case cases[] = {
      {"as written", 0, false, true},
      {"version 0x101", 0x4000, false, false},
      {"another product name", 0x4004, false, false},
      {"product name without its zero byte", product_end, false, false},
      {"another application name", product_end + 1, false, false},
      {"application name without its terminator", application_end + 1, false, false},
      {"the RAM image is not part of the header", 0x123, false, true},
      {"one byte short of the layout", plain.size() - 1, true, false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> image = plain;
    // Offset 0 doubles as the marker for no change; byte 0 lies in the RAM part, which the header
    // check ignores anyway.
    if (c.truncate)
      image.resize(c.offset);
    else if (c.offset != 0)
      image[c.offset] ^= 0x01;
    EXPECT_EQ(UserMemoryFile::HeaderMatches(image, kProduct, u"dorvelle"), c.matches) << c.what;
  }
  // Names must match in length as well as content, so both a prefix and an extension of the name
  // are refused.
  EXPECT_FALSE(UserMemoryFile::HeaderMatches(plain, kProduct, u"dorvell")) << "a shorter application name";
  EXPECT_FALSE(UserMemoryFile::HeaderMatches(plain, kProduct, u"dorvelle2")) << "a longer application name";
  std::vector<uint8_t> longer = plain;
  longer.insert(longer.end(), 9, 0xAB);
  EXPECT_TRUE(UserMemoryFile::HeaderMatches(longer, kProduct, u"dorvelle")) << "bytes after the layout";
}

TEST(UserMemoryFileTest, ChecksumCoversEverythingBeforeTheLastFourBytes) {
  const auto ram = OracleRam();
  const std::vector<uint8_t> plain = UserMemoryFile::Compose(ram, kProduct, u"dorvelle");
  // The offsets cover both sides of 0x4000, the last byte before the tail, and the two tail bytes
  // that hold the checksum's high and low halves.
  for (std::size_t offset : {std::size_t{0}, std::size_t{0x3FFF}, std::size_t{0x4000}, plain.size() - 5,
                             plain.size() - 4, plain.size() - 2}) {
    std::vector<uint8_t> image = plain;
    image[offset] ^= 0x10;
    EXPECT_FALSE(UserMemoryFile::ChecksumMatches(image)) << "byte " << offset << " changed";
  }
  for (std::size_t size = 0; size < 4; ++size)
    EXPECT_FALSE(UserMemoryFile::ChecksumMatches(std::span(plain).first(size))) << size << " bytes";

  // Bytes after the layout, with the checksum made over them as well.
  std::vector<uint8_t> longer(plain.begin(), plain.end() - 4);
  // The tail is rebuilt as high byte, zero, low byte, zero, so the check follows the image's
  // actual length, not the layout's.
  longer.insert(longer.end(), {1, 2, 3, 4, 5, 6, 7});
  const uint16_t sum = Checksum16(longer);
  longer.insert(longer.end(), {static_cast<uint8_t>(sum >> 8), 0, static_cast<uint8_t>(sum), 0});
  EXPECT_TRUE(UserMemoryFile::ChecksumMatches(longer));
}

}  // namespace
