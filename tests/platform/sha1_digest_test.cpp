/*
 * Checks platform::Sha1Digest against known answers, comparing its 20 bytes as the lowercase hex
 * that Hex makes.
 */
#include "platform/sha1_digest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Hex(const std::array<uint8_t, 20>& digest) {
  std::string out;
  // Room for two hex digits and the terminator snprintf writes.
  char pair[3];
  for (uint8_t byte : digest) {
    std::snprintf(pair, sizeof pair, "%02x", byte);
    out += pair;
  }
  return out;
}

// The examples of FIPS 180 and the digest of nothing.
TEST(Sha1DigestTest, KnownAnswers) {
  struct Case {
    std::string message;
    const char* digest;
  };
  // The 56-byte message leaves no room in its 64-byte block for the padding byte and the 8-byte
  // length, so its digest spans two blocks; the empty message is padding alone.
  const Case cases[] = {
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
  };
  for (const Case& c : cases) {
    const auto digest =
        platform::Sha1Digest(std::span(reinterpret_cast<const uint8_t*>(c.message.data()), c.message.size()));
    EXPECT_EQ(Hex(digest), c.digest) << '"' << c.message << '"';
  }
}

}  // namespace
