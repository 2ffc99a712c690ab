// Every label the face prints names what its key types: the plain label the key's code,
// the shifted label the code with SHIFT, both read from the firmware's key-code tables and
// named by the firmware's token texts.
#include "front/window/face_key_labels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "firmware/system/keys/key_code_tables.h"
#include "tests/support/token_data.h"

namespace {

// Token texts by code, from the text data the firmware's tables are generated from.
std::map<uint16_t, std::string> TokenTexts() {
  std::map<uint16_t, std::string> texts;
  for (const auto& [code, row] : dorvelle::test::ReadTokenData()) texts[code] = row.text;
  return texts;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// How the face prints a token's text: functions without their bracket, the minus sign as
// a true minus, plain letters for the italic variables, and the negative sign bracketed so
// that it is told from the minus.
std::string FacePrint(uint16_t code, std::string text) {
  if (code == 0xC0) return "(" + text + ")";
  if (text.size() > 1 && text.back() == '(') text.pop_back();
  ReplaceAll(text, "-", "−");
  ReplaceAll(text, "𝑥", "x");
  ReplaceAll(text, "𝑦", "y");
  return text;
}

// The command keys' names as the face prints them.
const std::multimap<uint16_t, std::string> CommandNames = {
    {0xFC30, "EXE"},        {0xFC30, "OK"},       {0xFC3E, "DEL"},      {0xFC2C, "INS"},
    {0xFC26, "AC"},         {0xFC07, "QR"},       {0xFC24, "HOME"},     {0xFC25, "SETTINGS"},
    {0xFC46, "BACK"},       {0xFC08, "VARIABLE"}, {0xFC09, "FUNCTION"}, {0xFC01, "CATALOG"},
    {0xFC0A, "TOOLS"},      {0xFC0B, "S⇔D"},      {0xFC29, "SHIFT"},    {0xFC48, "PAGE\nUP"},
    {0xFC49, "PAGE\nDOWN"}, {0xFC55, "x²"},
};

// The keys whose label is a picture of what they type.
const std::map<uint16_t, Glyph> GlyphOfCode = {
    {0xFC50, Glyph::Fraction}, {0xFC53, Glyph::Root},     {0xFC52, Glyph::Power},
    {0xFC59, Glyph::LogBase},  {0x002D, Glyph::TenPower}, {0xFC1C, Glyph::Up},
    {0xFC1D, Glyph::Down},     {0xFC1F, Glyph::Left},     {0xFC1E, Glyph::Right},
};

std::set<std::string> NamesOf(uint16_t code, const std::map<uint16_t, std::string>& tokens) {
  std::set<std::string> names;
  if (code < 0x100) {
    const auto token = tokens.find(code);
    if (token != tokens.end()) names.insert(FacePrint(code, token->second));
  }
  const auto [first, last] = CommandNames.equal_range(code);
  for (auto it = first; it != last; ++it) names.insert(it->second);
  return names;
}

std::size_t Position(int key) {
  return static_cast<std::size_t>(8 * (key / 10 - 1) + key % 10 - 1);
}

TEST(FaceKeyLabels, EveryLabelNamesWhatItsKeyTypes) {
  const auto tokens = TokenTexts();
  ASSERT_FALSE(tokens.empty());
  int checked = 0;
  for (const KeyArt& art : FaceKeyLabels()) {
    if (art.number == 0) continue;  // ON is no key of the tables
    SCOPED_TRACE(testing::Message() << "key " << art.number);
    const uint16_t plain = fw::UnshiftedKeyCodes[Position(art.number)];
    ASSERT_NE(plain, 0);
    if (art.glyph == Glyph::Text) {
      EXPECT_EQ(NamesOf(plain, tokens).count(art.text), 1u)
          << art.text << " on a key typing " << std::hex << plain;
    } else {
      const auto glyph = GlyphOfCode.find(plain);
      ASSERT_NE(glyph, GlyphOfCode.end()) << std::hex << plain;
      EXPECT_EQ(glyph->second, art.glyph);
    }
    if (art.shifted != nullptr) {
      const uint16_t shifted = fw::ShiftedKeyCodes[Position(art.number)];
      EXPECT_EQ(NamesOf(shifted, tokens).count(art.shifted), 1u)
          << art.shifted << " above a key typing " << std::hex << shifted << " with SHIFT";
    }
    ++checked;
  }
  EXPECT_EQ(checked, 47);
}

TEST(FaceKeyLabels, TheSeparatorKeyShowsCommaAndColon) {
  for (const KeyArt& art : FaceKeyLabels()) {
    if (art.number != 41) continue;
    EXPECT_STREQ(art.text, ",");
    EXPECT_STREQ(art.shifted, ":");
  }
}

}  // namespace
