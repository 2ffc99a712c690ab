// Mode choice and the length of the bit stream: each case gives the segments it must
// split into (mode letter and characters, Kanji in pairs); the expected length is counted
// from the standard's field widths, not from the encoder.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "firmware/qr/qr_bit_buffer.h"
#include "firmware/qr/qr_encode.h"
#include "firmware/qr/qr_segments.h"

namespace {

// Character-count widths for the version groups 1-9, 10-26, 27-40.
int CountWidth(char mode, int group) {
  constexpr int kNumeric[] = {10, 12, 14}, kAlphanumeric[] = {9, 11, 13}, kByte[] = {8, 16, 16},
                kKanji[] = {8, 10, 12};
  switch (mode) {
    case 'N':
      return kNumeric[group];
    case 'A':
      return kAlphanumeric[group];
    case 'B':
      return kByte[group];
    default:
      return kKanji[group];
  }
}

int DataBits(char mode, int count) {
  switch (mode) {
    case 'N':
      return 10 * (count / 3) + (count % 3 == 0 ? 0 : 3 * (count % 3) + 1);
    case 'A':
      return 11 * (count / 2) + 6 * (count % 2);
    case 'B':
      return 8 * count;
    default:
      return 13 * count;
  }
}

// "B38 A15" -> the bits of those segments.
int StreamBits(const std::string& segments, int group) {
  std::istringstream words(segments);
  int bits = 0;
  for (std::string word; words >> word;) {
    const char mode = word[0];
    bits += 4 + CountWidth(mode, group) + DataBits(mode, std::stoi(word.substr(1)));
  }
  return bits;
}

uint8_t FirstMode(const std::string& segments) {
  switch (segments[0]) {
    case 'N':
      return fw::kQrModeNumeric;
    case 'A':
      return fw::kQrModeAlphanumeric;
    case 'B':
      return fw::kQrModeByte;
    default:
      return fw::kQrModeKanji;
  }
}

const std::string kKanji = "\x8A\xBF\x8E\x9A";  // 漢字 in Shift-JIS
const std::string kAddress = "https://dorvelle.example/qr/id?k=abcd";

struct SegmentCase {
  std::string text;
  int group;
  uint8_t append;
  std::string segments;
};

TEST(QrSegmentsTest, ModeChoiceAndBitCounts) {
  const std::string letters = "ABCDEFGHIJKLMNOPQ";
  const std::string digits = "12345678901234567";
  const SegmentCase cases[] = {
      // A first page of several: the address and "=" in bytes, the model characters after it.
      {kAddress + "=K7Q2M9ZA4B6C8DE", 0, 0x02, "B38 A15"},
      {std::string(70, 'Q').replace(20, 10, "0123456789"), 0, 0x12, "A70"},
      // The look-ahead of a letter for bytes: 6 / 7 / 8 characters.
      {"ABCDEa", 0, 0, "B6"},
      {"ABCDEFa", 0, 0, "A6 B1"},
      {"ABCDEFa", 1, 0, "B7"},
      {"ABCDEFGa", 1, 0, "A7 B1"},
      {"ABCDEFGa", 2, 0, "B8"},
      {"ABCDEFGHa", 2, 0, "A8 B1"},
      // The look-ahead of a digit for bytes: 4 / 4 / 5.
      {"123a", 0, 0, "B4"},
      {"1234a", 0, 0, "N4 B1"},
      {"123a", 1, 0, "B4"},
      {"1234a", 1, 0, "N4 B1"},
      {"1234a", 2, 0, "B5"},
      {"12345a", 2, 0, "N5 B1"},
      // The look-ahead of a digit for letters: 7 / 8 / 9.
      {"123456A", 0, 0, "A7"},
      {"1234567A", 0, 0, "N7 A1"},
      {"1234567A", 1, 0, "A8"},
      {"12345678A", 1, 0, "N8 A1"},
      {"12345678A", 2, 0, "A9"},
      {"123456789A", 2, 0, "N9 A1"},
      // Digit runs that end an alphanumeric segment: 13 / 15 / 17.
      {"A" + digits.substr(0, 12), 0, 0, "A13"},
      {"A" + digits.substr(0, 13), 0, 0, "A1 N13"},
      {"A" + digits.substr(0, 14), 1, 0, "A15"},
      {"A" + digits.substr(0, 15), 1, 0, "A1 N15"},
      {"A" + digits.substr(0, 16), 2, 0, "A17"},
      {"A" + digits.substr(0, 17), 2, 0, "A1 N17"},
      // Digit runs that end a byte segment: 6 / 8 / 9.
      {"a" + digits.substr(0, 5), 0, 0, "B6"},
      {"a" + digits.substr(0, 6), 0, 0, "B1 N6"},
      {"a" + digits.substr(0, 7), 1, 0, "B8"},
      {"a" + digits.substr(0, 8), 1, 0, "B1 N8"},
      {"a" + digits.substr(0, 8), 2, 0, "B9"},
      {"a" + digits.substr(0, 9), 2, 0, "B1 N9"},
      // Alphanumeric runs that end a byte segment: 11 / 15 / 16.
      {"a" + letters.substr(0, 10), 0, 0, "B11"},
      {"a" + letters.substr(0, 11), 0, 0, "B1 A11"},
      {"a" + letters.substr(0, 14), 1, 0, "B15"},
      {"a" + letters.substr(0, 15), 1, 0, "B1 A15"},
      {"a" + letters.substr(0, 15), 2, 0, "B16"},
      {"a" + letters.substr(0, 16), 2, 0, "B1 A16"},
      // Kanji pairs, and a byte segment that stops before one.
      {kKanji, 0, 0, "K2"},
      {"a" + kKanji.substr(0, 2), 0, 0, "B1 K1"},
      {kKanji + "a", 1, 0, "K2 B1"},
      // Short final groups: one and two digits, one letter.
      {"7", 0, 0, "N1"},
      {"75", 0, 0, "N2"},
      {"Z", 0, 0, "A1"},
      // The hex and base-32 digits are alphanumeric; lower case and "?" are not.
      {"VUTS0123456789", 0, 0, "A14"},
      {"?", 0, 0, "B1"},
  };
  for (const SegmentCase& c : cases) {
    const auto* text = reinterpret_cast<const uint8_t*>(c.text.data());
    const int length = static_cast<int>(c.text.size());
    fw::QrSymbolRecord record;
    record.structured_append = c.append;
    fw::QrBitBuffer buffer;
    ASSERT_TRUE(fw::EncodeQrSegments(record, buffer, text, length, c.group)) << c.text;
    const int header = c.append != 0 ? 20 : 0;
    EXPECT_EQ(buffer.count, header + StreamBits(c.segments, c.group)) << c.text << " group " << c.group;
    EXPECT_EQ(fw::ChooseQrSegmentMode(text, length, c.group), FirstMode(c.segments)) << c.text;
  }
  // The two pieces of a chained text: 432 and 418 of version 3-L's 440 bits.
  EXPECT_EQ(StreamBits(cases[0].segments, 0) + 20, 432);
  EXPECT_EQ(StreamBits(cases[1].segments, 0) + 20, 418);
}

TEST(QrSegmentsTest, KanjiPairs) {
  const std::pair<std::string, int> cases[] = {
      {"\x81\x40", 2}, {"\x81\x3F", 0}, {"\x9F\xFC", 2},   {"\x9F\xFD", 0},      {"\xE0\x40", 2},
      {"\xEB\xBF", 2}, {"\xEB\xC0", 0}, {"\xA0\x40", 0},   {"\xDF\x40", 0},      {"\xEC\x40", 0},
      {"\x8A", 0},     {kKanji, 4},     {kKanji + "A", 4}, {kKanji + "\x8E", 4}, {"A" + kKanji, 0},
  };
  for (const auto& [text, run] : cases) {
    EXPECT_EQ(
        fw::CountQrKanjiRun(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size())),
        run)
        << testing::PrintToString(text);
  }
}

