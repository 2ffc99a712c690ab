/*
 * Builds and reads BCD numbers for tests. Decimal, "special:", spaced hex and fraction texts are
 * packed into fw::BcdNumber bytes, and BcdText prints a number back as a decimal, or as hex bytes
 * when it is not a plain decimal. Numbers are copied to and from emulated RAM by address, and
 * CallEntry runs a routine with ER0 and ER2 set, then checks that R4 to R15 and SP come back
 * unchanged.
 */
#include "tests/support/bcd_fixture.h"

#include <cstdio>
#include <optional>
#include <string>

namespace dorvelle::test {

fw::BcdNumber Num(std::string_view text) {
  constexpr std::string_view kSpecial = "special:";
  if (text.substr(0, kSpecial.size()) == kSpecial) {
    fw::BcdNumber n{};
    // Only byte 0 is set, from the hex after "special:"; every other byte stays zero.
    n[0] = static_cast<uint8_t>(std::stoul(std::string(text.substr(kSpecial.size())), nullptr, 16));
    return n;
  }
  const std::optional<fw::BcdNumber> n = fw::ParseBcdDecimal(text);
  // A bad number records a test failure but the test goes on with all zeros.
  if (!n) ADD_FAILURE() << "not a number: " << text;
  return n.value_or(fw::BcdNumber{});
}

fw::BcdNumber Marked(std::string_view text) {
  fw::BcdNumber n = Num(text);
  n[0] |= fw::BcdCarriedFlag;
  return n;
}

fw::BcdNumber Hex(std::string_view text) {
  fw::BcdNumber n{};
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    // Parsing stops at the last byte or at a lone trailing digit, and anything left over fails the
    // check below; "12 34" fails with count 2.
    if (count == fw::BcdBytes || i + 2 > text.size()) break;
    n[count++] = static_cast<uint8_t>(std::stoul(std::string(text.substr(i, 2)), nullptr, 16));
    i += 2;
  }
  if (count != fw::BcdBytes || i < text.size()) ADD_FAILURE() << "not 14 hexadecimal bytes: " << text;
  return n;
}

fw::BcdNumber Fraction(std::string_view text, bool marked) {
  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  std::string nibbles;  // fields and separators, as hexadecimal digits
  const std::size_t space = text.find_first_of(" _");
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) {
    ADD_FAILURE() << "not a fraction: " << text;
    return {};
  }
  // A whole part, before a space or underscore, becomes its own field, and the nibble A separates
  // fields: "1 2/3" gives "1A2A3", "2/3" gives "2A3".
  if (space != std::string_view::npos) nibbles += std::string(text.substr(0, space)) + "A";
  const std::size_t numerator_start = space == std::string_view::npos ? 0 : space + 1;
  nibbles += std::string(text.substr(numerator_start, slash - numerator_start)) + "A";
  nibbles += std::string(text.substr(slash + 1));
  fw::BcdNumber n{};
  // The flag nibble 2 leads, and the string is padded with zeros to 24 nibbles, which fill bytes 0
  // to 11: "1A2A3" gives 21 A2 A3 00 and so on.
  std::string digits = "2" + nibbles;  // the flag nibble first
  digits.resize(24, '0');
  for (std::size_t i = 0; i < 12; ++i)
    n[i] = static_cast<uint8_t>(std::stoul(digits.substr(2 * i, 2), nullptr, 16));
  // Marking overwrites byte 7 with 1, whatever nibbles were there.
  if (marked) n[7] = 0x01;
  // Byte 12 holds the nibble count as two BCD digits: 5 nibbles give 0x05, 12 give 0x12.
  n[12] = static_cast<uint8_t>((nibbles.size() / 10) << 4 | (nibbles.size() % 10));
  n[13] = negative ? 0x06 : 0x01;
  return n;
}

fw::BcdNumber ExactValue(std::string_view text) {
  if (text == "INVALID") return fw::BcdInvalidValue;
  constexpr std::string_view kMarked = " marked";
  // Any text ending in " marked" goes to Fraction as a marked fraction, even without a slash.
  if (text.size() > kMarked.size() && text.substr(text.size() - kMarked.size()) == kMarked)
    return Fraction(text.substr(0, text.size() - kMarked.size()), true);
  if (text.find('/') != std::string_view::npos) return Fraction(text);
  return Num(text);
}

