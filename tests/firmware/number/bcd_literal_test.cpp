/*
 * Checks that fw::ParseBcdDecimal turns decimal text into the exact 14-byte BcdNumber form or
 * returns no value. Malformed text, exponents beyond ±99 and more than 23 significant digits must
 * be refused. fw::BcdLiteral must be usable in a constant expression.
 */
#include <gtest/gtest.h>

#include <string>

#include "firmware/number/bcd_number.h"

namespace {

using fw::BcdNumber;

TEST(BcdLiteralTest, StoresTheMemoryForm) {
  struct Case {
    const char* text;
    BcdNumber expected;
  };
  // Bytes 0 to 11 hold up to 23 BCD digits, with the leading digit alone in byte 0. Byte 12 holds
  // the decimal exponent in BCD, with a negative e stored as 100 + e (0.0025 = 2.5e-3 gives 0x97).
  // Byte 13 is 0x01 for a non-negative exponent, plus 5 for a negative number. Zero, signed or
  // not, is all zero bytes.
  const Case cases[] = {
      {"0", BcdNumber{}},
      {"-0.000", BcdNumber{}},
      {"1", BcdNumber{0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x01}},
      {"256", BcdNumber{0x02, 0x56, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x01}},
      {"1000", BcdNumber{0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x03, 0x01}},
      {"2.52e4", BcdNumber{0x02, 0x52, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x01}},
      {"-1.5", BcdNumber{0x01, 0x50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x06}},
      {"0.0025", BcdNumber{0x02, 0x50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x97, 0x00}},
      {"9.99e99", BcdNumber{0x09, 0x99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x99, 0x01}},
      {"-9.99e99", BcdNumber{0x09, 0x99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x99, 0x06}},
      {"1e-99", BcdNumber{0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x00}},
      {"1.4142135623730950488017",
       BcdNumber{0x01, 0x41, 0x42, 0x13, 0x56, 0x23, 0x73, 0x09, 0x50, 0x48, 0x80, 0x17, 0x00, 0x01}},
      {"0.0000014628351584990054907445",
       BcdNumber{0x01, 0x46, 0x28, 0x35, 0x15, 0x84, 0x99, 0x00, 0x54, 0x90, 0x74, 0x45, 0x94, 0x00}},
  };
  for (const Case& c : cases) {
    const auto parsed = fw::ParseBcdDecimal(c.text);
    // ASSERT stops this test at the first refused literal, because dereferencing an empty optional
    // on the next line would be undefined.
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(*parsed, c.expected) << c.text;
  }
}

TEST(BcdLiteralTest, RefusesWhatCannotBeStored) {
  // Refused: empty text, a bare sign or point, a doubled point, an exponent with no digits, stray
  // letters, exponents of 100 or -100, and 24 significant nonzero digits.
  for (const char* text :
       {"", "-", ".", "1..2", "1e", "1e+", "abc", "1x", "1e100", "1e-100", "123456789012345678901234"}) {
    EXPECT_FALSE(fw::ParseBcdDecimal(text).has_value()) << text;
  }
  // Trailing zeros beyond 23 digits carry no information and are accepted.
  EXPECT_TRUE(fw::ParseBcdDecimal("12345678901234567890123000").has_value());
}

TEST(BcdLiteralTest, WorksAtCompileTime) {
  constexpr BcdNumber two = fw::BcdLiteral("2");
  // The static_assert can only pass if BcdLiteral is evaluated during compilation.
  static_assert(two[0] == 0x02 && two[12] == 0x00 && two[13] == 0x01);
  EXPECT_EQ(two[0], 0x02);
}

}  // namespace