TEST(QrSegmentsTest, BitBufferOverflowStays) {
  fw::QrBitBuffer buffer;
  for (int i = 0; i < 162; ++i) ASSERT_EQ(fw::AppendQrBits(buffer, 0xFFFF, 16), 16 * (i + 1));
  EXPECT_EQ(buffer.count, 2592);
  EXPECT_EQ(fw::AppendQrBits(buffer, 1, 1), fw::kQrBitsOverflowed);
  EXPECT_EQ(fw::AppendQrBits(buffer, 0, 0), fw::kQrBitsOverflowed);
  fw::QrBitBuffer other;
  fw::AppendQrBits(other, 0b101, 3);
  fw::AppendQrBits(other, 0x1FF, 9);
  EXPECT_EQ(other.bytes[0], 0b10111111);
  EXPECT_EQ(other.bytes[1], 0b11110000);
}

class QrEncodeTest : public testing::Test {
 protected:
  bool Encode(uint8_t level, uint8_t version, const std::string& text, int length) {
    record_ = fw::QrSymbolRecord{};
    record_.codewords = &codewords_;
    return fw::EncodeQrData(record_, level, version, reinterpret_cast<const uint8_t*>(text.data()), length);
  }
  bool Encode(uint8_t level, uint8_t version, const std::string& text) {
    return Encode(level, version, text, static_cast<int>(text.size()));
  }