std::string BcdText(const fw::BcdNumber& n) {
  if (n == fw::BcdNumber{}) return "0";
  const unsigned high = n[13] & 0x0F;
  // Plain means a digit from 1 to 9 in byte 0 and a byte 13 with a zero high nibble and a low
  // nibble that is 0 or 1 mod 5. Fractions, whose byte 0 is 0x2X, print as hex bytes.
  const bool plain = n[0] >= 1 && n[0] <= 9 && (high % 5 <= 1) && (n[13] >> 4) == 0;
  if (!plain) {
    std::string hex;
    char byte[4];
    for (uint8_t b : n) {
      std::snprintf(byte, sizeof byte, "%02X ", b);
      hex += byte;
    }
    return hex.substr(0, hex.size() - 1);
  }
  std::string digits(1, static_cast<char>('0' + n[0]));
  for (int i = 1; i <= 11; ++i) {
    digits += static_cast<char>('0' + (n[i] >> 4));
    digits += static_cast<char>('0' + (n[i] & 0x0F));
  }
  // Trailing zeros are dropped, so 1.50 prints as 1.5; at least the leading digit remains.
  digits.erase(digits.find_last_not_of('0') + 1);
  // The low nibble of byte 13, mod 5, gives the hundreds, byte 12 gives two BCD digits, and 100 is
  // the bias. Byte 13 = 0x01 with byte 12 = 0x02 gives exponent 2, and 0x06 gives the same
  // magnitude negated.
  const int exponent = static_cast<int>((high % 5) * 100 + (n[12] >> 4) * 10 + (n[12] & 0x0F)) - 100;
  std::string text = high >= 5 ? "-" : "";
  text += digits.substr(0, 1);
  if (digits.size() > 1) text += "." + digits.substr(1);
  if (exponent != 0) text += "e" + std::to_string(exponent);
  return text;
}

::testing::AssertionResult SameNumber(const fw::BcdNumber& actual, const fw::BcdNumber& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << BcdText(actual) << " where " << BcdText(expected) << " was expected";
}

void PutNumber(uint16_t address, const fw::BcdNumber& number) {
  for (std::size_t i = 0; i < fw::BcdBytes; ++i) emu::EmuRam[address - emu::RamStart + i] = number[i];
}

fw::BcdNumber NumberAt(uint16_t address) {
  fw::BcdNumber n{};
  for (std::size_t i = 0; i < fw::BcdBytes; ++i) n[i] = emu::EmuRam[address - emu::RamStart + i];
  return n;
}

fw::Mantissa MantissaOf(std::string_view digits24) {
  fw::Mantissa m{};
  if (digits24.size() != m.size()) {
    ADD_FAILURE() << "not 24 digits: " << digits24;
    return m;
  }
  for (std::size_t i = 0; i < m.size(); ++i) {
    const char c = digits24[i];
    // Digits are written most significant first but stored reversed, so m[0] holds the last
    // character; only uppercase A to F give 10 to 15.
    m[23 - i] = static_cast<uint8_t>(c >= 'A' ? c - 'A' + 10 : c - '0');
  }
  return m;
}

void SetRawSlot(const fw::WorkSlot& slot, uint16_t exponent_word, std::string_view digits24) {
  // ASSERT_EQ returns only from this void helper, so the caller carries on after a wrong length.
  ASSERT_EQ(digits24.size(), 24u);
  slot.WriteMantissa(MantissaOf(digits24));
  slot.SetExponentWord(exponent_word);
}

uint8_t BcdTest::CallEntry(void (*entry)(), uint16_t first, uint16_t second) {
  emu::Regs.SetER(0, first);
  emu::Regs.SetER(2, second);
  // Gives R4 to R15 distinct values, from 0xAC for R4 to 0xBD for R15, so a routine that clobbers
  // any one of them is caught.
  for (unsigned r = 4; r < 16; ++r) emu::Regs.R[r] = static_cast<uint8_t>(0xA0 + 3 * r);
  const emu::RegisterFile before = emu::Regs;
  entry();
  for (unsigned r = 4; r < 16; ++r) EXPECT_EQ(emu::Regs.R[r], before.R[r]) << "R" << r << " changed";
  EXPECT_EQ(emu::Regs.SP, before.SP) << "the stack is not balanced";
  // The result is read from R0 alone.
  return emu::Regs.R[0];
}

}  // namespace dorvelle::test
