/*
 * Checks the calculator's character table and its fonts against each other. The table is walked in
 * order to check how codes rise, which code ranges one-byte and two-byte codes use, and that no
 * text repeats. Lookups by code, the ASCII range and UTF-8 conversion in both directions are then
 * checked on fixed cases. HasPixels picks a font's glyph table for a code's page, finds the glyph
 * through GlyphIndex and reports whether any of its rows is nonzero; the font tests use it on
 * every drawable character and on codes that must stay blank.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "firmware/system/text/charset.h"
#include "firmware/system/text/font_tables.h"

namespace {

using fw::CharacterSet;

TEST(CharacterSet, CodesAreOrderedUniqueAndWellFormed) {
  std::set<std::string> texts;
  // Starting at 0 makes the strictly rising check also require the first code to be above 0.
  std::uint16_t previous = 0;
  for (const fw::CharInfo& c : CharacterSet()) {
    EXPECT_GT(c.code, previous) << std::hex << c.code;
    previous = c.code;
    // One-byte codes must stay below 0xF0 so that 0xF0 and up only ever appear as the high byte of
    // a two-byte code: 0xF033 passes, 0xF0 alone fails.
    if (c.code > 0xFF) {
      EXPECT_GE(c.code >> 8, 0xF0) << std::hex << c.code;
    } else {
      EXPECT_LT(c.code, 0xF0) << std::hex << c.code;
    }
    // The set's insert returns false in second when the same text is already present, so a text
    // shared by two codes is reported.
    EXPECT_TRUE(texts.insert(c.text).second) << "text of " << std::hex << c.code << " given twice";
    EXPECT_NE(std::string(c.meaning), "");
  }
}

TEST(CharacterSet, KeepsTheCodesTheFirmwareUsesByNumber) {
  const struct {
    std::uint16_t code;
    const char* text;
  } cases[] = {
      {0x10, "𝑥"}, {0x11, "𝑦"},   {0x12, "𝑧"}, {0x22, "\""}, {0x2C, ","}, {0x2D, "-"},
      {0x2E, "."}, {0x3C, "<"},   {0x3E, ">"}, {0x40, "@"},  {0x60, "−"}, {0x81, "ℯ"},
      {0x85, "°"}, {0x90, "×10"}, {0x91, "⁺"}, {0x92, "⁻"},  {0x93, "⌟"}, {0x94, "≤"},
      {0x95, "≠"}, {0x96, "≥"},   {0x98, "√"}, {0xA0, "⁰"},  {0xA2, "²"}, {0xA3, "³"},
      {0xA4, "⁴"}, {0xA9, "⁹"},   {0xC4, "θ"}, {0xE7, "●"},  {0xE8, "○"},
  };
  for (const auto& c : cases) {
    const fw::CharInfo* info = fw::FindCharacter(c.code);
    ASSERT_NE(info, nullptr) << std::hex << c.code;
    EXPECT_STREQ(info->text, c.text) << std::hex << c.code;
  }
  for (std::uint16_t code : {fw::kCharScrollLeft, fw::kCharScrollLeftActive, fw::kCharScrollRight,
                             std::uint8_t{0x83}, fw::kCharInsertCursor, fw::kCharFullCursor,
                             fw::kCharOverwriteCursor, fw::kCharEngBoth, fw::kCharEngUp, fw::kCharEngDown})
    EXPECT_NE(fw::FindCharacter(code), nullptr) << std::hex << code;
  // Two-byte codes on page 0xF0 that must each have an entry in the table.
  for (std::uint16_t code : {0xF017, 0xF032, 0xF033, 0xF036, 0xF037, 0xF038, 0xF039, 0xF03A, 0xF03B, 0xF03C,
                             0xF03D, 0xF03E, 0xF03F, 0xF042, 0xF043, 0xF044, 0xF045})
    EXPECT_NE(fw::FindCharacter(code), nullptr) << std::hex << code;
}

TEST(CharacterSet, FollowsAsciiBelow0x80ExceptWhereTheFirmwareSaysOtherwise) {
  const std::set<int> own = {0x24, 0x60, 0x7C};  // size cross, display minus, bar cursor
  // The loop stops before 0x7F, so only 0x20 to 0x7E must map to their own ASCII character.
  for (int code = 0x20; code < 0x7F; ++code) {
    if (own.count(code)) continue;
    const fw::CharInfo* info = fw::FindCharacter(static_cast<std::uint16_t>(code));
    ASSERT_NE(info, nullptr) << std::hex << code;
    EXPECT_EQ(std::string(info->text), std::string(1, static_cast<char>(code))) << std::hex << code;
  }
}

TEST(CharacterSet, FrenchLettersAreOneByteCodes) {
  for (const char* letter : {"à", "â", "ç", "é", "è", "ê", "ë", "î", "ï", "ô", "ù", "û",
                             "ü", "œ", "É", "À", "Ç", "È", "Ê", "Î", "Ô", "«", "»"}) {
    std::string calc;
    // Each letter must convert to one byte below 0xF0, so none of them takes a two-byte page code.
    ASSERT_TRUE(fw::Utf8ToCalcText(letter, calc)) << letter;
    ASSERT_EQ(calc.size(), 1u) << letter;
    EXPECT_LT(static_cast<std::uint8_t>(calc[0]), 0xF0) << letter;
  }
}

TEST(CharacterSet, ConvertsBetweenUtf8AndCalculatorCode) {
  const struct {
    const char* utf8;
    std::string calc;
  } cases[] = {
      {"Écart",
       "\xDE"
       "cart"},
      {"x̄=2", std::string("\x13=2")},
      {"1,5×10⁻³", "1,5\x90\x92\xA3"},
      {"⏵Exécuter",
       "\xF0\x33"
       "Ex\xD3"
       "cuter"},
      {"", ""},
  };
  // Each case is converted both ways, so the pair must round-trip; the empty string gives the
  // empty string.
  for (const auto& c : cases) {
    std::string calc;
    ASSERT_TRUE(fw::Utf8ToCalcText(c.utf8, calc)) << c.utf8;
    EXPECT_EQ(calc, c.calc) << c.utf8;
    EXPECT_EQ(fw::CalcTextToUtf8(calc), c.utf8);
  }
  // The output string starts as "keep" to show that a failed conversion leaves it as it was.
  std::string unchanged = "keep";
  EXPECT_FALSE(fw::Utf8ToCalcText("漢", unchanged));
  EXPECT_EQ(unchanged, "keep");
  // In this case 0x04 gives no text, 0xA3 gives "³", 0x7D gives "}" and 0x02 comes out as the four
  // characters "\x02".
  EXPECT_EQ(fw::CalcTextToUtf8(std::string("A\x04\xA3\x02\x7D", 5)), "A³\\x02}");
  // Conversion ends at the zero byte, so "b" is never read.
  EXPECT_EQ(fw::CalcTextToUtf8(std::string("a\0b", 3)), "a");
}

// Whether glyph `code` has at least one pixel in the font.
bool HasPixels(int font, std::uint16_t code) {
  // GlyphIndex works on the low byte: 0x30 gives 0x20, and 0x05 gives 0xF5, wrapping below zero.
  const int index = fw::GlyphIndex(code);
  const std::uint8_t high = static_cast<std::uint8_t>(code >> 8);
  if (font == 8 || font == 10) {
    const int rows = font == 8 ? fw::kFont8Rows : fw::kFont10Rows;
    // Font 8 has only its one-byte table; font 10 takes a per-page table for two-byte codes, and a
    // null table counts as no pixels.
    const std::uint8_t* table = font == 8     ? fw::Font8Glyphs.data()
                                : code > 0xFF ? fw::Font10PageTable(high)
                                              : fw::Font10Glyphs.data();
    if (table == nullptr) return false;
    for (int r = 0; r < rows; ++r)
      if (fw::SmallGlyphRow(table, rows, index, r) != 0) return true;
    return false;
  }
  // Any font other than 8 or 10 uses the large glyph tables, which here means font 14.
  const std::uint16_t* table = code > 0xFF ? fw::LargePageTable(high) : fw::LargeGlyphs.data();
  if (table == nullptr) return false;
  for (int r = 0; r < fw::kLargeRows; ++r)
    if (fw::LargeGlyphRow(table, fw::kLargeRows, fw::kLargeGlyphBits, index, r) != 0) return true;
  return false;
}

TEST(Fonts, EveryCharacterHasAGlyphInEveryFontThatDrawsIt) {
  for (const fw::CharInfo& c : CharacterSet()) {
    // Codes below 0x10, the space and the bar cursor have no glyph to check, so they are skipped.
    if (c.code < 0x10 || c.code == ' ' || c.code == fw::kCharBarCursor) continue;  // blank or built in
    for (int font : {8, 10, 14}) {
      if (font == 8 && c.code > 0xFF) continue;  // font 8 draws no two-byte page
      EXPECT_TRUE(HasPixels(font, c.code))
          << "font " << font << " lacks " << std::hex << c.code << " " << c.text;
    }
  }
}

TEST(Fonts, SpaceIsBlankAndCodesWithoutACharacterDrawNothing) {
  for (int font : {8, 10, 14}) EXPECT_FALSE(HasPixels(font, ' ')) << font;
  for (int font : {10, 14}) {
    EXPECT_FALSE(HasPixels(font, 0xF123)) << font;  // pages 0xF1 and 0xF2 hold nothing of ours
    EXPECT_FALSE(HasPixels(font, 0xF3A0)) << font;
  }
  EXPECT_FALSE(HasPixels(14, 0xF0FF));
}

TEST(Fonts, PacksGlyphsSideBySideInColumns) {
  // Glyph index = low byte - 0x10: "0" (0x30) is glyph 0x20, starting at bit 160 of
  // the small tables (byte column 20) and at bit 320 of the large one (word column 20).
  EXPECT_EQ(fw::GlyphIndex(0x30), 0x20);
  EXPECT_EQ(fw::GlyphIndex(0xF033), 0x23);
  EXPECT_EQ(fw::GlyphIndex(0x05), 0xF5);
  unsigned small = 0;
  // ORing every row of byte column 20 gathers its pixels; the glyph starting at bit 160 occupies
  // the top bits of that byte.
  for (int r = 0; r < fw::kFont10Rows; ++r) small |= fw::Font10Glyphs[20 * fw::kFont10Rows + r];
  EXPECT_NE(small & 0xF8u, 0u);  // the glyph of "0" fills the top five bits of its column
  unsigned large = 0;
  for (int r = 0; r < fw::kLargeRows; ++r) large |= fw::LargeGlyphs[20 * fw::kLargeRows + r];
  EXPECT_NE(large & 0xFFC0u, 0u);  // its ten bits are the top of word column 20
}

}  // namespace