  fw::QrSymbolRecord record_;
  fw::QrCodewordBuffer codewords_{};
};

TEST_F(QrEncodeTest, CapacityRefusalsAndLimits) {
  struct Case {
    uint8_t level, version;
    std::string text;
    bool fits;
  };
  const Case cases[] = {
      // Numeric: 4 + 10 + 424 = 438 of 440 bits; one more digit needs 441.
      {fw::kQrLevelL, 3, std::string(127, '5'), true},
      {fw::kQrLevelL, 3, std::string(128, '5'), false},
      // 4 + 12 + 2014 = 2030 of 2032; then 2033.
      {fw::kQrLevelM, 11, std::string(604, '5'), true},
      {fw::kQrLevelM, 11, std::string(605, '5'), false},
      // 4 + 12 + 2574 = 2590 of 2592; then 2593.
      {fw::kQrLevelL, 11, std::string(772, '5'), true},
      {fw::kQrLevelL, 11, std::string(773, '5'), false},
      // Levels Q and H have no generators here; only versions 3 and 11 are drawn.
      {fw::kQrLevelQ, 3, "HELLO", false},
      {fw::kQrLevelH, 11, "HELLO", false},
      {fw::kQrLevelL, 1, "HELLO", false},
      {fw::kQrLevelL, 2, "HELLO", false},
      {fw::kQrLevelL, 4, "HELLO", false},
      {fw::kQrLevelL, 10, "HELLO", false},
      {fw::kQrLevelL, 12, "HELLO", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Encode(c.level, c.version, c.text), c.fits)
        << c.text.size() << " level " << int{c.level} << " version " << int{c.version};
}

TEST_F(QrEncodeTest, AnEmptyTextTouchesOnlyTheLevel) {
  for (int length : {0, -1}) {
    record_ = fw::QrSymbolRecord{};
    record_.codewords = &codewords_;
    codewords_.fill(0x5A);
    EXPECT_FALSE(fw::EncodeQrData(record_, fw::kQrLevelM, 11, reinterpret_cast<const uint8_t*>(""), length));
    EXPECT_EQ(record_.level, fw::kQrLevelM);
    EXPECT_EQ(record_.version, 0);
    EXPECT_EQ(record_.codeword_count, 0);
    EXPECT_EQ(codewords_[0], 0x5A);
  }
}

TEST_F(QrEncodeTest, AZeroTerminatedTextEncodesAsItsCountedTwin) {
  const std::string text = std::string("DORVELLE ") + kKanji + "abc 12345678";
  ASSERT_TRUE(Encode(fw::kQrLevelM, 3, text));
  const fw::QrCodewordBuffer counted = codewords_;
  for (int length : {0, -1, -500}) {
    codewords_.fill(0);
    ASSERT_TRUE(Encode(fw::kQrLevelM, 3, text.c_str(), length));
    EXPECT_EQ(codewords_, counted) << length;
  }
  // A text filling the whole buffer without a terminator is read up to the buffer's end.
  std::array<uint8_t, fw::kQrTextBufferBytes> full;
  full.fill('7');
  record_ = fw::QrSymbolRecord{};
  record_.codewords = &codewords_;
  ASSERT_TRUE(fw::EncodeQrData(record_, fw::kQrLevelL, 11, full.data(), -1));
  const fw::QrCodewordBuffer terminated = codewords_;
  ASSERT_TRUE(Encode(fw::kQrLevelL, 11, std::string(fw::kQrTextBufferBytes, '7')));
  EXPECT_EQ(codewords_, terminated);
}

}  // namespace
