/*
 * Checks platform::Rc4 against published key streams and known encryptions, and that one object
 * continues a single key stream across calls to Apply. Apply changes bytes in place, so a zero
 * buffer comes out as the key stream itself, and applying a fresh object with the same key a
 * second time gives back the input.
 */
#include "platform/rc4.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Parses two hex digits per byte; a trailing odd digit is ignored because the loop needs both.
std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Key stream of the key from `offset` on (RC4 of zero bytes).
std::vector<uint8_t> KeyStream(const std::vector<uint8_t>& key, std::size_t offset, std::size_t length) {
  // Generates offset + length bytes and drops the first offset of them, so the row at offset 4096
  // runs the cipher over 4112 bytes.
  std::vector<uint8_t> stream(offset + length, 0);
  platform::Rc4(key).Apply(stream);
  // The offset is cast to ptrdiff_t because iterator arithmetic takes a signed difference.
  return std::vector<uint8_t>(stream.begin() + static_cast<std::ptrdiff_t>(offset), stream.end());
}

// Rows of the RC4 test vectors of RFC 6229 (key, offset into the key stream, 16 bytes of
// key stream), typed from the RFC; each also agrees with OpenSSL's RC4.
TEST(Rc4Test, MatchesRfc6229KeyStreams) {
  struct Row {
    const char* key;
    std::size_t offset;
    const char* stream;
  };
  const Row rows[] = {
      {"0102030405", 0, "b2396305f03dc027ccc3524a0a1118a8"},
      {"0102030405", 16, "6982944f18fc82d589c403a47a0d0919"},
      {"0102030405", 240, "28cb1132c96ce286421dcaadb8b69eae"},
      {"0102030405", 256, "1cfcf62b03eddb641d77dfcf7f8d8c93"},
      {"0102030405", 4096, "ff25b58995996707e51fbdf08b34d875"},
      {"0102030405060708090a0b0c0d0e0f10", 0, "9ac7cc9a609d1ef7b2932899cde41b97"},
      {"0102030405060708090a0b0c0d0e0f10", 16, "5248c4959014126a6e8a84f11d1a9e1c"},
      {"0102030405060708090a0b0c0d0e0f10", 240, "065902e4b620f6cc36c8589f66432f2b"},
      {"0102030405060708090a0b0c0d0e0f10", 4096, "a36a4c301ae8ac13610ccbc12256cacc"},
      {"0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20", 0,
       "eaa6bd25880bf93d3f5d1e4ca2611d91"},
      {"0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20", 4096,
       "f3e4c0a2e02d1d01f7f0a74618af2b48"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(KeyStream(FromHex(row.key), row.offset, 16), FromHex(row.stream))
        << "key " << row.key << " offset " << row.offset;
}

TEST(Rc4Test, EncryptsTextAndDecryptsItBack) {
  // The classic published examples of the cipher.
  struct Case {
    std::string key;
    std::string plain;
    const char* cipher;
  };
  const Case cases[] = {
      {"Key", "Plaintext", "bbf316e8d940af0ad3"},
      {"Wiki", "pedia", "1021bf0420"},
      {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> key(c.key.begin(), c.key.end());
    std::vector<uint8_t> data(c.plain.begin(), c.plain.end());
    platform::Rc4(key).Apply(data);
    EXPECT_EQ(data, FromHex(c.cipher)) << c.key;
    // A second, fresh object with the same key restarts the stream, so applying it again restores
    // the plain text.
    platform::Rc4(key).Apply(data);
    EXPECT_EQ(data, std::vector<uint8_t>(c.plain.begin(), c.plain.end())) << c.key;
  }
}

TEST(Rc4Test, OneStreamAcrossCalls) {
  const std::vector<uint8_t> key = FromHex("0102030405");
  std::vector<uint8_t> data(300, 0);
  platform::Rc4 rc4(key);
  // Splitting 300 bytes into 7 and 293 must give the same bytes as one pass, so the second call
  // continues where the first stopped.
  rc4.Apply(std::span(data).first(7));
  rc4.Apply(std::span(data).subspan(7));
  EXPECT_EQ(data, KeyStream(key, 0, 300));
}

}  // namespace
